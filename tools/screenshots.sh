#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# tools/screenshots.sh PAGE [SIZES] [FOLDER]
# Builds PAGE's screenshot program (tools/PAGE_screenshots.cpp) and writes its PNG
# pictures at 1280 × 860 into FOLDER (default build/screenshots), then again filling each
# screen of SIZES ("1366x768,640x480"; "none" for none) into FOLDER's subfolder of that
# name. PAGE is one of:
#   mainwindow   onboarding, Today, Focus, every page with long texts and emoji, whole,
#                the reminder, priorities and delete sheets, and every page over a year
#                of use (its today.png is
#                resources/screenshots/today.png, the AppStream screenshot)
#   reminders    the Reminders page and the reminder editor, with 300-character titles
#   journal      the Journal page, its date popover and entry sheet
#   calendar     the Calendar page, its day, new-event and manage sheets, narrow and small
#   settings     the Settings page top to bottom, with long texts, and at 640 × 480
#   insights     the Insights page (empty, 30 and 7 lived-in days, a year of visits) and
#                the details sheet
#   characters   the Character page (top, scrolled, a failed refresh) and the picker
#   companion    the notch panel: a water reminder, a running focus session
#   superpowers  the superpowers section (a test window) and rig poses; under a private
#                Xvfb, as the rig is drawn with OpenGL
# SIZES defaults to 1366x768,1280x720,640x480 for mainwindow, journal and calendar,
# 640x480 for reminders, insights and characters, none for the others. Runs headless; set KELVO_RESOURCE_DIR to try other artwork, and
# KELVO_BUILD to use another build folder than build/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
page=${1:?usage: tools/screenshots.sh PAGE [SIZES] [FOLDER]}
[ -f "tools/${page}_screenshots.cpp" ] || { echo "no screenshot program for \"$page\"" >&2; exit 2; }
case $page in
  mainwindow | journal | calendar) sizes=${2:-1366x768,1280x720,640x480} ;;
  reminders | insights | characters) sizes=${2:-640x480} ;;
  *) sizes=${2:-none} ;;
esac
[ "$sizes" = none ] && sizes=
build=${KELVO_BUILD:-build}
out=${3:-$build/screenshots}
program=$build/src/kelvo_${page}_screenshots
cmake -S . -B "$build" -G Ninja -DKELVO_TOOLS=ON >/dev/null
cmake --build "$build" --target "kelvo_${page}_screenshots"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -m 700 "$scratch/runtime"
export XDG_RUNTIME_DIR="$scratch/runtime" XDG_DATA_HOME="$scratch/data" \
  XDG_CONFIG_HOME="$scratch/config" XDG_CACHE_HOME="$scratch/cache"
# Insights and Character show days and hours: one zone for every run.
case $page in insights | characters) export TZ=Europe/Berlin ;; esac
if [ "$page" = superpowers ]; then
  . tools/xvfb.sh
  start_xvfb 1280x1024 || { echo "Xvfb did not start" >&2; exit 1; }
  xvfb=$xvfb_pid
  trap 'kill $xvfb 2>/dev/null; rm -rf "$scratch"' EXIT
  export DISPLAY=$display
fi
QT_QPA_PLATFORM=offscreen "$program" "$out"
# A smaller screen: the offscreen platform given a screen of that size.
for size in ${sizes//,/ }; do
  printf '{ "screens": [ { "name": "Screen", "x": 0, "y": 0, "width": %s, "height": %s, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1 } ] }\n' \
    "${size%x*}" "${size#*x}" >"$scratch/screen.json"
  QT_QPA_PLATFORM="offscreen:configfile=$scratch/screen.json" "$program" "$out/$size" "$size"
done
