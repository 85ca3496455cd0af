#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Compiles the locales the tests read numbers in into DIR, for LOCPATH=DIR:
# no root needed and the system's locales stay as they are.
set -euo pipefail
dir=${1:?directory}
mkdir -p "$dir"
# Comma, point, point again where a neighbour uses the comma, point where
# Qt's data has U+066B, and U+066B itself (two bytes in UTF-8).
# en_US for the messages in English from a locale that is not C.
for name in de_DE fr_FR ja_JP en_US ar_EG de_CH ps_AF; do
  [[ -e $dir/$name.UTF-8/LC_NUMERIC ]] || localedef -i "$name" -f UTF-8 "$dir/$name.UTF-8" \
    || [[ -e $dir/$name.UTF-8/LC_NUMERIC ]]  # localedef warns with status 1 on some sources
done
