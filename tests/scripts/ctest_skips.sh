#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# scripts/ctest-skips on a real ctest run of a small project: only the skipped
# tests are named, each with the last line it printed, whatever the others
# printed, in whatever order ctest ran them.
set -euo pipefail
source=$1 work=$2
rm -rf "$work"
mkdir -p "$work/project"
cat >"$work/project/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.25)
project(skips NONE)
enable_testing()
add_test(NAME passes COMMAND sh -c "echo 'The following tests did not run:'; echo '	  9 - passes (Skipped)'")
add_test(NAME fails COMMAND sh -c "echo why it failed; exit 1")
add_test(NAME Suite/Case.with_dots/0 COMMAND sh -c "echo looked; echo 'no tool here: not checked' >&2; echo; exit 77")
add_test(NAME silent_skip COMMAND sh -c "exit 77")
add_test(NAME exits_77_unmarked COMMAND sh -c "echo not a skip; exit 77")
set_tests_properties(Suite/Case.with_dots/0 silent_skip fails PROPERTIES SKIP_RETURN_CODE 77)
CMAKE
cmake -S "$work/project" -B "$work/build" >/dev/null
(cd "$work/build" && ctest -j2 >"$work/ctest-output.log" 2>&1) || true
got=$("$source/scripts/ctest-skips" "$work/ctest-output.log" "$work/build/Testing/Temporary/LastTest.log" | sort)
expected='Suite/Case.with_dots/0: no tool here: not checked
silent_skip: (it printed no reason)'
if [[ $got != "$expected" ]]; then
  printf 'expected:\n%s\ngot:\n%s\nctest printed:\n' "$expected" "$got"
  cat "$work/ctest-output.log"
  exit 1
fi
rm -rf "$work"
echo "skipped tests named with their reasons"
