#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The locales scripts/setup makes outlast the next locale-gen, which Debian
# runs on every update of the C library and which keeps only the locales
# /etc/locale.gen enables: as root, and through the line a user is given to
# run with sudo. The stand-in locale-gen does what Debian's does to the set of
# locales; the stand-in localedef adds one that no file records.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
setup=$here/../../scripts/setup
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
stand_ins=$work/bin
mkdir "$stand_ins"

# Every package installed: only the locales are missing.
printf '#!/bin/sh\necho "install ok installed"\n' >"$stand_ins/dpkg-query"
printf '#!/bin/sh\nexit 100\n' >"$stand_ins/apt-cache"
printf '#!/bin/sh\necho "apt-get must not run" >&2\nexit 1\n' >"$stand_ins/apt-get"
printf '#!/bin/sh\necho "$USER_ID"\n' >"$stand_ins/id"
printf '#!/bin/sh\nexit 0\n' >"$stand_ins/sudo"
cat >"$stand_ins/locale" <<'STAND_IN'
#!/bin/sh
printf 'C\nC.utf8\nPOSIX\n'
cat "$GENERATED"
STAND_IN
cat >"$stand_ins/locale-gen" <<'STAND_IN'
#!/bin/sh
# The enabled entries' locales replace every locale there was.
sed -n 's/^\([^# ][^ ]*\)\.UTF-8 UTF-8$/\1.utf8/p' "$BAROALT_LOCALE_GEN" >"$GENERATED"
STAND_IN
cat >"$stand_ins/localedef" <<'STAND_IN'
#!/bin/sh
for name; do :; done
echo "${name%.UTF-8}.utf8" >>"$GENERATED"
STAND_IN
chmod +x "$stand_ins"/*

failures=0
fail() { echo "FAIL $*"; failures=$((failures + 1)); }
export PATH="$stand_ins:$PATH" BAROALT_LOCALE_GEN=$work/locale.gen GENERATED=$work/generated
for user in root user; do
  # As Debian ships the file, en_US commented out; this one lacks ja_JP
  # altogether, and has one locale of the machine's own.
  printf '%s\n' '# This file lists locales that you wish to have built.' '# de_DE ISO-8859-1' \
    'de_DE.UTF-8 UTF-8' '# en_US ISO-8859-1' '# en_US.UTF-8 UTF-8' '# ja_JP.EUC-JP EUC-JP' >"$BAROALT_LOCALE_GEN"
  echo de_DE.utf8 >"$GENERATED"
  status=0
  if [[ $user == root ]]; then
    output=$(USER_ID=0 bash "$setup" test 2>&1) || status=$?
    [[ $status -eq 0 ]] || fail "root: exit status $status: $output"
  else
    output=$(USER_ID=1000 bash "$setup" test 2>&1) || status=$?
    [[ $status -eq 1 ]] || fail "user: exit status $status: $output"
    line=$(sed -n "s/^  sudo sh -c '\(.*\)'$/\1/p" <<<"$output")
    echo "user's line: $line"
    [[ -n $line ]] || fail "user: no sudo line: $output"
    USER_ID=0 sh -c "$line" || fail "user: the line failed"
  fi
  # Then the C library is updated.
  locale-gen
  for name in de_DE en_US ja_JP; do
    grep -qx "$name.utf8" "$GENERATED" || fail "$user: $name.UTF-8 gone after locale-gen"
    [[ $(grep -c "^$name.UTF-8 UTF-8$" "$BAROALT_LOCALE_GEN") -eq 1 ]] || fail "$user: $name not enabled once: $(cat "$BAROALT_LOCALE_GEN")"
  done
  grep -qx '# en_US ISO-8859-1' "$BAROALT_LOCALE_GEN" || fail "$user: another entry was changed"
  # Nothing is missing now: the next run says nothing and asks for nothing.
  status=0
  output=$(USER_ID=1000 bash "$setup" test 2>&1) || status=$?
  [[ $status -eq 0 && -z $output ]] || fail "$user: a second run: status $status: $output"
done
[[ $failures -eq 0 ]] && echo "setup locales: they outlast locale-gen"
