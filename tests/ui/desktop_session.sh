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
# never wrong. On timeout, says what it waited for and fails.
wait_until() {
  local what=$1 deadline=$((SECONDS + 60))
  shift
  until "$@" >/dev/null 2>&1; do
    if ((SECONDS >= deadline)); then
      echo "FAIL waited 60 s for $what"
      return 1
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
# the window and Orca look up when they start. The window manager is the
# stage, not what is tested. Once in some hundreds of loaded runs it was not
# running after 60 s, for a reason no one saw: should it end before it runs,
# it is started once more, and what it said is shown in any case.
wm_log=${TMPDIR:?}/openbox.log
start_wm() {
  openbox >"$wm_log" 2>&1 &
  wm=$!
  pids+=($wm)
}
wm_runs_or_ended() { wm_runs || ! kill -0 "$wm"; }
for attempt in 1 2; do
  start_wm
  wait_until "the window manager (openbox) to run" wm_runs_or_ended || { sed 's/^/openbox: /' "$wm_log"; exit 1; }
  wm_runs && break
  wait "$wm"
  echo "openbox ended with status $? before it ran. It said:"
  sed 's/^/openbox: /' "$wm_log"
  if ((attempt == 2)); then
    echo "FAIL the window manager (openbox) ended twice before it ran"
    exit 1
  fi
  echo "It is started once more."
done
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
pids+=($!)
wait_until "the accessibility bus (at-spi-bus-launcher) to answer" a11y_bus_runs || exit 1
/usr/bin/python3 "$here/${check}_check.py" &
pids+=($!)
wait $!
exit $?
