#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Composes one PNG of every reaction sheet, face sheet and illustration in
# resources/art, for reviewing the character at a glance.
#   tools/contact_sheet.sh [OUT.png]     (default: build-artgen/contact-sheet.png)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KELVO_ARTGEN_BUILD:-$root/build-artgen}
out=${1:-$build/contact-sheet.png}
cmake -S "$root/tools/artgen" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" >/dev/null
mkdir -p "$(dirname "$out")"
"$build/kelvo_artgen" contact "$root/resources/art" "$out"
echo "$out"
