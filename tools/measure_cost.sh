#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Measures what Kelvo costs over a span (default 300 s) under Xvfb, with its own private
# session bus and folders, as a user runs it: a window manager (openbox) and a tray host
# (trayer) on the display, and a year of visits in the document. Its CPU time (the
# scheduler's run time of every thread), its wake-ups (voluntary context switches of all
# threads) and context switches per second, PSS, the X server's CPU time, and the time from
# launch to the first window being mapped.
#
# Usage: tools/measure_cost.sh [options] [seconds] [path to kelvo]
#   --mode closed    the window closed, no visit (the default)
#   --mode open      the window open on --page, nothing changing
#   --mode visit     a visit on screen (a reminder due at launch), the window closed
#   --mode answered  that visit answered by a click on its "Okay, Kelvo", the pointer left
#                    where the button was, the window closed
#   --page NAME      the sidebar page for --mode open: Today (default), Reminders,
#                    Character, Calendar, Journal, Insights, Settings
#   --document year  (the default) 20 reminders and a year of visits (21,900), as
#                    tools/measure_memory.sh's; "big" has 1,000 reminders and 50,000
#                    visits, "small" the built-in reminders and no history; any other
#                    value is the path of a state document to copy
#   --bare           no window manager and no tray host: Kelvo without a tray icon
#   --calendar WHEN  a calendar folder connected, holding one event: "week" (three days
#                    after the launch) or "far" (75 days after); none by default
#   --app NAME       measures another program instead of Kelvo, idle: empty-qt (the
#                    toolkit's floor: bench/empty_qt_tray, a tray icon and a one-second
#                    timer, built with the benchmarks), rsibreak or workrave
#   --settle N       seconds between the launch and the span (default 12)
#   --display :N     runs on this X server instead of one of its own
#   --shot FILE      saves a picture of the screen as sampling starts (ImageMagick)
#   --perf FILE      records the program's call graphs over the span into FILE (perf record)
#   --callgrind FILE runs the program under callgrind and counts its instructions over the
#                    span into FILE: per-second counts that the machine's load does not move
#                    (valgrind)
#   --side-by-side   measures every figure at once, each in its own run as above: Kelvo
#                    closed, open on Today, open on Character, with a visit, after a visit
#                    answered, closed with the big document, the empty Qt program and the
#                    peers that are installed; prints the median of the rounds beside the
#                    empty Qt program's figures (CPU time, voluntary wake-ups and, under
#                    callgrind, instructions), with the load they ran at (default: the span
#                    60 s after a 40 s settle, 10 rounds; the runs of a round start 3 s
#                    apart and sample over the same span)
#   --rounds N       with --side-by-side: how many rounds the medians are taken over
#   --instructions   with --side-by-side: every run under callgrind, its instructions per
#                    second beside the empty program's (valgrind); give it --settle 70: Qt
#                    ends the threads of the start-up 30 s after their last task, and
#                    under callgrind a 40 s settle leaves their ends in the span
#   --runs LIST      with --side-by-side: only these runs, comma-separated, of closed,
#                    today, character, visit, answered, big, empty, peers (default: all)
#   --display-shared with --side-by-side: every run of a round on one X server, as on a
#                    desktop, each still with its own session bus and folders
#   --before PATH    with --side-by-side: the same Kelvo figures also for this build; on a
#                    virtual machine compare binaries read the same way (drop the page
#                    cache first, as root: a binary just written by the linker was seen to
#                    cost 20-45 % more per wake-up than one read back from disk)
# KELVO_STATE=FILE still selects a document to copy, as --document FILE does.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/tools/xvfb.sh"
mode=closed page=Today document=${KELVO_STATE:-year} span= kelvo=$root/build/src/kelvo shot=
perfdata= callgrind= app=kelvo calendar= settle= sideBySide=0 before= rounds= shared=0 display=
bare=0 only= instructions=0
positional=()
while [ $# -gt 0 ]; do
  case $1 in
    --mode) mode=$2; shift 2 ;;
    --page) page=$2; shift 2 ;;
    --document) document=$2; shift 2 ;;
    --app) app=$2; shift 2 ;;
    --settle) settle=$2; shift 2 ;;
    --display) display=$2; shift 2 ;;
    --shot) shot=$2; shift 2 ;;
    --perf) perfdata=$2; shift 2 ;;
    --callgrind) callgrind=$2; shift 2 ;;
    --instructions) instructions=1; shift ;;
    --side-by-side) sideBySide=1; shift ;;
    --runs) only=,$2,; shift 2 ;;
    --bare) bare=1; shift ;;
    --rounds) rounds=$2; shift 2 ;;
    --display-shared) shared=1; shift ;;
    --before) before=$2; shift 2 ;;
    --calendar) calendar=$2; shift 2 ;;
    -h|--help) awk 'NR > 2 && !/^#/ { exit } NR > 2' "$0"; exit 0 ;;
    *) positional+=("$1"); shift ;;
  esac
done
[ ${#positional[@]} -gt 0 ] && span=${positional[0]}
[ ${#positional[@]} -gt 1 ] && kelvo=${positional[1]}
case $mode in closed|open|visit|answered) ;; *) echo "Unknown mode: $mode" >&2; exit 2 ;; esac
case $app in kelvo|empty-qt|rsibreak|workrave) ;; *) echo "Unknown app: $app" >&2; exit 2 ;; esac
case $calendar in ''|week|far) ;; *) echo "Unknown calendar: $calendar" >&2; exit 2 ;; esac
pages=(Today Reminders Character Calendar Journal Insights Settings)
pageIndex=-1
for i in "${!pages[@]}"; do [ "${pages[$i]}" = "$page" ] && pageIndex=$i; done
[ "$pageIndex" -ge 0 ] || { echo "Unknown page: $page" >&2; exit 2; }
[ "$app" != kelvo ] && [ "$sideBySide" = 0 ] || [ -x "$kelvo" ] ||
  { echo "Build first: $kelvo is missing" >&2; exit 1; }
command -v Xvfb >/dev/null || { echo "Xvfb is missing: run tools/setup.sh" >&2; exit 1; }
command -v dbus-daemon >/dev/null || { echo "dbus-daemon is missing: run tools/setup.sh" >&2; exit 1; }
loadavg() { cut -d' ' -f1-3 /proc/loadavg; }
# The visit's "Okay, Kelvo" in its panel (636×274 at the top of a 1920×1080 screen, the
# built-in water reminder's visit): x and y in the panel's window.
okayButton="373 170"
# The toolkit's floor, built beside Kelvo by the benchmarks' CMake.
emptyQt=$(dirname "$kelvo")/../bench/empty_qt_tray

# Starts Xvfb on the first free display and waits until it answers; sets xserver and display.
startXvfb() {
  start_xvfb 1920x1080 || { echo "Xvfb did not start" >&2; exit 1; }
  xserver=$xvfb_pid
}
# A user's desktop on $display: a window manager and a tray host along the foot, unless
# --bare; their process ids join `pids`. Kelvo's tray icon docks only once the tray is
# there, so this waits until the tray owns its selection.
startDesktop() {
  [ "$bare" = 1 ] && return 0
  command -v openbox >/dev/null || { echo "openbox is missing: run tools/setup.sh" >&2; exit 1; }
  command -v trayer >/dev/null || { echo "trayer is missing: run tools/setup.sh" >&2; exit 1; }
  DISPLAY=$display openbox >/dev/null 2>&1 &
  pids+=($!)
  DISPLAY=$display trayer --edge bottom --align right --widthtype request --height 24 \
    --SetDockType true --SetPartialStrut true >/dev/null 2>&1 &
  pids+=($!)
  DISPLAY=$display "$root/tools/x11_window.py" wait-tray 20 ||
    { echo "The tray host did not start" >&2; exit 1; }
}

if [ "$sideBySide" = 1 ]; then
  span=${span:-60} settle=${settle:-40} rounds=${rounds:-10} stagger=3
  [ -z "$before" ] || [ -x "$before" ] || { echo "Not a program: $before" >&2; exit 1; }
  results=$(mktemp -d)
  runs=()
  pids=()
  xserver=
  trap 'for p in "${runs[@]}" "${pids[@]}" $xserver; do kill "$p" 2>/dev/null || true; done; wait
    rm -rf "$results"' EXIT
  shareOption=()
  [ "$bare" = 1 ] && shareOption=(--bare)
  if [ -n "$display" ]; then
    shared=1
    shareOption+=(--display "$display")
  elif [ "$shared" = 1 ]; then
    startXvfb
    startDesktop
    shareOption+=(--display "$display")
  fi
  wanted() { [ -z "$only" ] || [[ $only == *",$1,"* ]]; }
  # Each run of the table: its label, then its options.
  table=()
  for build in "$kelvo" ${before:+"$before"}; do
    tag=
    [ -n "$before" ] && { [ "$build" = "$before" ] && tag=" (before)" || tag=" (after)"; }
    wanted closed && table+=("Kelvo, window closed$tag|$span|$build")
    wanted today && table+=("Kelvo, open on Today$tag|--mode|open|--page|Today|$span|$build")
    wanted character &&
      table+=("Kelvo, open on Character$tag|--mode|open|--page|Character|$span|$build")
    wanted visit && table+=("Kelvo, a visit on screen$tag|--mode|visit|$span|$build")
    wanted answered && table+=("Kelvo, after a visit answered$tag|--mode|answered|$span|$build")
    wanted big && table+=("Kelvo, closed, big document$tag|--document|big|$span|$build")
  done
  floor="empty Qt program (tray, 1 s timer)"
  if ! wanted empty; then
    :
  elif [ -x "$emptyQt" ]; then
    table+=("$floor|--app|empty-qt|$span|$kelvo")
  else
    echo "$emptyQt is missing: no floor (build the target empty_qt_tray)"
  fi
  for peer in rsibreak workrave; do
    if ! wanted peers; then
      :
    elif command -v "$peer" >/dev/null; then
      table+=("$peer, idle|--app|$peer|$span|$kelvo")
    else
      echo "$peer is not installed: no figure for it (apt-get install $peer)"
    fi
  done
  where="each on its own X server"
  [ "$shared" = 1 ] && where="all on one X server ($display)"
  [ "$bare" = 1 ] && where="$where, without a window manager or tray host"
  [ "$instructions" = 1 ] && where="$where, under callgrind"
  echo "${#table[@]} runs side by side, $where, ${settle} s settle and ${span} s each," \
    "$rounds rounds, load $(loadavg)…"
  for round in $(seq "$rounds"); do
    runs=()
    for i in "${!table[@]}"; do
      IFS='|' read -r -a row <<<"${table[$i]}"
      # Launched a few seconds apart: started all at once they would time one another's
      # start-up, not their own. The earlier ones settle longer, so that every span begins
      # together, after the last start-up: another program's start (its windows, the
      # clicks of the open modes) would wake the runs already sampling.
      counted=()
      [ "$instructions" = 1 ] && counted=(--callgrind "$results/$round.$i.callgrind")
      "$0" --settle $(( settle + (${#table[@]} - 1 - i) * stagger )) "${shareOption[@]}" \
        "${counted[@]}" "${row[@]:1}" >"$results/$round.$i.out" 2>&1 &
      runs+=($!)
      sleep "$stagger"
    done
    for p in "${runs[@]}"; do wait "$p" || true; done
    runs=()
    echo "Round $round of $rounds done, load $(loadavg)"
  done
  # The median of the rounds that produced figures, per run and column.
  median() { sort -g | awk '{ v[NR] = $1 } END {
    if (NR == 0) print "-"; else if (NR % 2) print v[(NR + 1) / 2];
    else printf "%.6g\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
  column() { # run index, field of the FIGURES line
    cat "$results"/*."$1".out 2>/dev/null | awk -F'\t' -v f="$2" '/^FIGURES/ { print $f }' | median
  }
  floorUs= floorWakes= floorInstructions=
  for i in "${!table[@]}"; do
    if [ "${table[$i]%%|*}" = "$floor" ]; then
      floorUs=$(column "$i" 2) floorWakes=$(column "$i" 3) floorInstructions=$(column "$i" 10)
    fi
  done
  ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (a != "-" && b != "-" && b > 0) printf "%.2f", a / b; else print "-" }'; }
  printf '%-42s %8s %7s %8s %7s %9s %7s %7s %8s %8s %9s %5s\n' "median of $rounds rounds" "µs/s" \
    "× floor" "wakes/s" "× floor" "instr/s" "× floor" "% core" "PSS MiB" "RSS MiB" "first (s)" runs
  for i in "${!table[@]}"; do
    label=${table[$i]%%|*}
    ok=$(cat "$results"/*."$i".out 2>/dev/null | grep -c '^FIGURES' || true)
    if [ "$ok" = 0 ]; then
      printf '%-42s failed: %s\n' "$label" \
        "$(tail -n 3 "$results/1.$i.out" 2>/dev/null | tr '\n' ' ')"
      continue
    fi
    us=$(column "$i" 2) wakes=$(column "$i" 3) counted=$(column "$i" 10)
    printf '%-42s %8.0f %7s %8.2f %7s %9s %7s %7.3f %8.1f %8.1f %9s %5s\n' "$label" "$us" \
      "$(ratio "$us" "$floorUs")" "$wakes" "$(ratio "$wakes" "$floorWakes")" "$counted" \
      "$(ratio "$counted" "$floorInstructions")" "$(column "$i" 4)" "$(column "$i" 6)" \
      "$(column "$i" 11)" "$(column "$i" 7)" "$ok"
  done
  loads=$(cat "$results"/*.out | awk -F'\t' '/^FIGURES/ { print $9 }' | cut -d' ' -f1 | sort -g)
  echo "1-minute load at the starts of the spans: $(head -n 1 <<<"$loads")" \
    "to $(tail -n 1 <<<"$loads") (median $(median <<<"$loads")); at the end $(loadavg)"
  [ "$shared" = 1 ] && echo "The X server is shared: its time is every run's together."
  echo "Busiest threads of each run in round 1 (CPU-s per hour / wakes per second):"
  for i in "${!table[@]}"; do
    { grep '^THREAD' "$results/1.$i.out" || true; } | head -n 4 |
      awk -v label="${table[$i]%%|*}" '{ $1 = ""; n = $2; w = $3; $2 = $3 = ""
        sub(/^ +/, ""); line = line sprintf("  %s %s/%s", $0, n, w) }
        END { printf "%-42s%s\n", label, line }'
  done
  exit 0
fi
span=${span:-300} settle=${settle:-12}
generator=$(dirname "$kelvo")/kelvo_generate_document

. "$root/tools/scratch_session.sh"
scratch_session

if [ -n "$display" ]; then
  # Another run's server: its time is every client's together.
  xserver=$(tr -d ' ' <"/tmp/.X${display#:}-lock" 2>/dev/null) ||
    { echo "No X server on $display" >&2; exit 1; }
else
  startXvfb
  pids+=($xserver)
  startDesktop
fi
export DISPLAY=$display

# A private session bus, as a desktop has: services on it (the calendar service) are
# started on demand and end with it.
dbus-daemon --session --fork --nopidfile --print-address=3 --print-pid=4 \
  --address="unix:path=$XDG_RUNTIME_DIR/bus" 3>"$scratch/bus" 4>"$scratch/buspid"
read -r bus <"$scratch/bus"
pids+=($(cat "$scratch/buspid"))
export DBUS_SESSION_BUS_ADDRESS=$bus

first=-
launcher=()
# Only a bound for a start that never ends: a busy machine can take many seconds.
timeout=90
if [ -n "$callgrind" ]; then
  command -v valgrind >/dev/null || { echo "valgrind is missing" >&2; exit 1; }
  launcher=(valgrind -q --tool=callgrind --instr-atstart=no --callgrind-out-file="$callgrind")
  timeout=600
fi
if [ "$app" = kelvo ]; then
  # A finished onboarding and nothing due for the whole span, so no visit appears unless
  # the mode asks for one.
  mkdir -p "$XDG_DATA_HOME/Quorvel"
  state=$XDG_DATA_HOME/Quorvel/state.json
  generate() {
    [ -x "$generator" ] || { echo "Build kelvo_generate_document first" >&2; exit 1; }
    "$generator" "$state" "$@" >/dev/null
  }
  due=()
  [ "$mode" = visit ] || [ "$mode" = answered ] && due=(--due-now)
  if [ -n "$calendar" ]; then
    # The folder store, connected, its one calendar chosen, as after the user connected.
    ahead=3
    [ "$calendar" = far ] && ahead=75
    mkdir -p "$HOME/.calendars/personal" "$XDG_CONFIG_HOME/Quorvel"
    {
      printf 'BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//measure//EN\r\nBEGIN:VEVENT\r\n'
      printf 'UID:measure-meeting\r\nDTSTAMP:20250101T000000Z\r\nSUMMARY:Meeting\r\n'
      printf 'DTSTART:%s\r\n' "$(date -u -d "+$ahead days" +%Y%m%dT100000Z)"
      printf 'DTEND:%s\r\n' "$(date -u -d "+$ahead days" +%Y%m%dT110000Z)"
      printf 'END:VEVENT\r\nEND:VCALENDAR\r\n'
    } >"$HOME/.calendars/personal/meeting.ics"
    printf '[General]\ncalendar.connected=true\ncalendar.store=folder\ncalendar.selected=personal\n' \
      >"$XDG_CONFIG_HOME/Quorvel/Kelvo.ini"
  fi
  case $document in
    small) generate "${due[@]}" ;;
    year) generate --reminders 20 --visits 21900 "${due[@]}" ;;
    big) generate --reminders 1000 --visits 50000 "${due[@]}" ;;
    *) cp "$document" "$state" ;;
  esac

  # The first window: from the launch until the main window is mapped and viewable. The
  # watcher looks from well before the window can come, for this process's window only:
  # other programs on the display may show one of the same name.
  launched=$(date +%s.%N)
  "${launcher[@]}" "$kelvo" >"$scratch/out" 2>"$scratch/err" &
  pid=$!
  pids+=($pid)
  "$root/tools/x11_window.py" wait-mapped "Your everyday companion" "$timeout" "$pid" \
    >"$scratch/first" &
  watcher=$!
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
  if [ "$mode" = answered ]; then
    # The visit due at launch, slid in (0.48 s), answered as a user does: the pointer goes
    # to its "Okay, Kelvo" and clicks, and stays there.
    "$root/tools/x11_window.py" wait-mapped "Kelvo notch companion" "$timeout" "$pid" \
      >"$scratch/panel" || { echo "The visit never appeared" >&2; exit 1; }
    read -r _ panel <"$scratch/panel"
    # Under callgrind a click may come before the program reads the pointer's move: it is
    # tried again until the panel has gone.
    answered=
    for _ in 1 2 3 4 5; do
      sleep 2
      "$root/tools/x11_window.py" click "$panel" $okayButton
      for _ in $(seq 20); do
        if ! "$root/tools/x11_window.py" wait-mapped "Kelvo notch companion" 0.05 "$pid" \
          >/dev/null 2>&1; then
          answered=1
          break 2
        fi
        sleep 0.5
      done
    done
    [ -n "$answered" ] || { echo "The visit was still on screen after five clicks" >&2; exit 1; }
  fi
  sleep $(( settle > 2 ? settle - 2 : 0 ))
else
  program=$app
  [ "$app" = empty-qt ] && program=$emptyQt
  command -v "$program" >/dev/null || { echo "$app is not installed ($program)" >&2; exit 1; }
  "${launcher[@]}" "$program" >"$scratch/out" 2>"$scratch/err" &
  pid=$!
  pids+=($pid)
  sleep "$settle"
fi
kill -0 "$pid" 2>/dev/null || { echo "$app ended early:" >&2; cat "$scratch/err" >&2; exit 1; }
[ -n "$shot" ] && import -window root "$shot"

# CPU time from the scheduler's own account, in nanoseconds per thread: the tick-based
# utime and stime count in hundredths of a second, too coarse for an idle minute. A
# thread may end between the listing and the reading.
cputhreads() {
  for stat in /proc/"$1"/task/*/schedstat; do
    awk -v t="${stat%/schedstat}" '{print t, $1}' "$stat" 2>/dev/null || true
  done
}
pss() { awk '/^Pss:/ {print $2}' "/proc/$pid/smaps_rollup"; }
# Every page mapped into the process, shared ones whole: on a virtual machine with shadow
# page tables each wake-up costs time in proportion to it (tools/measure_wake_floor.sh).
rss() { awk '/^Rss:/ {print $2}' "/proc/$pid/smaps_rollup"; }
# Per thread, so that a thread ending during the span (Qt's pool parks and ends its
# workers) takes its switches with it from both ends. A voluntary switch is a thread going
# to sleep: one wake-up each. The involuntary ones are the machine's load, not the program.
switches() {
  for status in /proc/"$pid"/task/*/status; do
    awk -v t="${status%/status}" -v only="${1:-}" '
      /^voluntary_ctxt_switches:/ || (only == "" && /^nonvoluntary_ctxt_switches:/) { n += $2 }
      END { print t, n }' "$status" 2>/dev/null || true
  done
}
t0=$(date +%s.%N); cputhreads "$pid" >"$scratch/c0"; cputhreads "$xserver" >"$scratch/x0"
switches >"$scratch/s0"; switches voluntary >"$scratch/w0"; p0=$(pss)
threads=$(ls /proc/"$pid"/task | wc -l)
label=$mode
[ "$mode" = open ] && label="open on $page"
if [ "$app" = kelvo ]; then docLabel=", document $document"; else label="$app, idle"; fi
startLoad=$(loadavg)
echo "Mode $label${docLabel:-}, sampling for $span s (pid $pid, $threads threads), load $startLoad…"
maxpss=$p0
[ -n "$callgrind" ] && callgrind_control -i on "$pid" >/dev/null
if [ -n "$perfdata" ]; then
  perf record -q -g -F 20000 -p "$pid" -o "$perfdata" -- sleep "$span" >/dev/null 2>&1 &
  pids+=($!)
fi
for _ in $(seq "$span"); do
  sleep 1
  kill -0 "$pid" 2>/dev/null || { echo "$app ended early:" >&2; cat "$scratch/err" >&2; exit 1; }
  p=$(pss); [ "$p" -gt "$maxpss" ] && maxpss=$p
done
t1=$(date +%s.%N); cputhreads "$pid" >"$scratch/c1"; cputhreads "$xserver" >"$scratch/x1"
switches >"$scratch/s1"; switches voluntary >"$scratch/w1"; p1=$(pss) r1=$(rss)
for task in /proc/"$pid"/task/*; do
  printf '%s\t%s\n' "$task" "$(cat "$task/comm" 2>/dev/null || echo gone)"
done >"$scratch/names"
if [ -n "$callgrind" ]; then
  callgrind_control -i off "$pid" >/dev/null
  callgrind_control -d "$pid" >/dev/null
  sleep 2
  instructions=$(cat "$callgrind"* 2>/dev/null | awk '/^totals:/ {n += $2} END {printf "%.0f", n}')
  awk -v n="$instructions" -v a="$t0" -v b="$t1" 'BEGIN {
    printf "Instructions (callgrind): %.0f over %.1f s = %.0f per second\n", n, b - a, n / (b - a) }'
fi
# The loop's own reads stretch the span a little: rates use the time that really passed.
span=$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.1f", b - a }')
# Threads alive at both ends; a thread started during the span counts from zero.
delta() {
  awk 'NR == FNR {a[$1] = $2; next} {n += $2 - ($1 in a ? a[$1] : 0)} END {printf "%.0f", n + 0}' "$1" "$2"
}
s1=$(delta "$scratch/s0" "$scratch/s1") w1=$(delta "$scratch/w0" "$scratch/w1")
c1=$(delta "$scratch/c0" "$scratch/c1") x1=$(delta "$scratch/x0" "$scratch/x1")
awk -v c1="$c1" -v x1="$x1" -v s1="$s1" -v w1="$w1" -v t=1e9 -v span="$span" -v p1="$p1" -v r1="$r1" \
  -v pm="$maxpss" -v first="$first" -v load="$(loadavg)" -v startLoad="$startLoad" \
  -v instructions="${instructions:--}" 'BEGIN {
  cpus = c1 / t
  xs = x1 / t
  printf "CPU: %.3f s over %.1f s = %.0f µs per second, %.2f CPU-s per hour (%.2f %% of a core)\n", cpus, span, cpus * 1e6 / span, cpus * 3600 / span, cpus * 100 / span
  printf "Wake-ups: %.2f per second; context switches: %.1f per second\n", w1 / span, s1 / span
  printf "X server: %.2f CPU-s per hour (%.2f %% of a core)\n", xs * 3600 / span, xs * 100 / span
  printf "PSS: %.1f MiB at the end, %.1f MiB at most; resident: %.1f MiB\n", p1 / 1024, pm / 1024, r1 / 1024
  if (first != "-")
    printf "First window: %.3f s after launch\n", first
  printf "Load average at the end: %s\n", load
  # µs/s, wakes/s, % core, CPU-s/h, PSS MiB, first window, switches/s, load, instructions/s,
  # resident MiB
  printf "FIGURES\t%.1f\t%.3f\t%.4f\t%.2f\t%.1f\t%s\t%.2f\t%s\t%s\t%.1f\n", cpus * 1e6 / span,
    w1 / span, cpus * 100 / span, cpus * 3600 / span, p1 / 1024, first, s1 / span, startLoad,
    instructions == "-" ? "-" : sprintf("%.0f", instructions / span), r1 / 1024
}'
# Where it goes: each thread's share, the busiest first (threads that ran during the span).
echo "Per thread: CPU-s per hour, wake-ups per second"
awk -F'\t' -v span="$span" '
  FILENAME == ARGV[1] { name[$1] = $2; next }
  { split($0, f, " ") }
  FILENAME == ARGV[2] { c0[f[1]] = f[2]; next }
  FILENAME == ARGV[3] { c[f[1]] = f[2] - (f[1] in c0 ? c0[f[1]] : 0); next }
  FILENAME == ARGV[4] { s0[f[1]] = f[2]; next }
  { s[f[1]] = f[2] - (f[1] in s0 ? s0[f[1]] : 0) }
  END {
    for (t in c)
      if (c[t] > 0 || s[t] > 0)
        printf "THREAD %8.2f %7.2f  %s\n", c[t] / 1e9 * 3600 / span, s[t] / span,
          (t in name ? name[t] : "?")
  }' "$scratch/names" "$scratch/c0" "$scratch/c1" "$scratch/w0" "$scratch/w1" | sort -k2 -nr

