#!/usr/bin/env bash
# Measures what Kelvo costs while it runs all day with its window closed and no visit:
# CPU time (utime + stime) and PSS from /proc, sampled over a span (default 300 s)
# under Xvfb, plus the time from launch to the first window being mapped.
# Usage: tools/measure_cost.sh [seconds] [path to kelvo]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
span=${1:-300}
kelvo=${2:-$root/build/src/kelvo}
[ -x "$kelvo" ] || { echo "Build first: $kelvo is missing" >&2; exit 1; }
command -v Xvfb >/dev/null || { echo "Xvfb is missing: run tools/setup.sh" >&2; exit 1; }

scratch=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT
mkdir -m 700 "$scratch/runtime"
export XDG_RUNTIME_DIR="$scratch/runtime" XDG_DATA_HOME="$scratch/data"
export XDG_CONFIG_HOME="$scratch/config" XDG_CACHE_HOME="$scratch/cache"
export QT_QPA_PLATFORM=xcb TZ=UTC LANG=C.UTF-8

display=:$(( 90 + RANDOM % 500 ))
Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
export DISPLAY=$display
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done 2>/dev/null || sleep 1

# A finished onboarding and nothing due for the whole span, so no visit appears.
mkdir -p "$XDG_DATA_HOME/Quorvel"
if [ -n "${KELVO_STATE:-}" ]; then cp "$KELVO_STATE" "$XDG_DATA_HOME/Quorvel/state.json"; fi

ticks=$(getconf CLK_TCK)
# The first window: from the launch until the main window is mapped and viewable.
"$root/tools/x11_window.py" wait-mapped "Your everyday companion" 20 >"$scratch/first" &
watcher=$!
sleep 0.2
launched=$(date +%s.%N)
"$kelvo" >"$scratch/out" 2>"$scratch/err" &
pid=$!
pids+=($pid)
wait "$watcher" || { echo "The main window never appeared:" >&2; cat "$scratch/err" >&2; exit 1; }
read -r mapped window <"$scratch/first"
first=$(awk -v a="$launched" -v b="$mapped" 'BEGIN { printf "%.3f", b - a }')
sleep 2
# Close the main window as a user would; Kelvo keeps running.
"$root/tools/x11_window.py" close "$window"
sleep 3

cpu() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
pss() { awk '/^Pss:/ {print $2}' "/proc/$pid/smaps_rollup"; }
c0=$(cpu); p0=$(pss)
echo "Sampling for $span s (pid $pid)…"
maxpss=$p0
for _ in $(seq "$span"); do
  sleep 1
  kill -0 "$pid" 2>/dev/null || { echo "Kelvo ended early:" >&2; cat "$scratch/err" >&2; exit 1; }
  p=$(pss); [ "$p" -gt "$maxpss" ] && maxpss=$p
done
c1=$(cpu); p1=$(pss)
awk -v c0="$c0" -v c1="$c1" -v t="$ticks" -v span="$span" -v p1="$p1" -v pm="$maxpss" -v first="$first" 'BEGIN {
  cpus = (c1 - c0) / t
  printf "CPU: %.2f s over %d s = %.2f CPU-s per hour\n", cpus, span, cpus * 3600 / span
  printf "PSS: %.1f MiB at the end, %.1f MiB at most\n", p1 / 1024, pm / 1024
  printf "First window: %.3f s after launch\n", first
}'
