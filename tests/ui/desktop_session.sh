#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Inside a fresh X server and session bus (see desktop_end_to_end.sh): a window
# manager and the accessibility bus, then the checks named by the first
# argument: "desktop" starts the window and checks it as the window manager and
# the accessibility bus see it; "orca" starts the Orca screen reader and the
# window itself, and listens to Orca.
set -u
here=$(dirname "$0")
check=${1:-desktop}
openbox >/dev/null 2>&1 &
wm=$!
# The window manager first, as on a desktop: wait (bounded) until it says it runs.
for _ in $(seq 200); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.05
done
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
bus=$!
app=
if [[ $check == desktop ]]; then
  QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 LC_ALL=C.UTF-8 "${BAROALT:?}" >/dev/null 2>&1 &
  app=$!
fi
/usr/bin/python3 "$here/${check}_check.py"
status=$?
kill $app "$bus" "$wm" 2>/dev/null
wait 2>/dev/null
exit $status
