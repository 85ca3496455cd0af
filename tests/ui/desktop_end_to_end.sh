#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The window on a real desktop: its own X server (Xvfb), session bus and
# window manager (openbox), nothing of the caller's. The first argument names
# the checks to run there (desktop_session.sh: "desktop" by default, or "orca").
set -u
unset DISPLAY WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS
exec xvfb-run -a -s "-screen 0 1280x800x24" dbus-run-session -- bash "$(dirname "$0")/desktop_session.sh" "${1:-desktop}"
