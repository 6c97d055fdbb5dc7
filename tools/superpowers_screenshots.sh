#!/usr/bin/env bash
# Builds the screenshot program and writes PNG screenshots of the superpowers section
# (in a test window: no page embeds it) and of rendered rig poses into the given folder
# (default build/screenshots). The rig is drawn with OpenGL, so this runs under a private
# Xvfb (Mesa's software renderer) with the headless platform.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
out=${1:-build/screenshots}
cmake -S . -B build -G Ninja >/dev/null
cmake --build build --target kelvo_superpowers_screenshots
scratch=$(mktemp -d)
mkdir -m 700 "$scratch/runtime"
exec 3> "$scratch/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$scratch"' EXIT
for _ in $(seq 50); do [ -s "$scratch/display" ] && break; sleep 0.1; done
display=":$(cat "$scratch/display")"
DISPLAY="$display" XDG_RUNTIME_DIR="$scratch/runtime" XDG_DATA_HOME="$scratch/data" \
  XDG_CONFIG_HOME="$scratch/config" QT_QPA_PLATFORM=offscreen \
  build/src/kelvo_superpowers_screenshots "$out"
