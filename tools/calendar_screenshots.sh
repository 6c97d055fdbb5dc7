#!/usr/bin/env bash
# Builds the screenshot program and writes PNG screenshots of the Calendar page, its
# sheets and the new-event editor at 1280 × 860 into the given folder (default
# build/screenshots), and the page narrow and at 640 × 480. Runs headless.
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
