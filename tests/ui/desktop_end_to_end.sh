#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The window on a real desktop: its own X server (Xvfb), session bus and
# window manager (openbox), nothing of the caller's. The session script to run
# there is the first argument (desktop_session.sh by default).
set -u
unset DISPLAY WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS
exec xvfb-run -a -s "-screen 0 1280x800x24" dbus-run-session -- bash "$(dirname "$0")/${1:-desktop_session.sh}"
