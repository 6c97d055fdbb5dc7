#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Screenshot of the desktop with the companion panel showing a visit: Xvfb with the
# xcompmgr compositor (for the panel's translucency) over a picture, Kelvo started with
# a document whose reminder is due, the whole screen captured once the panel is in.
# Usage: tools/screenshot_panel.sh [output.png] [path to kelvo]
# KELVO_COMPOSITOR=0 leaves the compositor out (the panel is then cut to its shape) and
# also captures the panel half-way through its slide-in, as "<output>-sliding.png".
# KELVO_SCREEN=WIDTHxHEIGHT sets the screen's size (default 1920x1080); KELVO_PANEL=focus
# shows a running focus session instead of the reminder's visit; KELVO_LONG=1 gives the
# reminder a long title and message with emoji, KELVO_LONG=title a 300-character title and
# no message (the bubble then says the title).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/tools/xvfb.sh"
out=$(realpath -m "${1:-$root/build/panel-visit.png}")
kelvo=${2:-$root/build/src/kelvo}
[ -x "$kelvo" ] || { echo "Build first: $kelvo is missing" >&2; exit 1; }
for tool in Xvfb xcompmgr convert display import; do
  command -v "$tool" >/dev/null || { echo "$tool is missing: run tools/setup.sh" >&2; exit 1; }
done

scratch=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT
mkdir -m 700 "$scratch/runtime"
export XDG_RUNTIME_DIR="$scratch/runtime" XDG_DATA_HOME="$scratch/data"
export XDG_CONFIG_HOME="$scratch/config" XDG_CACHE_HOME="$scratch/cache"
export QT_QPA_PLATFORM=xcb TZ=UTC LANG=C.UTF-8

# Onboarding done, quiet hours off, and one reminder due a few seconds ago.
mkdir -p "$XDG_DATA_HOME/Quorvel"
/usr/bin/python3 - "$XDG_DATA_HOME/Quorvel/state.json" "${KELVO_PANEL:-visit}" "${KELVO_LONG:-0}" <<'PY'
import json, sys, time, uuid
now = time.time() - 978307200
focus = sys.argv[2] == "focus"
title, message = "Drink water", "A few sips now. Your next idea can wait a moment."
if sys.argv[3] == "1":
    title = "Drink water 👩‍💻 " + "and stretch your back " * 8
    message = "A few sips now 👍🏽 ❤️ " + "your next idea can wait a moment " * 6
elif sys.argv[3] == "title":
    title = ("Renew the car insurance 🚗 before Friday and find the letter " * 6)[:300]
    message = ""
state = {
    "reminders": [{
        "id": str(uuid.uuid4()).upper(), "title": title,
        "message": message,
        "symbol": "drop.fill", "minutes": 30, "emotion": "caring", "enabled": True,
        "nextFire": now + 3600 if focus else now - 5, "category": "health",
    }],
    "moments": [],
    "preferences": {"name": "", "quietEnabled": False, "quietStart": 22, "quietEnd": 7,
                    "sound": False, "companionEnabled": True, "emotion": "caring",
                    "language": "en"},
    "focusMinutes": 25, "snoozes": [], "completedFocus": 0, "onboardingComplete": True,
}
if focus:
    state["focusEnd"] = now + 20 * 60
json.dump(state, open(sys.argv[1], "w"))
PY
screen=${KELVO_SCREEN:-1920x1080}

start_xvfb "$screen" || { echo "Xvfb did not start" >&2; exit 1; }
pids+=("$xvfb_pid")
export DISPLAY=$display
if [ "${KELVO_COMPOSITOR:-1}" != 0 ]; then
  xcompmgr -n >/dev/null 2>&1 &
  pids+=($!)
fi
# A picture under the windows, so the panel's transparent parts show what they cover.
convert -size "$screen" gradient:'#7d97b8-#e9cfa6' "$scratch/wallpaper.png"
display -geometry "$screen+0+0" -borderwidth 0 "$scratch/wallpaper.png" >/dev/null 2>&1 &
pids+=($!)
"$root/tools/x11_window.py" wait-mapped "wallpaper" 15 >/dev/null || true

"$kelvo" >"$scratch/kelvo.log" 2>&1 &
pids+=($!)
"$root/tools/x11_window.py" wait-mapped "Kelvo notch companion" 15 >/dev/null \
  || { echo "The panel never appeared:" >&2; cat "$scratch/kelvo.log" >&2; exit 1; }
if [ "${KELVO_COMPOSITOR:-1}" = 0 ]; then
  sleep 0.15
  import -window root "${out%.png}-sliding.png"
fi
sleep 2 # the slide-in takes 0.48 s; let the companion settle
import -window root "$out"
echo "Saved $out"
