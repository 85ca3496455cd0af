#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The built companion as a user runs it: streams, exit statuses, the system locale.
set -u
cli=${BAROALT_CLI:?path of baroalt-cli}
failures=0

check() {  # name, expected status, expected stdout, expected stderr, command...
  local name=$1 status=$2 out=$3 err=$4
  shift 4
  local got_out got_err got_status
  got_out=$("$@" 2>/tmp/baroalt-e2e-err.$$)
  got_status=$?
  got_err=$(cat /tmp/baroalt-e2e-err.$$)
  if [[ $got_status != "$status" || $got_out != "$out" || ( $err != '*' && $got_err != "$err" ) ]]; then
    printf 'FAIL %s: status %s, stdout [%s], stderr [%s]\n' "$name" "$got_status" "$got_out" "$got_err"
    failures=$((failures + 1))
  fi
}

check "plain run" 0 "901.1" "" "$cli" pressure --altitude 1000
check "dash text" 0 "1075.5" "" "$cli" pressure --altitude -500
check "comma locale" 0 "1013,3" "" env LC_ALL=de_DE.UTF-8 "$cli" pressure
check "comma locale input" 0 "3012" "" env LC_ALL=fr_FR.UTF-8 "$cli" altitude --pressure 700,0 --no-temperature
check "LC_NUMERIC" 0 "1013,3" "" env -u LC_ALL LANG=C LC_NUMERIC=de_DE.UTF-8 "$cli" pressure
check "C locale" 0 "1013.3" "" env LC_ALL=C "$cli" pressure
check "conversion error" 1 "" "baroalt-cli: 'abc' は浮動小数点数ではありません." "$cli" pressure --altitude abc
check "usage" 2 "" '*' "$cli" pressure --nonsense
check "version" 0 "baroalt-cli 1.0.1.0" "" bash -c "'$cli' --version | head -n 1"
check "batch" 1 $'1013.3\n\n901.1' "baroalt-cli: line 2: 'x' は浮動小数点数ではありません." \
  bash -c "printf '0\nx\n1000\n' | '$cli' pressure --batch"

# A million lines stream through, each answered.
lines=$(seq 1000000 | sed 's/.*/1000/' | "$cli" pressure --batch | grep -c '^901\.1$')
if [[ $lines != 1000000 ]]; then
  echo "FAIL million lines: $lines results"
  failures=$((failures + 1))
fi

rm -f /tmp/baroalt-e2e-err.$$
exit $((failures > 0))
