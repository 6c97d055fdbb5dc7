#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Measures the CPU time Kelvo spends per second with the window open on Today, open on
# Insights (30 days) and hidden, over a heavy document, with the store's real tick.
# Usage: tools/insights_cost.sh [seconds per phase, default 30]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
cmake -S . -B build -G Ninja -DKELVO_TOOLS=ON >/dev/null
cmake --build build --target kelvo_insights_cost
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -m 700 "$scratch/runtime"
XDG_RUNTIME_DIR="$scratch/runtime" XDG_DATA_HOME="$scratch/data" XDG_CONFIG_HOME="$scratch/config" \
  TZ=Europe/Berlin QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} build/src/kelvo_insights_cost "${1:-30}"
