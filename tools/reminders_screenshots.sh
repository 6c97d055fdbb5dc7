#!/usr/bin/env bash
# Builds the screenshot program and writes PNG screenshots of the Reminders page,
# of the reminder editor and of the page with a long list at 1280 × 860 into the
# given folder (default build/screenshots). Runs headless; set KELVO_RESOURCE_DIR to try other artwork.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
out=${1:-build/screenshots}
cmake -S . -B build -G Ninja >/dev/null
cmake --build build --target kelvo_reminders_screenshots
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -m 700 "$scratch/runtime"
XDG_RUNTIME_DIR="$scratch/runtime" XDG_DATA_HOME="$scratch/data" XDG_CONFIG_HOME="$scratch/config" \
  QT_QPA_PLATFORM=offscreen build/src/kelvo_reminders_screenshots "$out"
