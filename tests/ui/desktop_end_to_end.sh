#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The window on a real desktop: its own X server (Xvfb), session bus and
# window manager (openbox), nothing of the caller's. The first argument names
# the checks to run there (desktop_session.sh: "desktop" by default, or "orca");
# "cleanup" only removes what a killed run left behind.
#
# Everything the session writes (xvfb-run's folder, Orca's folder, settings and
# caches) goes into one folder of the build tree, BAROALT_DESKTOP_WORK, removed
# afterwards. Sockets cannot: a Unix socket's path holds at most 107 bytes, and
# a build tree may lie deeper than that. So the session bus's and the
# accessibility bus's sockets go into a short folder of the session's own in
# /tmp, which the session's folder links to ("runtime") so that whoever removes
# the session's folder removes it too. The X server's lock and socket are
# /tmp's as well: a server killed outright leaves them, and they are removed
# here once their server is gone. Settings stay in memory (GSettings) or in the
# session's folder: the accessibility bus records there that accessibility is
# on, which in the user's own settings would switch the desktop's on for good.
# The session gets
# BAROALT_DESKTOP_SECONDS, less than ctest's timeout, and is stopped with
# SIGTERM when they run out, so that this script still cleans up: ctest itself
# kills with SIGKILL, which no one can clean up after.
set -u
check=${1:-desktop}
work=${BAROALT_DESKTOP_WORK:?}

stale_x_servers() {
  local lock pid number
  for lock in /tmp/.X*-lock; do
    [[ -O $lock ]] || continue
    pid=$(tr -dc 0-9 <"$lock" 2>/dev/null)
    [[ -n $pid ]] && kill -0 "$pid" 2>/dev/null && continue
    number=${lock#/tmp/.X}
    number=${number%-lock}
    rm -f "$lock" "/tmp/.X11-unix/X$number"
  done
}

# A session's folder with the runtime folder it links to, if that is ours.
remove_session() {
  local runtime
  runtime=$(readlink "$1/runtime") && [[ -O $runtime && ! -L $runtime ]] && rm -rf "$runtime"
  rm -rf "$1"
}

if [[ $check == cleanup ]]; then
  stale_x_servers
  for session in "$work"/*/; do remove_session "${session%/}"; done
  rm -rf "$work"
  exit 0
fi

session=$work/$check
cleanup() {
  remove_session "$session"
  stale_x_servers
}
# What a run killed outright left behind.
cleanup
trap cleanup EXIT
trap 'exit 143' TERM INT HUP
mkdir -p "$session/tmp" "$session/cache" "$session/config" "$session/data" "$session/state"
runtime=$(mktemp -d /tmp/baroalt-session.XXXXXX) || exit 1
ln -s "$runtime" "$session/runtime"
sed "s|<listen>[^<]*</listen>|<listen>unix:dir=$runtime</listen>|" /usr/share/dbus-1/session.conf \
  >"$session/session-bus.conf"

unset DISPLAY WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS
seconds=${BAROALT_DESKTOP_SECONDS:-240}
# openbox's log, Orca's caches and whatever would write settings too, not in
# the user's home.
export TMPDIR=$session/tmp XDG_RUNTIME_DIR=$runtime XDG_CACHE_HOME=$session/cache XDG_CONFIG_HOME=$session/config \
  XDG_DATA_HOME=$session/data XDG_STATE_HOME=$session/state GSETTINGS_BACKEND=memory
timeout -k 10 "$seconds" \
  xvfb-run -a -s "-screen 0 1280x800x24" \
  dbus-run-session --config-file="$session/session-bus.conf" -- bash "$(dirname "$0")/desktop_session.sh" "$check"
status=$?
if [[ $status -eq 124 || $status -eq 137 ]]; then
  echo "FAIL the $check session ran out of its $seconds s and was stopped"
  status=1
fi
exit $status
