#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Debian package: its files, its control fields and computed dependencies,
# Debian's own checker, the same bytes when built twice and, where asked
# (BAROALT_TEST_SYSTEM_INSTALL=1, as root on a throwaway machine), a real
# install with apt-get and a clean removal.
set -euo pipefail
build=$1 source=$2 version=$3 app_id=$4 rcc=$5 rcc_options=$6 changelog_epoch=$7
package_version=$version-1
out=$build/package-check
rm -rf "$out"
(cd "$build" && cpack -G DEB -B "$out/first" >/dev/null)
deb=$out/first/baroalt_${package_version}_$(dpkg --print-architecture).deb
[[ -f $deb ]] || { echo "no package at $deb"; ls "$out/first"; exit 1; }

diff -u "$source/tests/install/expected-files.txt" \
  <(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sed 's|^\./||' | sort)
# Folders 0755, programs 0755, other files 0644, whatever the umask of the build.
wrong=$(dpkg-deb -c "$deb" | awk '!($1 == "drwxr-xr-x" || ($1 == "-rwxr-xr-x" && $6 ~ /^\.\/usr\/bin\//) ||
  ($1 == "-rw-r--r--" && $6 !~ /^\.\/usr\/bin\//))')
[[ -z $wrong ]] || { printf 'built under umask %s, the package holds:\n%s\n' "$(umask)" "$wrong"; exit 1; }
[[ $(dpkg-deb -f "$deb" Version) == "$package_version" ]]
for field in Section Priority Maintainer Description Homepage; do
  [[ -n $(dpkg-deb -f "$deb" "$field") ]] || { echo "control file lacks $field"; exit 1; }
done
depends=$(dpkg-deb -f "$deb" Depends)
names=$(tr ',' '\n' <<<"$depends" | sed 's/^ *//; s/ .*//')
# The packages of the Qt libraries the window loads, by this release's names
# (Debian 13 calls them libqt6core6t64 and so on).
qt_packages=$(ldd "$build/ui/baroalt" | awk '/libQt6(Widgets|Gui|Core)\.so/ {print $3}' | xargs -r realpath |
  xargs -r dpkg -S | cut -d: -f1)
[[ $(wc -w <<<"$qt_packages") -eq 3 ]] || { echo "the Qt libraries' packages: $qt_packages"; exit 1; }
for needed in fonts-ipafont-gothic qt6-translations-l10n $qt_packages libc6 libstdc++6; do
  grep -qxF "$needed" <<<"$names" || { echo "Depends lacks $needed: $depends"; exit 1; }
done

# Debian's checker: no error or warning at all, and nothing of the hardening family.
# lintian leaves scratch databases (mldbm-*) in TMPDIR: here, in the check's own folder.
mkdir -p "$out/tmp"
tags=$(TMPDIR=$out/tmp lintian --display-info "$deb" 2>&1 || true)
rm -rf "$out/tmp"
printf '%s\n' "$tags" | sed 's/^/lintian: /'
if grep -E '^[EW]: |hardening' <<<"$tags"; then
  echo "lintian reports the tags above"; exit 1
fi

# Every time stamp is the newest changelog entry's (or SOURCE_DATE_EPOCH's),
# whatever tools are installed here.
expected=$(TZ=UTC date -d "@${SOURCE_DATE_EPOCH:-$changelog_epoch}" '+%Y-%m-%d %H:%M:%S')
stamps=$(dpkg-deb --fsys-tarfile "$deb" | TZ=UTC tar -tv --full-time | awk '{print $4, $5}' | sort -u)
[[ $stamps == "$expected" ]] || { echo "time stamps in the package: $stamps; expected $expected"; exit 1; }

# Built again: byte for byte the same.
(cd "$build" && cpack -G DEB -B "$out/second" >/dev/null)
cmp "$deb" "$out/second/$(basename "$deb")"
# A fresh checkout gives every file a new time: the window's resources, as the
# build compiles them, do not carry the times of their files. Checked on a
# copy, so that the source tree may be read-only.
resources=$out/resources
mkdir -p "$resources/icons"
cp "$source/ui/baroalt.qrc" "$resources/"
cp "$source/ui/icons/baroalt-32.png" "$resources/icons/"
touch -d @0 "$resources/icons/baroalt-32.png"
IFS=';' read -r -a options <<<"$rcc_options"
cmp <("$rcc" --binary "${options[@]}" "$source/ui/baroalt.qrc") \
    <("$rcc" --binary "${options[@]}" "$resources/baroalt.qrc")

# Installed by dpkg into a stage whose other packages own the folders every
# Debian system has (a stand-in package owns them here), then removed: the
# stage is as it was, every file and folder of the package gone, the other
# package's folders kept.
stage=$out/stage
admin=$stage/var/lib/dpkg
mkdir -p "$admin/info" "$admin/updates" "$admin/triggers" "$out/base/DEBIAN"
touch "$admin/status" "$admin/available"
for folder in usr/bin usr/share/doc usr/share/man/man1 usr/share/applications usr/share/icons; do
  mkdir -p "$out/base/$folder"
done
printf '%s\n' "Package: base-folders" "Version: 1" "Architecture: all" \
  "Maintainer: nobody <nobody@example.org>" "Description: the folders of other packages" >"$out/base/DEBIAN/control"
dpkg-deb --root-owner-group -b "$out/base" "$out/base.deb" >/dev/null
# As a user too: dpkg wants ldconfig on the PATH, which a user's lacks.
dpkg_stage=(env "PATH=$PATH:/usr/sbin:/sbin" dpkg --force-not-root "--root=$stage" --log=/dev/null)
"${dpkg_stage[@]}" -i "$out/base.deb" >/dev/null
listing() { (cd "$stage" && find . -path ./var -prune -o -printf '%M %p\n' | sort); }
before=$(listing)
"${dpkg_stage[@]}" --force-depends -i "$deb" >/dev/null
diff -u "$source/tests/install/expected-files.txt" <(cd "$stage" && find usr -type f | sort)
"${dpkg_stage[@]}" --purge baroalt >/dev/null
diff -u <(echo "$before") <(listing) || { echo "the stage after the package's removal differs from before it"; exit 1; }
rm -rf "$stage"

if [[ ${BAROALT_TEST_SYSTEM_INSTALL:-0} == 1 && $(id -u) -eq 0 ]]; then
  if dpkg-query -W baroalt >/dev/null 2>&1; then
    echo "baroalt is already installed here; not touching it"; exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  # Another apt-get may hold the dpkg lock for a while: wait for it.
  apt_get=(apt-get -o DPkg::Lock::Timeout=600 -y -qq)
  # The folders of the package's files, and which of them were there before.
  folders=$(sed 's|/[^/]*$||' "$source/tests/install/expected-files.txt" |
    while read -r folder; do
      while [[ $folder == */* ]]; do echo "$folder"; folder=${folder%/*}; done
      echo "$folder"
    done | sort -u)
  existed=$(while read -r folder; do [[ ! -d /$folder ]] || echo "$folder"; done <<<"$folders")
  "${apt_get[@]}" install "$deb" >/dev/null
  [[ $(/usr/bin/baroalt-cli --version | head -n 1) == "baroalt-cli $version" ]]
  [[ -f /usr/share/applications/$app_id.desktop ]]
  # The installed pages, as man finds them, show the Japanese words.
  for locale in C.UTF-8 en_US.UTF-8; do
    for page in baroalt baroalt-cli; do
      env -i "PATH=$PATH" "LANG=$locale" MANWIDTH=80 man "$page" 2>/dev/null | grep "浮動小数点数" >/dev/null
    done
  done
  "${apt_get[@]}" remove --purge baroalt >/dev/null
  ! dpkg-query -W -f='${Status}' baroalt 2>/dev/null | grep -q installed
  while read -r path; do
    [[ ! -e /$path ]] || { echo "left behind: /$path"; exit 1; }
  done <"$source/tests/install/expected-files.txt"
  while read -r folder; do
    if grep -qxF "$folder" <<<"$existed"; then
      [[ -d /$folder ]] || { echo "removed /$folder, which was there before"; exit 1; }
    else
      [[ ! -e /$folder ]] || { echo "left behind: /$folder"; exit 1; }
    fi
  done <<<"$folders"
  echo "installed and removed cleanly"
fi
echo "package OK"
