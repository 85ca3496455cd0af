#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Which of a package's two names scripts/setup installs, decided from recorded
# apt-cache answers, as a user without root is told (the printed install line).
# The stand-in apt-cache writes a line at a time and takes its time after the
# candidate, as apt-cache does, so that a reader that stops at the first match
# kills it with SIGPIPE every time, not now and then.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
setup=$here/../../scripts/setup
stand_ins=$(mktemp -d)
trap 'rm -rf "$stand_ins"' EXIT

cat >"$stand_ins/apt-cache" <<'EOF'
#!/bin/sh
# apt-cache policy NAME...: each known name's block of $ANSWERS.
[ "$1" = policy ] || exit 100
shift
for name in "$@"; do
  awk -v name="$name:" '/^#/ {next} /^[^ ]/ {inside = ($0 == name)} inside' "$ANSWERS" |
    while IFS= read -r line; do
      printf '%s\n' "$line"
      case $line in "  Candidate: "*) sleep 0.05 ;; esac
    done
done
EOF
cat >"$stand_ins/dpkg-query" <<'EOF'
#!/bin/sh
# dpkg-query -W -f=FORMAT NAME: installed when NAME is in $INSTALLED; known
# to dpkg but not installed (status 0 all the same) when in $KNOWN, removed
# with its configuration left when in $REMOVED.
case " $INSTALLED " in
  *" $3 "*) echo "install ok installed" ;;
  *) case " $KNOWN " in *" $3 "*) echo "unknown ok not-installed"; exit 0 ;; esac
     case " $REMOVED " in *" $3 "*) echo "deinstall ok config-files"; exit 0 ;; esac
     echo "dpkg-query: no packages found matching $3" >&2; exit 1 ;;
esac
EOF
printf '#!/bin/sh\nprintf "C\\nC.utf8\\nen_US.utf8\\nPOSIX\\n"\n' >"$stand_ins/locale"
printf '#!/bin/sh\necho 1000\n' >"$stand_ins/id"
printf '#!/bin/sh\nexit 0\n' >"$stand_ins/sudo"
chmod +x "$stand_ins"/*

run_packages="g++ cmake ninja-build pkg-config qt6-base-dev libgl-dev fonts-ipafont-gothic qt6-translations-l10n dpkg-dev file"
failures=0
# answers | installed besides the run packages | names the line must have | names it must not have
while IFS='|' read -r answers installed wanted unwanted; do
  status=0
  output=$(ANSWERS=$here/$answers INSTALLED="$run_packages $installed" PATH="$stand_ins:$PATH" \
    bash "$setup" test 2>&1) || status=$?
  line=$(sed -n "s/^  sudo sh -c '\(.*\)'$/\1/p" <<<"$output")
  echo "$answers, installed: ${installed:-none}: $line"
  [[ $status -eq 1 ]] || { echo "FAIL $answers: exit status $status: $output"; failures=$((failures + 1)); }
  words=" $(sed 's/ && / /g' <<<"$line") "
  for name in $wanted locale-gen lintian orca; do
    [[ $words == *" $name "* ]] || { echo "FAIL $answers: $name missing"; failures=$((failures + 1)); }
  done
  for name in $unwanted g++ qt6-base-dev; do
    [[ $words != *" $name "* ]] || { echo "FAIL $answers: $name there"; failures=$((failures + 1)); }
  done
  # The missing locale is enabled, the one there is left alone.
  [[ $line == *'"ja_JP.UTF-8 UTF-8"'* && $line != *en_US* ]] || { echo "FAIL $answers: locales"; failures=$((failures + 1)); }
  # The user is told what is missing before the line that installs it.
  for said in "These Debian packages are missing: .* lintian " "These locales are missing: ja_JP.UTF-8"; do
    grep -q "^$said" <<<"$output" || { echo "FAIL $answers: no '$said'"; failures=$((failures + 1)); }
  done
done <<'CASES'
bookworm-policy.txt||libclang-rt-dev qemu-user clang-format-14|libclang-rt-14-dev qemu-user-static
second-names-only-policy.txt||libclang-rt-14-dev qemu-user-static|libclang-rt-dev qemu-user clang-format-14
second-names-only-policy.txt|libclang-rt-dev qemu-user||libclang-rt-14-dev qemu-user-static libclang-rt-dev qemu-user
bookworm-policy.txt|libclang-rt-14-dev|qemu-user|libclang-rt-dev libclang-rt-14-dev qemu-user-static
bookworm-policy.txt|clang-format-14|qemu-user|clang-format-14
CASES

# dpkg answers with status 0 for a package it knows of but has not installed:
# such a package is installed by the line, not taken as there.
output=$(ANSWERS=$here/bookworm-policy.txt INSTALLED="g++ ninja-build pkg-config qt6-base-dev libgl-dev fonts-ipafont-gothic qt6-translations-l10n dpkg-dev" KNOWN=cmake REMOVED=file \
  PATH="$stand_ins:$PATH" bash "$setup" run 2>&1) || true
line=" $(sed -n "s/^  sudo sh -c '\(.*\)'$/\1/p" <<<"$output" | sed 's/ && / /g') "
echo "known but not installed: cmake, removed: file: $line"
for name in cmake file; do
  [[ $line == *" $name "* ]] || { echo "FAIL $name not installed but taken as installed"; failures=$((failures + 1)); }
done
[[ $line != *" g++ "* ]] || { echo "FAIL g++ is installed"; failures=$((failures + 1)); }
[[ $failures -eq 0 ]] && echo "setup package names: passed"
