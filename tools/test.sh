#!/usr/bin/env bash
# Installs what is missing, builds Kelvo and runs every test: once as a normal build
# (warnings are errors), once with AddressSanitizer and UndefinedBehaviorSanitizer; the
# tests that need a real X server (label x11) run under one Xvfb per build. Last, the
# formatting check.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

tools/setup.sh

jobs=$(nproc)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -m 700 "$scratch/runtime"
export XDG_RUNTIME_DIR="$scratch/runtime"
export XDG_DATA_HOME="$scratch/data"
export XDG_CONFIG_HOME="$scratch/config"
export XDG_CACHE_HOME="$scratch/cache"
export QT_QPA_PLATFORM=offscreen
export LSAN_OPTIONS="suppressions=$root/tests/support/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

# The X11 stage: one Xvfb for all tests labelled x11, gone when the stage ends.
run_x11() {
  local dir=$1 display=:$(( 100 + RANDOM % 400 ))
  Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
  local xvfb=$!
  for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.1; done
  local status=0
  DISPLAY=$display QT_QPA_PLATFORM=xcb ctest --test-dir "$dir" -L x11 --output-on-failure \
    --timeout 300 || status=$?
  kill "$xvfb"; wait "$xvfb" 2>/dev/null || true
  return $status
}

run_suite() {
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja "$@"
  cmake --build "$dir" -j "$jobs"
  ctest --test-dir "$dir" -j "$jobs" -LE x11 --output-on-failure --timeout 300
  run_x11 "$dir"
}

echo "== Build and test"
run_suite build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELVO_WERROR=ON
echo "== Build and test with AddressSanitizer and UndefinedBehaviorSanitizer"
run_suite build-asan -DCMAKE_BUILD_TYPE=Debug -DKELVO_SANITIZE=ON -DKELVO_BENCH=OFF
echo "== Fuzz every reader of outside bytes"
tools/fuzz.sh 30
echo "== Formatting"
tools/format.sh --check
