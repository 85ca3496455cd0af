#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Inside a fresh X server and session bus (see desktop_end_to_end.sh): a window
# manager, the accessibility bus and the Orca screen reader, then the checks,
# which start the window and listen to Orca.
set -u
here=$(dirname "$0")
work=$(mktemp -d)
openbox >/dev/null 2>&1 &
wm=$!
for _ in $(seq 200); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.05
done
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
bus=$!
# Fresh preferences, English messages, and no speech server (so no sound):
# every phrase is still written to the debug file as a SPEECH OUTPUT line.
# Settings go to memory, not to the caller's desktop settings.
mkdir "$work/preferences"
LC_ALL=C.UTF-8 GSETTINGS_BACKEND=memory SPEECHD_CMD=/bin/false SPEECHD_ADDRESS="unix_socket:$work/speechd.sock" \
  orca -u "$work/preferences" --debug-file "$work/orca-debug.out" -r >"$work/orca.log" 2>&1 &
orca=$!
ORCA_DEBUG_FILE="$work/orca-debug.out" /usr/bin/python3 "$here/orca_check.py"
status=$?
kill "$orca" "$bus" "$wm" 2>/dev/null
wait 2>/dev/null
# What Orca logged, for reading after the run.
if [[ -n ${ORCA_DEBUG_COPY:-} ]]; then cp "$work/orca-debug.out" "$ORCA_DEBUG_COPY"; fi
rm -rf "$work"
exit $status
