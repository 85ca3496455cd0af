#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Inside a fresh X server and session bus (see desktop_end_to_end.sh): a window
# manager and the accessibility bus, then the checks named by the first
# argument: "desktop" checks the window as the window manager and the
# accessibility bus see it; "orca" starts the Orca screen reader and listens to
# it. Each starts the window itself once it listens to the accessibility bus.
set -u
here=$(dirname "$0")
check=${1:-desktop}
pids=()
stop() {
  kill "${pids[@]}" 2>/dev/null
  wait 2>/dev/null
}
trap stop EXIT
trap 'exit 143' TERM INT HUP

# Polls a command until it succeeds, at most 60 s: a loaded machine is slow,
# never wrong. On timeout, says what it waited for.
wait_until() {
  local what=$1 deadline=$((SECONDS + 60))
  shift
  until "$@" >/dev/null 2>&1; do
    if ((SECONDS >= deadline)); then
      echo "FAIL waited 60 s for $what"
      exit 1
    fi
    sleep 0.1
  done
}
wm_runs() { xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'; }
# Asked without starting it: the bus would start a second one on demand.
a11y_bus_runs() {
  local answer
  answer=$(dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus) && [[ $answer == *"boolean true"* ]]
}

# The window manager first, as on a desktop, then the accessibility bus that
# the window and Orca look up when they start.
openbox >/dev/null 2>&1 &
pids+=($!)
wait_until "the window manager (openbox) to run" wm_runs
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
pids+=($!)
wait_until "the accessibility bus (at-spi-bus-launcher) to answer" a11y_bus_runs
/usr/bin/python3 "$here/${check}_check.py" &
pids+=($!)
wait $!
exit $?
