#!/usr/bin/env bash
# Builds the screenshot program and writes PNG screenshots of the Calendar page, its
# sheets and the new-event editor at 1280 × 860 into the given folder (default
# build/screenshots), and the page narrow and at 640 × 480; then all of them filling a
# 1366 × 768, a 1280 × 720 and a 640 × 480 screen, into its subfolders of those names.
# Runs headless.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
out=${1:-build/screenshots}
cmake -S . -B build -G Ninja >/dev/null
cmake --build build --target kelvo_calendar_screenshots
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -m 700 "$scratch/runtime"
XDG_RUNTIME_DIR="$scratch/runtime" XDG_DATA_HOME="$scratch/data" XDG_CONFIG_HOME="$scratch/config" \
  QT_QPA_PLATFORM=offscreen build/src/kelvo_calendar_screenshots "$out"
# The page and its sheets filling a smaller screen: the offscreen platform given a
# screen of each size.
for size in 1366x768 1280x720 640x480; do
  printf '{ "screens": [ { "name": "Screen", "x": 0, "y": 0, "width": %s, "height": %s, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1 } ] }\n' \
    "${size%x*}" "${size#*x}" >"$scratch/screen.json"
  XDG_RUNTIME_DIR="$scratch/runtime" XDG_DATA_HOME="$scratch/data" XDG_CONFIG_HOME="$scratch/config" \
    QT_QPA_PLATFORM="offscreen:configfile=$scratch/screen.json" \
    build/src/kelvo_calendar_screenshots "$out/$size" "$size"
done
