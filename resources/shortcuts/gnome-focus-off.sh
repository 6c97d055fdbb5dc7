#!/bin/sh
# Kelvo Focus Off for GNOME: shows notification banners again and cancels the timer of
# Kelvo Focus On. To use: copy into the shortcuts folder as "Kelvo Focus Off" and run:
# chmod 700 "Kelvo Focus Off"
set -eu
state="${XDG_RUNTIME_DIR:-/tmp}/kelvo-focus-gnome-$(id -u).pid"
if [ -f "$state" ]; then kill "$(cat "$state")" 2>/dev/null || true; rm -f "$state"; fi
gsettings set org.gnome.desktop.notifications show-banners true
