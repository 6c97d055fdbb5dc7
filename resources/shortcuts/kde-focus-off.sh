#!/bin/sh
# Kelvo Focus Off for KDE Plasma: ends the helper of Kelvo Focus On; the notification
# server lifts the hold when the helper leaves the bus. To use: copy into the shortcuts
# folder as "Kelvo Focus Off" and run: chmod 700 "Kelvo Focus Off"
set -eu
state="${XDG_RUNTIME_DIR:-/tmp}/kelvo-focus-kde-$(id -u).pid"
if [ -f "$state" ]; then kill "$(cat "$state")" 2>/dev/null || true; rm -f "$state"; fi
