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
# Folders 0755, programs 0755, other files 0644, whatever the umask of the install.
wrong=$(cd "$stage" && find . -mindepth 1 \( -type d ! -perm 0755 \) -o \
  \( -type f -path './usr/bin/*' ! -perm 0755 \) -o \( -type f ! -path './usr/bin/*' ! -perm 0644 \))
[[ -z $wrong ]] || { echo "installed under umask $(umask) with these permissions:"; (cd "$stage" && ls -ld $wrong); exit 1; }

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
# Both manual pages as man finds them by name, without a warning. In the
# UTF-8 locales a desktop has: the Japanese words and the degree sign shown,
# and the encoding the page declares taken (man-db reads a page without a
# declaration as ISO-8859-1). A locale that does not exist would quietly
# render in ASCII: scripts/setup generates en_US.UTF-8. Where LANG is unset
# (a fresh login, many ssh and container shells), C and POSIX: in ASCII, each
# Japanese text given by its English meaning or left out, and saying so.
for locale in C.UTF-8 en_US.UTF-8 unset C POSIX; do
  man_here=(env -i "PATH=$PATH" "MANPATH=$stage/usr/share/man" MANWIDTH=80)
  if [[ $locale == *.UTF-8 ]]; then
    locale -a | grep -ixF "${locale%.UTF-8}.utf8" >/dev/null || { echo "no $locale locale here (scripts/setup test makes it)"; exit 1; }
    wanted=("浮動小数点数のオーバーフロー" "15 °C")
  else
    wanted=("Floating-point overflow." "in a character set without Japanese")
  fi
  [[ $locale == unset ]] || man_here+=("LANG=$locale")
  man_here+=(man)
  for page in baroalt baroalt-cli; do
    gzip -t "$stage/usr/share/man/man1/$page.1.gz"
    "${man_here[@]}" "$page" 2>&1 >/dev/null | (! grep .) || { echo "man $page warns under LANG=$locale"; exit 1; }
    shown=$("${man_here[@]}" "$page" 2>/dev/null)
    grep -q "^NAME" <<<"$shown" || { echo "man $page under LANG=$locale shows no NAME"; exit 1; }
    # Words are sought across line ends and hyphenation, as groff's versions fill differently.
    flat=$(tr -d ' \n-' <<<"$shown")
    for words in "${wanted[@]}"; do
      grep -qiF "${words//[ -]/}" <<<"$flat" || { echo "man $page under LANG=$locale does not show '$words'"; exit 1; }
    done
    if [[ $locale == *.UTF-8 ]]; then
      "${man_here[@]}" -d "$page" 2>&1 >/dev/null | grep -x "page_encoding = UTF-8" >/dev/null
    elif LC_ALL=C grep -n '[^ -~]\|()' <<<"$shown"; then
      echo "man $page under LANG=$locale shows the lines above, with bytes beyond ASCII or a word left out of its parentheses"
      exit 1
    fi
  done
done
echo "install tree OK"
