#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program under Xvfb, its calendar folder holding one event today whose title is
# LENGTH letters without a space (a file anyone who can write to the folder could leave):
# clicks the Calendar page and prints the longest the window then took to answer a ping
# (_NET_WM_PING, answered by its event loop) over SECONDS.
# Usage: tools/measure_long_title.sh [LENGTH] [SECONDS] [KELVO]
#        (defaults: 10000, 10, build/src/kelvo; build kelvo_generate_document too;
#        KELVO_SHOT=FILE.png also saves the screen at the end)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
length=${1:-10000} span=${2:-10} kelvo=${3:-$root/build/src/kelvo}
generator=$(dirname "$kelvo")/kelvo_generate_document
command -v Xvfb >/dev/null || { echo "Xvfb is missing: run tools/setup.sh" >&2; exit 1; }
[ -x "$generator" ] || { echo "Build kelvo_generate_document first" >&2; exit 1; }

. "$root/tools/scratch_session.sh"
scratch_session
mkdir -p "$HOME/.calendars/work" "$XDG_CONFIG_HOME/Quorvel" "$XDG_DATA_HOME/Quorvel"

# Today's event, an hour from now, in the folder store, connected and chosen.
start=$(date -u -d '+1 hour' +%Y%m%dT%H0000Z)
end=$(date -u -d '+2 hour' +%Y%m%dT%H0000Z)
{
  printf 'BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//measure//EN\r\nBEGIN:VEVENT\r\n'
  printf 'UID:long\r\nDTSTAMP:20250101T000000Z\r\nSUMMARY:'
  head -c "$length" /dev/zero | tr '\0' W
  printf '\r\nDTSTART:%s\r\nDTEND:%s\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n' "$start" "$end"
} >"$HOME/.calendars/work/long.ics"
printf '[General]\ncalendar.store=folder\ncalendar.connected=true\ncalendar.selected=work\n' \
  >"$XDG_CONFIG_HOME/Quorvel/Kelvo.ini"
"$generator" "$XDG_DATA_HOME/Quorvel/state.json" >/dev/null

for _ in $(seq 20); do
  number=$(( 100 + RANDOM % 400 ))
  [ -e "/tmp/.X$number-lock" ] || break
done
export DISPLAY=:$number
Xvfb "$DISPLAY" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done 2>/dev/null || sleep 1
dbus-daemon --session --fork --nopidfile --print-address=3 --print-pid=4 \
  --address="unix:path=$XDG_RUNTIME_DIR/bus" 3>"$scratch/bus" 4>"$scratch/buspid"
read -r DBUS_SESSION_BUS_ADDRESS <"$scratch/bus"
export DBUS_SESSION_BUS_ADDRESS
pids+=("$(cat "$scratch/buspid")")

"$kelvo" >"$scratch/out" 2>"$scratch/err" &
pid=$!
pids+=("$pid")
read -r _ window < <("$root/tools/x11_window.py" wait-mapped "Your everyday companion" 90 "$pid") ||
  { echo "The main window never appeared:" >&2; cat "$scratch/err" >&2; exit 1; }
sleep 2
# The sidebar's fourth row, Calendar: rows 49 px high, 10 apart, below about 120 px.
"$root/tools/x11_window.py" click "$window" 100 $(( 145 + 59 * 3 ))
echo "longest wait for an answer over ${span} s after opening the Calendar page" \
  "(${length}-letter title): $("$root/tools/x11_window.py" answers "$window" "$span") s"
[ -z "${KELVO_SHOT:-}" ] || import -window root "$KELVO_SHOT"
