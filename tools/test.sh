#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds Kelvo and runs every test: once as a normal build
# with gcc (warnings are errors) in build-test/, once as a clang build with
# AddressSanitizer, UndefinedBehaviorSanitizer and libFuzzer's instrumentation in
# build-asan/, which also serves the fuzz targets; the tests that need a real X server
# (label x11) run under one Xvfb per build. Both folders are the test command's own, so
# build/ (tools/run.sh's and the developer's) keeps its settings and its objects. Run as
# the user: root is asked for (through sudo) only to install missing packages. The
# formatting check comes first (after the install check that brings clang-format), as it
# fails fast; the first build is also installed, packaged and run against the session
# bus; last, the fuzzing. Each stage prints its wall and CPU time, and a table of them
# closes the run.
#   KELVO_TEST_JOBS=N   parallel jobs (default: the cores this process may use)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
. tools/as_user.sh
. tools/xvfb.sh

jobs=${KELVO_TEST_JOBS:-$(nproc)}
scratch=$(mktemp -d)
summary=()
started=$(date +%s.%N)

# The children's CPU seconds so far (user + system), from the shell's own accounting:
# `times` runs in this shell, since a subshell starts its count anew.
cpu_seconds() {
  times >"$scratch/times"
  cpu=$(awk 'NR == 2 {
    n = split($0, t, " "); s = 0
    for (i = 1; i <= n; i++) { split(t[i], p, "m"); s += p[1] * 60 + p[2] }
    printf "%.1f", s }' "$scratch/times")
}

# stage NAME COMMAND...: runs the command and notes its wall and CPU time.
stage() {
  local name=$1; shift
  echo "== $name"
  local wall0 cpu0 status=0
  wall0=$(date +%s.%N); cpu_seconds; cpu0=$cpu
  "$@" || status=$?
  local line
  cpu_seconds
  line=$(awk -v n="$name" -v w0="$wall0" -v w1="$(date +%s.%N)" -v c0="$cpu0" \
    -v c1="$cpu" -v s="$status" \
    'BEGIN { printf "%-44s %8.0f s wall %8.0f s CPU%s", n, w1 - w0, c1 - c0, (s ? "  FAILED" : "") }')
  echo "== $line"
  summary+=("$line")
  return $status
}

report() {
  local status=$?
  echo
  echo "== Stages ($jobs jobs)"
  printf '   %s\n' "${summary[@]}"
  cpu_seconds
  awk -v w0="$started" -v w1="$(date +%s.%N)" -v c="$cpu" \
    'BEGIN { printf "   %-44s %8.0f s wall %8.0f s CPU\n", "total", w1 - w0, c }'
  rm -rf "$scratch"
  exit $status
}
trap report EXIT

stage "install check" tools/setup.sh
stage "formatting" tools/format.sh --check
stage "licence lines" tools/check_spdx.py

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
  local dir=$1 display xvfb_pid
  start_xvfb 1920x1080 || { echo "Xvfb did not start" >&2; return 1; }
  local xvfb=$xvfb_pid status=0
  DISPLAY=$display QT_QPA_PLATFORM=xcb ctest --test-dir "$dir" -L x11 --output-on-failure \
    --timeout 300 || status=$?
  kill "$xvfb"; wait "$xvfb" 2>/dev/null || true
  return $status
}

# suite NAME DIR CMAKE-ARGS...: configure, build, the tests without and with X.
suite() {
  local name=$1 dir=$2; shift 2
  # A folder configured by another compiler cannot be reconfigured in place.
  if [ -f "$dir/CMakeCache.txt" ] && ! grep -q "^CMAKE_CXX_COMPILER:[A-Z]*=.*${CXX:-c++}\$" \
    "$dir/CMakeCache.txt"; then
    rm -rf "$dir"
  fi
  stage "$name: configure" cmake -S . -B "$dir" -G Ninja -DKELVO_UNITY=ON "$@"
  stage "$name: build" cmake --build "$dir" -j "$jobs"
  # Many tests mostly wait (a child killed mid-save, a clip played in real time): twice as
  # many at once as there are cores keeps the cores busy.
  stage "$name: tests" ctest --test-dir "$dir" -j $((jobs * 2)) -LE x11 --output-on-failure \
    --timeout 300
  stage "$name: X11 tests" run_x11 "$dir"
}

# The tests whose cost is repetition run fewer rounds under the sanitizers than in the
# plain build (tests/support/sanitizer_scale.h): each named here with both counts and why.
scaled_tests() {
  echo "Fewer rounds under ASan+UBSan (a round costs 10-20 times as much there), every"
  echo "round in the gcc build:"
  python3 - "$root" <<'PY'
import os, re, sys
use = re.compile(r'constexpr\s+int\s+(\w+)\s*=\s*SanitizerScale::rounds\(\s*(\d+)\s*,\s*(\d+)\s*,'
                 r'\s*((?:"[^"]*"\s*)+)\)')
root = sys.argv[1]
for folder, _, files in sorted(os.walk(os.path.join(root, "tests"))):
    for name in sorted(files):
        path = os.path.join(folder, name)
        if not name.endswith((".cpp", ".h")) or name == "sanitizer_scale.h":
            continue
        with open(path, encoding="utf-8") as f:
            for m in use.finditer(f.read()):
                why = "".join(re.findall(r'"([^"]*)"', m.group(4)))
                print(f"  {os.path.relpath(path, root)}: {m.group(1)} {m.group(2)} -> {m.group(3)}: {why}")
PY
}

# No debug information in the -Werror build (nothing reads it); line tables only in
# the sanitizer build, for its reports. The benchmarks and the screenshot and measurement
# programs are built here only, so they cannot rot. The tests' own files are compiled
# without optimisation in both builds (the code they test keeps its level): optimising
# GoogleTest's macros took a large part of each build, for assertions that run once.
suite "gcc -Werror" build-test -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
  -DKELVO_WERROR=ON -DKELVO_BENCH=ON -DKELVO_TOOLS=ON -DKELVO_TEST_OPTIMIZE=-O0
stage "install, menu entry, metainfo, package" tools/check_install.sh build-test
stage "session bus: none, lost, calendar folder" tools/check_session_bus.sh build-test
scaled_tests
CC=clang CXX=clang++ suite "clang ASan+UBSan" build-asan -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS_DEBUG="-O1 -gline-tables-only" -DKELVO_FUZZ=ON -DKELVO_BENCH=OFF \
  -DKELVO_TOOLS=OFF -DKELVO_TEST_OPTIMIZE=-O0
stage "fuzz every reader of outside bytes" env KELVO_FUZZ_BUILD=build-asan tools/fuzz.sh 30
