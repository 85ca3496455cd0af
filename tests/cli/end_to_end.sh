#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The built companion as a user runs it: streams, exit statuses, the system
# locale, and memory on long input.
set -u
cli=${BAROALT_CLI:?path of baroalt-cli}
failures=0
err_file=$(mktemp)
trap 'rm -f "$err_file"' EXIT

check() {  # name, expected status, expected stdout, expected stderr ('*': any), command...
  local name=$1 status=$2 out=$3 err=$4
  shift 4
  local got_out got_err got_status
  got_out=$("$@" 2>"$err_file")
  got_status=$?
  got_err=$(cat "$err_file")
  if [[ $got_status != "$status" || $got_out != "$out" || ( $err != '*' && $got_err != "$err" ) ]]; then
    printf 'FAIL %s: status %s, stdout [%s], stderr [%s]\n' "$name" "$got_status" "$got_out" "$got_err"
    failures=$((failures + 1))
  fi
}

# Whatever stdin the test runner gives, the plain checks run with none; and
# whatever the runner's locale, they run in English unless they say.
exec </dev/null
unset LANGUAGE LC_ALL LC_MESSAGES
export LANG=C

check "plain run" 0 "901.1" "" "$cli" pressure --altitude 1000
check "dash text" 0 "1075.5" "" "$cli" pressure --altitude -500
check "comma locale" 0 "1013,3" "" env LC_ALL=de_DE.UTF-8 "$cli" pressure 0
check "comma locale input" 0 "3012" "" env LC_ALL=fr_FR.UTF-8 "$cli" altitude --pressure 700,0 --no-temperature
check "LC_NUMERIC" 0 "1013,3" "" env -u LC_ALL LANG=C LC_NUMERIC=de_DE.UTF-8 "$cli" pressure 0
check "C locale" 0 "1013.3" "" env LC_ALL=C "$cli" pressure 0
check "conversion error" 1 "" "baroalt-cli: 'abc' is not a number." "$cli" pressure --altitude abc
check "conversion error, Japanese" 1 "" "baroalt-cli: 'abc' は浮動小数点数ではありません." \
  env LANG=ja_JP.UTF-8 "$cli" pressure --altitude abc
check "version" 0 "baroalt-cli 1.0.1.0" "" bash -c "'$cli' --version | head -n 1"
check "batch" 1 $'1013.3\n\n901.1' "baroalt-cli: line 2: 'x' is not a number." \
  bash -c "printf '0\nx\n1000\n' | '$cli' pressure --batch"
check "csv record over two lines, comma locale" 0 $'"Station\nNord";"954,2";1014,5' "" \
  bash -c "printf '\"Station\\nNord\";\"954,2\"\\n' | LC_ALL=de_DE.UTF-8 '$cli' sea-level --altitude=520 --field=2 --delimiter=';'"

# The separator comes from the C library: no Qt (nor ICU) is loaded to learn it.
if ldd "$cli" | grep -E 'libQt|libicu'; then
  echo "FAIL the companion loads Qt or ICU"
  failures=$((failures + 1))
fi

# Usage errors in the GNU form.
try=$'\nTry \'baroalt-cli --help\' for more information.'
check "unknown option" 2 "" "baroalt-cli: unrecognized option '--nonsense'$try" "$cli" pressure --nonsense
check "unknown command" 2 "" "baroalt-cli: unknown command 'pres'$try" "$cli" pres

# Input texts where a shell user looks for them.
check "operands" 0 $'901.1\n718.2' "" "$cli" pressure 1000 3000
check "failing operand" 1 $'\n901.1' "baroalt-cli: operand 1: 'abc' is not a number." \
  "$cli" pressure abc 1000
check "stdin operand" 0 $'1013.3\n901.1\n718.2' "" bash -c "echo 1000 | '$cli' pressure 0 - 3000"
check "piped stdin" 0 "901.1" "" bash -c "echo 1000 | '$cli' pressure"
check "file on stdin" 0 $'1011\n3232' "" bash -c "printf '900\n700\n' >'$err_file.in' && '$cli' altitude <'$err_file.in'; s=\$?; rm -f '$err_file.in'; exit \$s"

# No input text at all is never a number: /dev/null (a systemd timer's stdin),
# an empty pipe, an empty variable.
no_altitude="baroalt-cli: no altitude given: no TEXT operand, no --altitude=TEXT and no line on stdin"
check "/dev/null" 1 "" "$no_altitude" "$cli" pressure
check "empty pipe" 1 "" "$no_altitude" bash -c "true | '$cli' pressure"
check "empty variable" 1 "" \
  "baroalt-cli: no station pressure given: no TEXT operand, no --pressure=TEXT and no line on stdin" \
  bash -c "S=; '$cli' sea-level \$S --altitude=520 </dev/null"
check "closed stdin, nothing to read" 1 "" "baroalt-cli: read error: Bad file descriptor" bash -c "'$cli' pressure <&-"

# A weather station and a pilot, as the manual shows them, also in a comma locale.
check "sea level" 0 "1015.3" "" "$cli" sea-level 954.2 --altitude 520 --temperature 11.5
check "station file" 0 $'1015.3\n1016.0' "" bash -c "printf '954.2\n954.9\n' | '$cli' sea-level --altitude=520 --temperature=11.5"
check "pilot" 0 "24.90" "" "$cli" pressure 5000 --altitude-unit ft --pressure-unit inHg --no-temperature
check "pilot, comma locale" 0 "4944" "" env LC_ALL=de_DE.UTF-8 "$cli" altitude 25,1 --pressure-unit=inHg --altitude-unit=ft
check "unit usage" 2 "" "baroalt-cli: invalid argument 'yd' for '--altitude-unit' (m, ft)$try" \
  "$cli" pressure --altitude-unit=yd

# --raw is written with "." in every locale, and reads back, as documented,
# with LC_NUMERIC=C or LC_ALL=C on the reading call.
raw=$(LC_ALL=de_DE.UTF-8 "$cli" sea-level 954,2 --altitude=520 --raw)
check "raw read back, LC_NUMERIC=C" 0 "954.2" "" \
  env -u LC_ALL LANG=de_DE.UTF-8 LC_NUMERIC=C "$cli" pressure --altitude=520 --sea-level-pressure="$raw"
check "raw read back, LC_ALL=C" 0 "954.2" "" env LC_ALL=C "$cli" pressure 520 --sea-level-pressure="$raw"
check "raw in the comma locale, in English" 1 "" "baroalt-cli: '$raw' is not a number." \
  env LC_ALL=de_DE.UTF-8 "$cli" pressure --altitude=520 --sea-level-pressure="$raw"

# Output that is lost, and input that cannot be read, are errors.
check "full disk" 1 "" "baroalt-cli: write error: No space left on device" \
  bash -c "'$cli' pressure --altitude 1000 >/dev/full"
check "closed stdout" 1 "" "baroalt-cli: write error: Bad file descriptor" \
  bash -c "'$cli' pressure --altitude 1000 >&-"
check "broken pipe" 1 "" "baroalt-cli: write error: Broken pipe" \
  bash -c "trap '' PIPE; (yes 1000 | head -n 200000) 2>/dev/null | '$cli' pressure --batch | head -n 1 >/dev/null; exit \${PIPESTATUS[1]}"
check "read error after an operand" 1 "901.1" "baroalt-cli: read error: Is a directory" \
  bash -c "'$cli' pressure 1000 - </"
check "directory on stdin" 1 "" "baroalt-cli: read error: Is a directory" bash -c "'$cli' pressure --batch </"
check "full disk, field mode" 1 "" "baroalt-cli: write error: No space left on device" \
  bash -c "echo 'a 1000' | '$cli' pressure --field=2 >/dev/full"
check "closed stdin" 1 "" "baroalt-cli: read error: Bad file descriptor" bash -c "'$cli' pressure --batch <&-"

# A million lines stream through, each answered.
lines=$(seq 1000000 | sed 's/.*/1000/' | "$cli" pressure --batch | grep -c '^901\.1$')
if [[ $lines != 1000000 ]]; then
  echo "FAIL million lines: $lines results"
  failures=$((failures + 1))
fi

# Field mode streams too: a million lines of a log, each kept and answered.
lines=$(seq 1000000 | sed 's/.*/&,954.2/' | "$cli" sea-level --altitude=520 --field=2 --delimiter=, | grep -c ',954\.2,1014\.5$')
if [[ $lines != 1000000 ]]; then
  echo "FAIL million lines, field mode: $lines results"
  failures=$((failures + 1))
fi

# Memory stays flat: a 200 MB line without a newline costs no more than a
# short input, and fails as that line.
peak() {  # peak resident KiB of the companion reading stdin
  /usr/bin/time -f %M "$cli" pressure --batch 2>&1 >/dev/null | tail -n 1
}
small=$(printf '1000\n' | peak)
large=$(head -c 200000000 /dev/zero | tr '\0' 1 | peak)
if [[ -z $small || -z $large ]] || ((large > small + 8192)); then
  echo "FAIL memory: ${small} KiB for one short line, ${large} KiB for a 200 MB line"
  failures=$((failures + 1))
fi
# And in CSV records: stray quotes that each hold more than a line may be
# (1 MiB) before they are given up cost no more than one.
line=$(printf 'a%.0s' {1..990}),1000
stray=$(for _ in {1..100}; do printf '"x\n'; yes "$line" | head -n 1200; done |
  /usr/bin/time -f %M "$cli" pressure --field=2 --delimiter=, --invalid=ignore 2>&1 >/dev/null | tail -n 1)
if [[ -z $stray ]] || ((stray > small + 8192)); then
  echo "FAIL memory: ${small} KiB for one short line, ${stray} KiB for 100 stray quotes"
  failures=$((failures + 1))
fi
check "long line" 1 "" "baroalt-cli: line 1: line longer than 1048576 bytes" \
  bash -c "head -c 3000000 /dev/zero | tr '\0' 1 | '$cli' pressure --batch"

exit $((failures > 0))
