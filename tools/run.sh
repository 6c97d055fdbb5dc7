#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing (asking for root through sudo only then), builds Kelvo in
# build/ and starts it, as the user who runs this: never with sudo.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

. tools/as_user.sh
tools/setup.sh

# An earlier `sudo tools/run.sh` left build/ to root.
for f in build build/CMakeCache.txt; do
  if [ -e "$f" ] && [ ! -w "$f" ]; then
    echo "tools/run.sh: $root/$f belongs to $(stat -c %U "$f"), so it cannot be built here." >&2
    echo "Remove it once (sudo rm -rf '$root/build') and run tools/run.sh again, without sudo." >&2
    exit 1
  fi
done

# The test command builds in folders of its own; these settings keep build/ as it was
# between two runs, so only what changed is compiled again. The benchmarks and the
# screenshot and measurement programs are only declared (the scripts in tools/ build one
# by name); this builds the program alone. A build/ configured so already is not
# configured again: the build itself runs cmake when a CMakeLists.txt changed.
settings=(CMAKE_BUILD_TYPE:STRING=RelWithDebInfo KELVO_UNITY:BOOL=OFF KELVO_WERROR:BOOL=OFF
  KELVO_BENCH:BOOL=ON KELVO_TOOLS:BOOL=ON)
configured=false
if [ -f build/build.ninja ] && [ -f build/CMakeCache.txt ]; then
  configured=true
  for setting in "${settings[@]}"; do
    grep -qxF -- "$setting" build/CMakeCache.txt || configured=false
  done
fi
if ! $configured; then
  cmake -S . -B build -G Ninja "${settings[@]/#/-D}"
fi
cmake --build build -j "$(nproc)" --target kelvo
# Wayland does not let a client place its own windows; XWayland does.
if [ -n "${WAYLAND_DISPLAY:-}" ] && [ -n "${DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  export QT_QPA_PLATFORM=xcb
fi
exec build/src/kelvo "$@"
