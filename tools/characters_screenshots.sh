#!/usr/bin/env bash
# Builds the screenshot program and writes PNG screenshots of the Character page at
# 1280 × 860 (top, scrolled, bottom, a failed refresh with a long server sentence) and of
# the library picker into the given folder (default build/screenshots). Runs headless.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
out=${1:-build/screenshots}
cmake -S . -B build -G Ninja >/dev/null
cmake --build build --target kelvo_characters_screenshots
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -m 700 "$scratch/runtime"
XDG_RUNTIME_DIR="$scratch/runtime" XDG_DATA_HOME="$scratch/data" XDG_CONFIG_HOME="$scratch/config" \
  TZ=Europe/Berlin QT_QPA_PLATFORM=offscreen build/src/kelvo_characters_screenshots "$out"
