#!/usr/bin/env bash
# Builds the screenshot program and writes PNG screenshots of the Journal page (with an
# entry in Malayalam and emoji, the date popover, the entry sheet, the list of entries, a
# day holding a 300-character word and one with text a quit left unsaved) at 1280 × 860
# into the given folder (default build/screenshots), and filling a 1366 × 768, a
# 1280 × 720 and a 640 × 480 screen into its subfolders of those names. Runs headless.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
out=${1:-build/screenshots}
cmake -S . -B build -G Ninja >/dev/null
cmake --build build --target kelvo_journal_screenshots
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -m 700 "$scratch/runtime"
XDG_RUNTIME_DIR="$scratch/runtime" XDG_DATA_HOME="$scratch/data" XDG_CONFIG_HOME="$scratch/config" \
  QT_QPA_PLATFORM=offscreen build/src/kelvo_journal_screenshots "$out"
# The smaller screens: the offscreen platform given a screen of each size.
for size in 1366x768 1280x720 640x480; do
  printf '{ "screens": [ { "name": "Screen", "x": 0, "y": 0, "width": %s, "height": %s, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1 } ] }\n' \
    "${size%x*}" "${size#*x}" >"$scratch/screen.json"
  XDG_RUNTIME_DIR="$scratch/runtime" XDG_DATA_HOME="$scratch/data" XDG_CONFIG_HOME="$scratch/config" \
    QT_QPA_PLATFORM="offscreen:configfile=$scratch/screen.json" \
    build/src/kelvo_journal_screenshots "$out/$size" "$size"
done
