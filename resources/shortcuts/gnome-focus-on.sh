#!/bin/sh
# Kelvo Focus On for GNOME: hides notification banners until the end time written in
# the file given as $1 (ISO 8601, UTC). A timer restores them at that time, even when
# Kelvo is no longer running. To use: copy into the shortcuts folder as
# "Kelvo Focus On" and run: chmod 700 "Kelvo Focus On"
set -eu
end=$(date -d "$(head -c 64 "$1")" +%s)
now=$(date +%s)
[ "$end" -gt "$now" ] || exit 0
state="${XDG_RUNTIME_DIR:-/tmp}/kelvo-focus-gnome-$(id -u).pid"
if [ -f "$state" ]; then kill "$(cat "$state")" 2>/dev/null || true; fi
gsettings set org.gnome.desktop.notifications show-banners false
# shellcheck disable=SC2016 # expanded by the timer shell, not here
setsid sh -c 'sleep "$1" && gsettings set org.gnome.desktop.notifications show-banners true; rm -f "$2"' \
    kelvo-focus-timer "$((end - now))" "$state" </dev/null >/dev/null 2>&1 &
echo $! > "$state"
