#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Inside a fresh X server and session bus (see desktop_end_to_end.sh): a window
# manager and the accessibility bus, then the checks, which start the Orca
# screen reader and the window and listen to Orca.
set -u
here=$(dirname "$0")
openbox >/dev/null 2>&1 &
wm=$!
for _ in $(seq 200); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.05
done
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
bus=$!
/usr/bin/python3 "$here/orca_check.py"
status=$?
kill "$bus" "$wm" 2>/dev/null
wait 2>/dev/null
exit $status
