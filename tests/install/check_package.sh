#!/usr/bin/env bash
# The Debian package: its files, its computed dependencies and, where asked
# (BAROALT_TEST_SYSTEM_INSTALL=1, as root on a throwaway machine), a real
# install with apt-get and a clean removal.
set -euo pipefail
build=$1 source=$2 version=$3
out=$build/package-check
rm -rf "$out"
(cd "$build" && cpack -G DEB -B "$out" >/dev/null)
deb=$out/baroalt_${version}_amd64.deb
[[ -f $deb ]] || { echo "no package at $deb"; ls "$out"; exit 1; }

diff -u "$source/tests/install/expected-files.txt" \
  <(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sed 's|^\./||' | sort)
[[ $(dpkg-deb -f "$deb" Version) == "$version" ]]
depends=$(dpkg-deb -f "$deb" Depends)
names=$(tr ',' '\n' <<<"$depends" | sed 's/^ *//; s/ .*//')
for needed in fonts-ipafont-gothic libqt6widgets6 libqt6gui6 libqt6core6 libc6 libstdc++6; do
  grep -qxF "$needed" <<<"$names" || { echo "Depends lacks $needed: $depends"; exit 1; }
done

if [[ ${BAROALT_TEST_SYSTEM_INSTALL:-0} == 1 && $(id -u) -eq 0 ]]; then
  if dpkg-query -W baroalt >/dev/null 2>&1; then
    echo "baroalt is already installed here; not touching it"; exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  apt-get install -y -qq "$deb" >/dev/null
  [[ $(/usr/bin/baroalt-cli --version) == "baroalt-cli $version" ]]
  [[ -f /usr/share/applications/io.github.baroalt.baroalt.desktop ]]
  apt-get remove -y -qq --purge baroalt >/dev/null
  ! dpkg-query -W -f='${Status}' baroalt 2>/dev/null | grep -q installed
  while read -r path; do
    [[ ! -e /$path ]] || { echo "left behind: /$path"; exit 1; }
  done <"$source/tests/install/expected-files.txt"
  echo "installed and removed cleanly"
fi
echo "package OK"
