#!/usr/bin/env bash
# Measures what Kelvo costs over a span (default 300 s) under Xvfb: its CPU time (the
# scheduler's run time of every thread), context switches per second (voluntary + involuntary, all threads), PSS, the X
# server's CPU time, and the time from launch to the first window being mapped.
#
# Usage: tools/measure_cost.sh [options] [seconds] [path to kelvo]
#   --mode closed    the window closed, no visit (the default)
#   --mode open      the window open on --page, nothing changing
#   --mode visit     a visit on screen (a reminder due at launch), the window closed
#   --page NAME      the sidebar page for --mode open: Today (default), Reminders,
#                    Character, Calendar, Journal, Insights, Settings
#   --document big   a generated document with 1,000 reminders and 50,000 visits;
#                    "small" (the default) has the built-in reminders and no history;
#                    any other value is the path of a state document to copy
#   --shot FILE      saves a picture of the screen as sampling starts (ImageMagick)
#   --perf FILE      records Kelvo's call graphs over the span into FILE (perf record)
# KELVO_STATE=FILE still selects a document to copy, as --document FILE does.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
mode=closed page=Today document=${KELVO_STATE:-small} span=300 kelvo=$root/build/src/kelvo shot= perfdata=
positional=()
while [ $# -gt 0 ]; do
  case $1 in
    --mode) mode=$2; shift 2 ;;
    --page) page=$2; shift 2 ;;
    --document) document=$2; shift 2 ;;
    --shot) shot=$2; shift 2 ;;
    --perf) perfdata=$2; shift 2 ;;
    -h|--help) sed -n '2,17p' "$0"; exit 0 ;;
    *) positional+=("$1"); shift ;;
  esac
done
[ ${#positional[@]} -gt 0 ] && span=${positional[0]}
[ ${#positional[@]} -gt 1 ] && kelvo=${positional[1]}
case $mode in closed|open|visit) ;; *) echo "Unknown mode: $mode" >&2; exit 2 ;; esac
pages=(Today Reminders Character Calendar Journal Insights Settings)
pageIndex=-1
for i in "${!pages[@]}"; do [ "${pages[$i]}" = "$page" ] && pageIndex=$i; done
[ "$pageIndex" -ge 0 ] || { echo "Unknown page: $page" >&2; exit 2; }
[ -x "$kelvo" ] || { echo "Build first: $kelvo is missing" >&2; exit 1; }
generator=$(dirname "$kelvo")/kelvo_generate_document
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
xserver=$!
pids+=($xserver)
export DISPLAY=$display
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done 2>/dev/null || sleep 1

# A finished onboarding and nothing due for the whole span, so no visit appears unless
# the mode asks for one.
mkdir -p "$XDG_DATA_HOME/Quorvel"
state=$XDG_DATA_HOME/Quorvel/state.json
generate() {
  [ -x "$generator" ] || { echo "Build kelvo_generate_document first" >&2; exit 1; }
  "$generator" "$state" "$@" >/dev/null
}
due=()
[ "$mode" = visit ] && due=(--due-now)
case $document in
  small) generate "${due[@]}" ;;
  big) generate --reminders 1000 --visits 50000 "${due[@]}" ;;
  *) cp "$document" "$state" ;;
esac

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
if [ "$mode" = open ]; then
  # The sidebar's rows: 49 px high, 10 apart, below a header of about 120 px.
  "$root/tools/x11_window.py" click "$window" 100 $(( 145 + 59 * pageIndex ))
else
  # Close the main window as a user would; Kelvo keeps running.
  "$root/tools/x11_window.py" close "$window"
fi
sleep 10
kill -0 "$pid" 2>/dev/null || { echo "Kelvo ended early:" >&2; cat "$scratch/err" >&2; exit 1; }
[ -n "$shot" ] && import -window root "$shot"

# CPU time from the scheduler's own account, in nanoseconds per thread: the tick-based
# utime and stime count in hundredths of a second, too coarse for an idle minute.
cputhreads() {
  for stat in /proc/"$1"/task/*/schedstat; do
    awk -v t="${stat%/schedstat}" '{print t, $1}' "$stat" 2>/dev/null
  done
}
pss() { awk '/^Pss:/ {print $2}' "/proc/$pid/smaps_rollup"; }
# Per thread, so that a thread ending during the span (Qt's pool parks and ends its
# workers) takes its switches with it from both ends.
switches() {
  for status in /proc/"$pid"/task/*/status; do
    awk -v t="${status%/status}" '/^(non)?voluntary_ctxt_switches:/ {n += $2} END {print t, n}' \
      "$status" 2>/dev/null
  done
}
t0=$(date +%s.%N); cputhreads "$pid" >"$scratch/c0"; cputhreads "$xserver" >"$scratch/x0"
switches >"$scratch/s0"; p0=$(pss)
threads=$(ls /proc/"$pid"/task | wc -l)
label=$mode
[ "$mode" = open ] && label="open on $page"
echo "Mode $label, document $document, sampling for $span s (pid $pid, $threads threads), load $(cut -d' ' -f1-3 /proc/loadavg)…"
maxpss=$p0
if [ -n "$perfdata" ]; then
  perf record -q -g -F 20000 -p "$pid" -o "$perfdata" -- sleep "$span" >/dev/null 2>&1 &
  pids+=($!)
fi
for _ in $(seq "$span"); do
  sleep 1
  kill -0 "$pid" 2>/dev/null || { echo "Kelvo ended early:" >&2; cat "$scratch/err" >&2; exit 1; }
  p=$(pss); [ "$p" -gt "$maxpss" ] && maxpss=$p
done
t1=$(date +%s.%N); cputhreads "$pid" >"$scratch/c1"; cputhreads "$xserver" >"$scratch/x1"
switches >"$scratch/s1"; p1=$(pss)
# The loop's own reads stretch the span a little: rates use the time that really passed.
span=$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.1f", b - a }')
# Threads alive at both ends; a thread started during the span counts from zero.
delta() {
  awk 'NR == FNR {a[$1] = $2; next} {n += $2 - ($1 in a ? a[$1] : 0)} END {printf "%.0f", n + 0}' "$1" "$2"
}
s1=$(delta "$scratch/s0" "$scratch/s1")
s0=0
c0=0 c1=$(delta "$scratch/c0" "$scratch/c1") x0=0 x1=$(delta "$scratch/x0" "$scratch/x1")
awk -v c0="$c0" -v c1="$c1" -v x0="$x0" -v x1="$x1" -v s0="$s0" -v s1="$s1" -v t=1e9 \
  -v span="$span" -v p1="$p1" -v pm="$maxpss" -v first="$first" -v load="$(cut -d' ' -f1-3 /proc/loadavg)" 'BEGIN {
  cpus = (c1 - c0) / t
  xs = (x1 - x0) / t
  printf "CPU: %.3f s over %.1f s = %.2f CPU-s per hour (%.2f %% of a core)\n", cpus, span, cpus * 3600 / span, cpus * 100 / span
  printf "Context switches: %.1f per second\n", (s1 - s0) / span
  printf "X server: %.2f CPU-s per hour (%.2f %% of a core)\n", xs * 3600 / span, xs * 100 / span
  printf "PSS: %.1f MiB at the end, %.1f MiB at most\n", p1 / 1024, pm / 1024
  printf "First window: %.3f s after launch\n", first
  printf "Load average at the end: %s\n", load
}'
