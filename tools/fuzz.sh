#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the libFuzzer targets with clang (AddressSanitizer + UndefinedBehaviorSanitizer)
# and runs each for a fixed time over its committed seeds, as many side by side as there
# are cores.
#   tools/fuzz.sh            30 s per target
#   tools/fuzz.sh 3600       an hour per target, for whoever has the time
#   tools/fuzz.sh --seeds    rewrites the state-document seeds from the real encoder
# KELVO_FUZZ_BUILD names the build folder; one configured with -DKELVO_FUZZ=ON is used as
# it is (the test command hands over its sanitizer build), any other is configured here.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

seconds=30
if [ "${1:-}" != "" ] && [ "$1" != "--seeds" ]; then seconds=$1; fi
build=${KELVO_FUZZ_BUILD:-build-fuzz}
jobs=$(nproc)

if ! grep -qs '^KELVO_FUZZ:BOOL=ON' "$build/CMakeCache.txt"; then
  CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DKELVO_FUZZ=ON -DKELVO_TESTS=OFF -DKELVO_BENCH=OFF -DKELVO_TOOLS=OFF >/dev/null
fi

if [ "${1:-}" = "--seeds" ]; then
  cmake --build "$build" -j "$jobs" --target fuzz_make_seeds
  ASAN_OPTIONS=detect_leaks=0 "$build/fuzz/fuzz_make_seeds" fuzz/state_document/seeds
  exit 0
fi

# Every folder under fuzz/ with seeds names a target "<folder>_fuzz".
targets=()
for dir in fuzz/*/; do
  name=$(basename "$dir")
  [ -d "$dir/seeds" ] && targets+=("$name")
done
cmake --build "$build" -j "$jobs" --target "${targets[@]/%/_fuzz}"

export ASAN_OPTIONS="detect_leaks=1:allocator_may_return_null=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export QT_QPA_PLATFORM=offscreen
# One target's run; its result is the exit code, its report on standard output.
fuzz_one() {
  local name=$1 scratch dict=()
  scratch=$(mktemp -d)
  [ -f "fuzz/$name/$name.dict" ] && dict=("-dict=$root/fuzz/$name/$name.dict")
  if ! (cd "$scratch" && "$root/$build/fuzz/${name}_fuzz" "$scratch" "$root/fuzz/$name/seeds" \
        "${dict[@]}" -max_total_time="$seconds" -rss_limit_mb=2048 \
        -timeout=5 -report_slow_units=1 -print_final_stats=1 2>"$scratch/log"); then
    tail -n 60 "$scratch/log"
    echo "fuzz $name: FAILED (the input is in $scratch)"
    return 1
  fi
  echo "fuzz $name for ${seconds}s: $(grep -E "^stat::number_of_executed_units|^Done" \
    "$scratch/log" | tr '\n' ' ')"
  rm -rf "$scratch"
}

failed=0
running=0
pids=()
logs=$(mktemp -d)
for name in "${targets[@]}"; do
  if [ "$running" -ge "$jobs" ]; then
    wait -n || failed=1
    running=$((running - 1))
  fi
  fuzz_one "$name" >"$logs/$name" 2>&1 &
  running=$((running + 1))
done
while [ "$running" -gt 0 ]; do
  wait -n || failed=1
  running=$((running - 1))
done
for name in "${targets[@]}"; do cat "$logs/$name"; done
rm -rf "$logs"
exit $failed
