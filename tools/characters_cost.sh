#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds and runs the Character page's cost measurement: CPU seconds per hour with the
# page open (its animated cards) against one animated companion at the notch.
# Usage: tools/characters_cost.sh [seconds per phase, default 60]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
cmake -S . -B build -G Ninja -DKELVO_TOOLS=ON >/dev/null
cmake --build build --target kelvo_characters_cost
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -m 700 "$scratch/runtime"
XDG_RUNTIME_DIR="$scratch/runtime" XDG_DATA_HOME="$scratch/data" XDG_CONFIG_HOME="$scratch/config" \
  TZ=Europe/Berlin QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} build/src/kelvo_characters_cost "${1:-60}"
