#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (AddressSanitizer + UndefinedBehaviorSanitizer)
# and runs each for a fixed time over its committed seeds.
#   tools/fuzz.sh            30 s per target (the test command runs this)
#   tools/fuzz.sh 3600       an hour per target, for whoever has the time
#   tools/fuzz.sh --seeds    rewrites the state-document seeds from the real encoder
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

seconds=30
if [ "${1:-}" != "" ] && [ "$1" != "--seeds" ]; then seconds=$1; fi
build=${KELVO_FUZZ_BUILD:-build-fuzz}
jobs=$(nproc)

CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKELVO_FUZZ=ON >/dev/null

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
failed=0
for name in "${targets[@]}"; do
  scratch=$(mktemp -d)
  dict=()
  [ -f "fuzz/$name/$name.dict" ] && dict=("-dict=fuzz/$name/$name.dict")
  echo "== fuzz $name for ${seconds}s"
  if ! (cd "$scratch" && "$root/$build/fuzz/${name}_fuzz" "$scratch" "$root/fuzz/$name/seeds" \
        "${dict[@]/#-dict=/-dict=$root/}" -max_total_time="$seconds" -rss_limit_mb=2048 \
        -timeout=5 -report_slow_units=1 -print_final_stats=1 2>"$scratch/log"); then
    tail -n 60 "$scratch/log"
    echo "fuzz $name: FAILED (the input is in $scratch)"
    failed=1
    continue
  fi
  grep -E "^stat::number_of_executed_units|^Done" "$scratch/log" | tr '\n' ' '; echo
  rm -rf "$scratch"
done
exit $failed
