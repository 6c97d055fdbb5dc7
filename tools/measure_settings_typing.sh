#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Measures a burst of keystrokes in the Settings page's name field over a large
# document: every keystroke writes and saves the whole document. Usage:
# tools/measure_settings_typing.sh [keystrokes]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
cmake -S . -B build -G Ninja -DKELVO_TOOLS=ON >/dev/null
cmake --build build --target kelvo_settings_typing
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -m 700 "$scratch/runtime"
XDG_RUNTIME_DIR="$scratch/runtime" XDG_DATA_HOME="$scratch/data" XDG_CONFIG_HOME="$scratch/config" \
  QT_QPA_PLATFORM=offscreen build/src/kelvo_settings_typing "${1:-40}"
