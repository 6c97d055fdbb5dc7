#!/bin/sh
# Kelvo Focus On for KDE Plasma: asks the notification server to hold notifications
# (org.freedesktop.Notifications Inhibit) until the end time written in the file given
# as $1 (ISO 8601, UTC). The hold lasts as long as the small helper that asked for it,
# which exits at the end time, even when Kelvo is no longer running. Needs python3-gi.
# To use: copy into the shortcuts folder as "Kelvo Focus On" and run:
# chmod 700 "Kelvo Focus On"
set -eu
end=$(date -d "$(head -c 64 "$1")" +%s)
now=$(date +%s)
[ "$end" -gt "$now" ] || exit 0
python3 -c 'from gi.repository import Gio' 2>/dev/null || exit 1
state="${XDG_RUNTIME_DIR:-/tmp}/kelvo-focus-kde-$(id -u).pid"
if [ -f "$state" ]; then kill "$(cat "$state")" 2>/dev/null || true; fi
setsid python3 -c '
import sys, time
from gi.repository import Gio, GLib
bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
bus.call_sync("org.freedesktop.Notifications", "/org/freedesktop/Notifications",
              "org.freedesktop.Notifications", "Inhibit",
              GLib.Variant("(ssa{sv})", ("kelvo", "Focus session", {})),
              None, Gio.DBusCallFlags.NONE, -1, None)
time.sleep(float(sys.argv[1]))
' "$((end - now))" </dev/null >/dev/null 2>&1 &
echo $! > "$state"
