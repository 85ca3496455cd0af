#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The window, the companion and the C library's locale(1) name the same
# decimal separator for every installed locale and for the generated ones.
set -u
cli=${BAROALT_CLI:?path of baroalt-cli}
window=${BAROALT_WINDOW_SEPARATOR:?path of the window probe}
generated=${BAROALT_LOCPATH:?directory of the generated locales}
failures=0

# The radix character as locale(1) prints it, in UTF-8; "." unless it is one character.
libc_separator() {
  local point charmap
  point=$(LC_ALL=$1 locale decimal_point 2>/dev/null)
  charmap=$(LC_ALL=$1 locale charmap 2>/dev/null)
  point=$(printf '%s' "$point" | iconv -f "$charmap" -t UTF-8 2>/dev/null) || point=.
  [[ $(printf '%s' "$point" | LC_ALL=C.UTF-8 wc -m) == 1 ]] || point=.
  printf '%s' "$point"
}

compare() {  # locale names, all read under the current LOCPATH
  local names=("$@") name expected companion line
  declare -A shown=()
  while read -r name line; do shown[$name]=$line; done < <(QT_QPA_PLATFORM=offscreen "$window" "${names[@]}")
  for name in "${names[@]}"; do
    expected=$(libc_separator "$name")
    companion=$(LC_ALL=$name "$cli" pressure --altitude=0)
    companion=${companion#1013}
    companion=${companion%3}
    if [[ $companion != "$expected" || ${shown[$name]-} != "$expected" ]]; then
      printf 'FAIL %s: locale(1) [%s], companion [%s], window [%s]\n' "$name" "$expected" "$companion" \
        "${shown[$name]-}"
      failures=$((failures + 1))
    fi
  done
}

mapfile -t installed < <(locale -a)
compare "${installed[@]}"
export LOCPATH=$generated
compare de_DE.UTF-8 fr_FR.UTF-8 ja_JP.UTF-8 ar_EG.UTF-8 de_CH.UTF-8 ps_AF.UTF-8

# The generated locales say what their sources say, so that a fallback to "."
# everywhere cannot pass as agreement.
for expected in de_DE.UTF-8=, fr_FR.UTF-8=, ja_JP.UTF-8=. ar_EG.UTF-8=. de_CH.UTF-8=. ps_AF.UTF-8=٫; do
  got=$(LC_ALL=${expected%%=*} "$cli" altitude --pressure "1013${expected#*=}3")
  if [[ $got != 0 ]]; then
    echo "FAIL ${expected%%=*}: 1013${expected#*=}3 gives [$got]"
    failures=$((failures + 1))
  fi
done

exit $((failures > 0))
