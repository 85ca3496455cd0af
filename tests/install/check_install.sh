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
# The companion finds its catalogue beside itself in the staged tree: Japanese
# where the locale asks for it (and is installed), English otherwise.
if locale -a | grep -ixF ja_JP.utf8 >/dev/null; then
  [[ $(env -i LANG=ja_JP.UTF-8 "$stage/usr/bin/baroalt-cli" pressure x 2>&1) == "baroalt-cli: 'x' は浮動小数点数ではありません." ]]
fi
[[ $(env -i LANG=C.UTF-8 "$stage/usr/bin/baroalt-cli" pressure x 2>&1) == "baroalt-cli: 'x' is not a number." ]]
# Both manual pages as man finds them by name, in the UTF-8 locales a desktop
# has: no warning, the Japanese words and the degree sign shown, and the
# encoding the page declares taken (man-db reads a page without a declaration
# as ISO-8859-1). A locale that does not exist would quietly render in ASCII,
# which drops every Japanese word: scripts/setup generates en_US.UTF-8.
for locale in C.UTF-8 en_US.UTF-8; do
  locale -a | grep -ixF "${locale%.UTF-8}.utf8" >/dev/null || { echo "no $locale locale here (scripts/setup test makes it)"; exit 1; }
  for page in baroalt baroalt-cli; do
    gzip -t "$stage/usr/share/man/man1/$page.1.gz"
    man_here=(env -i "PATH=$PATH" "LANG=$locale" "MANPATH=$stage/usr/share/man" MANWIDTH=80 man)
    "${man_here[@]}" "$page" 2>&1 >/dev/null | (! grep .)
    shown=$("${man_here[@]}" "$page" 2>/dev/null)
    for words in "^NAME" "浮動小数点数のオーバーフロー" "15 °C"; do
      grep -q "$words" <<<"$shown" || { echo "man $page under $locale does not show '$words'"; exit 1; }
    done
    "${man_here[@]}" -d "$page" 2>&1 >/dev/null | grep -x "page_encoding = UTF-8" >/dev/null
  done
done
echo "install tree OK"
