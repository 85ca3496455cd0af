#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A DESTDIR install under /usr: exactly the expected files, valid desktop
# metadata, no RUNPATH, and a companion that runs from there.
set -euo pipefail
build=$1 source=$2 version=$3 app_id=$4
stage=$build/install-check
rm -rf "$stage"
DESTDIR=$stage cmake --install "$build" --prefix /usr >/dev/null

diff -u "$source/tests/install/expected-files.txt" <(cd "$stage" && find . -type f -o -type l | sed 's|^\./||' | sort)

desktop-file-validate "$stage/usr/share/applications/$app_id.desktop"
appstreamcli validate --no-net --pedantic "$stage/usr/share/metainfo/$app_id.metainfo.xml"
grep -q "<release version=\"$version\"" "$stage/usr/share/metainfo/$app_id.metainfo.xml"
grep -q "^Name\[ja\]=高度・気圧計算$" "$stage/usr/share/applications/$app_id.desktop"
file "$stage/usr/share/icons/hicolor/32x32/apps/$app_id.png" | grep -q "32 x 32, 4-bit colormap"

for binary in baroalt baroalt-cli; do
  if readelf -d "$stage/usr/bin/$binary" | grep -qE 'RPATH|RUNPATH'; then
    echo "$binary carries a run path:"; readelf -d "$stage/usr/bin/$binary" | grep -E 'RPATH|RUNPATH'
    exit 1
  fi
done
[[ $("$stage/usr/bin/baroalt-cli" --version | head -n 1) == "baroalt-cli $version" ]]
[[ $("$stage/usr/bin/baroalt-cli" pressure --altitude 1000 </dev/null) == "901.1" ]]
# Both manual pages render without a warning in a UTF-8 locale, as a
# desktop has (man-db comes with the test set).
for page in baroalt baroalt-cli; do
  file=$stage/usr/share/man/man1/$page.1.gz
  gzip -t "$file"
  LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$file" 2>&1 >/dev/null | (! grep .)
  LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$file" 2>/dev/null | grep -q "^NAME"
done
echo "install tree OK"
