#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Every text the companion's sources mark has its translation in every
# catalogue (po/LINGUAS): none missing, empty or fuzzy, and each one's
# printf words as in the English. A message added without its translation
# fails here; `cmake --build BUILD --target pot` brings the catalogues up to
# date for the translator.
set -euo pipefail
source=${1:?source folder}
shift  # the rest: xgettext's options, as the pot target passes them
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$source"
xgettext "$@" --output="$scratch/now.pot" cli/*.cpp
failures=0
while read -r language; do
  [[ -z $language || $language == \#* ]] && continue
  if ! msgcmp "po/$language.po" "$scratch/now.pot" 2>"$scratch/cmp"; then
    echo "po/$language.po lacks the translation of:"; cat "$scratch/cmp"
    failures=$((failures + 1))
  fi
  if ! msgfmt --check --output-file=/dev/null "po/$language.po"; then
    echo "po/$language.po does not compile cleanly"
    failures=$((failures + 1))
  fi
  # Translated, not fuzzy, not empty, for every entry the file holds.
  stats=$(LC_ALL=C msgfmt --statistics --output-file=/dev/null "po/$language.po" 2>&1)
  if grep -qE 'fuzzy|untranslated' <<<"$stats"; then
    echo "po/$language.po: $stats"
    failures=$((failures + 1))
  fi
done <po/LINGUAS
echo "catalogues checked, $failures failing"
exit $((failures > 0))
