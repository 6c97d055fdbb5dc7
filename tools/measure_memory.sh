#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Kelvo's resident set beside the empty Qt tray program's (the toolkit's floor), all side by
# side, each program on an Xvfb display of its own (so a click meant for one run's window
# never lands on another's), its own private session bus and in folders of its own, as
# tools/measure_cost.sh sets them up. Figures, each with no document (the
# built-in reminders) and with a year-sized one (20 reminders, 21,900 visits):
#   closed after Today   launched, the window (open on Today) closed, then the settle
#   closed after pages   every sidebar page opened in turn, the window closed, the settle
#   after 1 / 50 / 60    the window closed, a reminder due every minute and the wall clock
#   visits               run 60 times as fast (tools/fast_wall_clock.cpp, preloaded), so a
#                        visit comes each second; with the default settings the companion
#                        shows each one and it is answered with a click on its "Okay,
#                        Kelvo"; read once the first, the 50th and the 60th (an hour of a
#                        visit a minute) has been answered and the panel has gone
#   ... companion off    the same with the companion turned off in the settings: nothing
#                        shows, each visit is only recorded
#   --background         launched as at login, nothing opened, then the settle
#   calendar connected   closed after Today with the desktop's calendar service connected
#                        by an earlier run (the bus starts it on demand, as a desktop's
#                        does); also the processes the bus started for it and their
#                        resident sets together
# RSIBreak and Workrave are measured beside them where installed, launched and settled.
# Each state has four figures in MiB, min/median/max over the rounds, from
# /proc/PID/smaps_rollup:
#   resident    every page mapped in (Rss): shared libraries' pages that every other
#               program maps too, fonts, the program's own memory
#   Pss         the resident pages, each shared one divided among the processes mapping it
#   unique      the pages no other process maps (Private_Clean + Private_Dirty); a
#               library's pages count here while no other program mapping it runs (the
#               runs of a round end one by one, the visits last)
#   anonymous   the program's own memory, not pages of a file (Anonymous): what it holds,
#               the figure that does not move with what other programs map
#
# Usage: tools/measure_memory.sh [--rounds N] [--settle S] [--smaps DIR] [--heap-off LEVERS]
#                                [BUILD_DIR, default build]
#   --heap-off turns the named heap levers off in every run (KELVO_HEAP_OFF, comma-separated:
#   src/platform/heap_policy.h), to measure what each saves
#   --smaps keeps each run's /proc/PID/smaps as it was measured
#   (DIR/round.run.document.smaps), for tools/smaps_summary.py to break down by mapping
#   BUILD_DIR holds src/kelvo, src/kelvo_generate_document and bench/empty_qt_tray (the
#   targets kelvo, kelvo_generate_document and empty_qt_tray)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
rounds=3 settle=30 build=$root/build run="" document="" display="" smaps=""
while [ $# -gt 0 ]; do
  case $1 in
    --rounds) rounds=$2; shift 2 ;;
    --settle) settle=$2; shift 2 ;;
    --smaps) mkdir -p "$2"; smaps=$(cd "$2" && pwd); shift 2 ;;
    --run) run=$2; document=$3; display=$4; shift 4 ;; # one run, for the rounds below
    --heap-off) export KELVO_HEAP_OFF=$2; shift 2 ;;
    -h|--help) awk 'NR > 2 && !/^#/ { exit } NR > 2' "$0"; exit 0 ;;
    *) build=$(cd "$1" && pwd); shift ;;
  esac
done
kelvo=$build/src/kelvo
generator=$build/src/kelvo_generate_document
emptyQt=$build/bench/empty_qt_tray
for program in "$kelvo" "$generator" "$emptyQt"; do
  [ -x "$program" ] || { echo "Build first: $program is missing" >&2; exit 1; }
done
command -v Xvfb >/dev/null || { echo "Xvfb is missing: run tools/setup.sh" >&2; exit 1; }
command -v dbus-daemon >/dev/null || { echo "dbus-daemon is missing: run tools/setup.sh" >&2; exit 1; }
# Resident, Pss, unique and anonymous MiB of a process, on one line.
measures() {
  awk '/^Rss:/ { r = $2 } /^Pss:/ { p = $2 } /^Private_(Clean|Dirty):/ { u += $2 }
    /^Anonymous:/ { a = $2 }
    END { printf "%.1f %.1f %.1f %.1f\n", r / 1024, p / 1024, u / 1024, a / 1024 }' \
    "/proc/$1/smaps_rollup"
}
# The visit's "Okay, Kelvo" in the panel as placed at the top of a 1920×1080 screen: x and
# y in the panel's window.
okayButton="373 170"
rssMiB() { awk '/^Rss:/ { printf "%.1f\n", $2 / 1024 }' "/proc/$1/smaps_rollup"; }
# The mappings behind the figure, when asked for (KEEP_SMAPS is set per run below).
keepSmaps() { if [ -n "${KEEP_SMAPS:-}" ]; then cat "/proc/$1/smaps" >"$KEEP_SMAPS"; fi; }

if [ -n "$run" ]; then
  scratch=$(mktemp -d)
  pids=()
  # What the bus started on demand (the calendar service, dconf): it leaves the bus's
  # process tree, but carries the bus's address as its starter's.
  started() {
    grep -lsFz "DBUS_STARTER_ADDRESS=unix:path=$XDG_RUNTIME_DIR/bus" /proc/[0-9]*/environ |
      cut -d/ -f3 || true
  }
  cleanup() {
    for p in "${pids[@]}" $(started); do kill "$p" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$scratch"
  }
  trap cleanup EXIT
  mkdir -m 700 "$scratch/runtime"
  export XDG_RUNTIME_DIR="$scratch/runtime" XDG_DATA_HOME="$scratch/data" HOME="$scratch/home"
  export XDG_CONFIG_HOME="$scratch/config" XDG_CACHE_HOME="$scratch/cache"
  export QT_QPA_PLATFORM=xcb TZ=UTC LANG=C.UTF-8 DISPLAY=$display
  mkdir -p "$HOME" "$XDG_DATA_HOME/Quorvel"
  dbus-daemon --session --fork --nopidfile --print-address=3 --print-pid=4 \
    --address="unix:path=$XDG_RUNTIME_DIR/bus" 3>"$scratch/bus" 4>"$scratch/buspid"
  read -r DBUS_SESSION_BUS_ADDRESS <"$scratch/bus"
  export DBUS_SESSION_BUS_ADDRESS
  pids+=("$(cat "$scratch/buspid")")
  case $run in
    empty) peer=$emptyQt ;;
    rsibreak|workrave) peer=$(command -v "$run") ;;
    *) peer= ;;
  esac
  if [ -n "$peer" ]; then
    "$peer" >/dev/null 2>&1 &
    pid=$!
    pids+=("$pid")
    sleep "$settle"
    keepSmaps "$pid"
    echo "RESULT $(measures "$pid")"
    exit 0
  fi
  state=$XDG_DATA_HOME/Quorvel/state.json
  size=()
  [ "$document" = year ] && size=(--reminders 20 --visits 21900)
  "$generator" "$state" "${size[@]}" >/dev/null
  if [ "$run" = calendar ]; then
    mkdir -p "$XDG_CONFIG_HOME/Quorvel"
    printf '[General]\ncalendar.store=desktop\ncalendar.connected=true\n' \
      >"$XDG_CONFIG_HOME/Quorvel/Kelvo.ini"
  fi
  preload=
  if [ "$run" = visits ] || [ "$run" = silent ]; then
    # The first reminder due now and every minute after; no quiet hours, so every minute's
    # visit is delivered whatever the hour. The companion as the settings have it by
    # default (on), or off.
    python3 - "$state" "$run" <<'EOF'
import json, sys
path = sys.argv[1]
doc = json.load(open(path))
doc["preferences"].update(quietEnabled=False, sound=False)
if sys.argv[2] == "silent":
    doc["preferences"].update(companionEnabled=False)
else:
    # Every visit the same, so its "Okay, Kelvo" is where the click goes: another
    # reminder's shorter text would move it.
    for other in doc["reminders"][1:]:
        other.update(enabled=False)
first = doc["reminders"][0]
first.update(minutes=1, nextFire=first["nextFire"] - 86400)
json.dump(doc, open(path, "w"))
EOF
    c++ -std=c++20 -Wall -Wextra -Werror -shared -fPIC -O2 "$root/tools/fast_wall_clock.cpp" \
      -o "$scratch/fast_wall_clock.so" -ldl
    preload=$scratch/fast_wall_clock.so
  fi
  visits() {
    python3 -c 'import json, sys
try:
    print(len(json.load(open(sys.argv[1])).get("activityHistory", [])))
except Exception:
    print(-1)' "$state"
  }
  before=$(visits)
  options=()
  [ "$run" = background ] && options=(--background)
  LD_PRELOAD=$preload FAST_WALL_CLOCK=60 "$kelvo" "${options[@]}" >"$scratch/out" 2>"$scratch/err" &
  pid=$!
  pids+=("$pid")
  if [ "$run" = background ]; then
    sleep "$settle"
  else
    "$root/tools/x11_window.py" wait-mapped "Your everyday companion" 120 "$pid" >"$scratch/first" ||
      { echo "The main window never appeared: $(tail -n 3 "$scratch/err")" >&2; exit 1; }
    read -r _ window <"$scratch/first"
    sleep 3
    if [ "$run" = pages ]; then
      # The sidebar's rows: 49 px high, 10 apart, below a header of about 120 px.
      for i in 0 1 2 3 4 5 6; do
        "$root/tools/x11_window.py" click "$window" 100 $(( 145 + 59 * i ))
        sleep 3
      done
      "$root/tools/x11_window.py" click "$window" 100 145
      sleep 2
    fi
    "$root/tools/x11_window.py" close "$window"
    # A run measured with its window still open would pass for an outlier of its state: it
    # fails instead.
    closed=
    for _ in $(seq 120); do
      if ! "$root/tools/x11_window.py" wait-mapped "Your everyday companion" 0.05 "$pid" \
        >/dev/null 2>&1; then
        closed=1
        break
      fi
      sleep 0.5
    done
    [ -n "$closed" ] ||
      { echo "The main window was still open a minute after it was asked to close" >&2; exit 1; }
    if [ "$run" = silent ]; then
      first= fiftieth=
      for _ in $(seq 600); do
        count=$(visits)
        if [ -z "$first" ] && [ "$count" -gt "$before" ]; then first=$(measures "$pid"); fi
        if [ -z "$fiftieth" ] && [ "$count" -ge $(( before + 50 )) ]; then
          fiftieth=$(measures "$pid")
        fi
        if [ "$count" -ge $(( before + 60 )) ]; then
          keepSmaps "$pid"
          echo "RESULT $first $fiftieth $(measures "$pid")"
          exit 0
        fi
        sleep 0.2
      done
      echo "Fewer than 60 visits were recorded in two minutes" >&2
      exit 1
    fi
    if [ "$run" = visits ]; then
      # Each visit answered as a user does; the next comes a (fast) minute after it.
      answered=0 first= fiftieth=
      while [ "$answered" -lt 60 ]; do
        "$root/tools/x11_window.py" wait-mapped "Kelvo notch companion" 30 "$pid" \
          >"$scratch/panel" || { echo "Visit $(( answered + 1 )) never appeared" >&2; exit 1; }
        read -r _ panel <"$scratch/panel"
        sleep 0.7 # slid in
        "$root/tools/x11_window.py" click "$panel" $okayButton
        # Gone: unmapped once answered.
        for _ in $(seq 100); do
          "$root/tools/x11_window.py" wait-mapped "Kelvo notch companion" 0.05 "$pid" \
            >/dev/null 2>&1 || break
          sleep 0.1
        done
        answered=$(( answered + 1 ))
        [ "$answered" = 1 ] && first=$(measures "$pid")
        [ "$answered" = 50 ] && fiftieth=$(measures "$pid")
      done
      keepSmaps "$pid"
      echo "RESULT $first $fiftieth $(measures "$pid")"
      exit 0
    fi
    sleep "$settle"
  fi
  kill -0 "$pid" 2>/dev/null || { echo "Kelvo ended early: $(tail -n 3 "$scratch/err")" >&2; exit 1; }
  keepSmaps "$pid"
  if [ "$run" = calendar ]; then
    services=$(started)
    count=$(wc -w <<<"$services")
    total=0
    for p in $services; do
      total=$(awk -v a="$total" -v b="$(rssMiB "$p" || echo 0)" 'BEGIN { print a + b }')
    done
    echo "RESULT $(measures "$pid") $count $total"
    exit 0
  fi
  echo "RESULT $(measures "$pid")"
  exit 0
fi

results=$(mktemp -d)
jobs=()
xservers=()
trap 'for p in "${jobs[@]}" "${xservers[@]}"; do kill "$p" 2>/dev/null || true; done; wait
  rm -rf "$results"' EXIT
. "$root/tools/xvfb.sh"

table=("empty|none" "today|none" "pages|none" "visits|none" "silent|none" "background|none"
  "today|year" "pages|year" "visits|year" "silent|year" "background|year" "calendar|none")
for peer in rsibreak workrave; do
  if command -v "$peer" >/dev/null; then table+=("$peer|none"); fi
done
# One display per run, kept for every round.
displays=()
for _ in "${!table[@]}"; do
  start_xvfb 1920x1080 || { echo "Xvfb did not start" >&2; exit 1; }
  xservers+=("$xvfb_pid")
  displays+=("$display")
done
echo "$kelvo: ${#table[@]} runs side by side, each on its own display (${displays[*]})," \
  "$rounds rounds, ${settle} s settle, load $(cut -d' ' -f1-3 /proc/loadavg)"
for round in $(seq "$rounds"); do
  jobs=()
  for i in "${!table[@]}"; do
    IFS='|' read -r kind doc <<<"${table[$i]}"
    KEEP_SMAPS=${smaps:+$smaps/$round.$kind.$doc.smaps} "$0" --settle "$settle" --run "$kind" "$doc" "${displays[$i]}" "$build" \
      >"$results/$round.$i.out" 2>&1 &
    jobs+=("$!")
    sleep 1
  done
  for p in "${jobs[@]}"; do wait "$p" || true; done
  jobs=()
  echo "Round $round of $rounds done, load $(cut -d' ' -f1-3 /proc/loadavg)"
done

# min/median/max of one field of the runs' RESULT lines.
spread() { # run index, field
  cat "$results"/*."$1".out 2>/dev/null | awk -v f="$2" '/^RESULT/ { print $(f + 1) }' | sort -g |
    awk '{ v[NR] = $1 } END {
      if (NR == 0) { print "-"; exit }
      m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
      printf "%.1f/%.1f/%.1f (%d)\n", v[1], m, v[NR], NR }'
}
label() {
  case $1 in
    empty) echo "empty Qt tray program" ;;
    rsibreak) echo "RSIBreak" ;;
    workrave) echo "Workrave" ;;
    today) echo "Kelvo, closed after Today" ;;
    pages) echo "Kelvo, closed after every page" ;;
    visits) echo "Kelvo, after 1 visit, companion on" ;;
    silent) echo "Kelvo, after 1 visit, companion off" ;;
    background) echo "Kelvo, --background start" ;;
    calendar) echo "Kelvo, desktop calendar connected" ;;
  esac
}
# The four measures of a state, from field `first` of its runs' results on.
row() { # label, document, run index, first field
  printf '%-41s %-9s %-19s %-19s %-19s %s\n' "$1" "$2" "$(spread "$3" "$4")" \
    "$(spread "$3" $(( $4 + 1 )))" "$(spread "$3" $(( $4 + 2 )))" "$(spread "$3" $(( $4 + 3 )))"
}
printf '%-41s %-9s %-19s %-19s %-19s %s\n' "MiB, min/median/max (runs)" document resident Pss \
  unique anonymous
for i in "${!table[@]}"; do
  IFS='|' read -r kind doc <<<"${table[$i]}"
  case $kind in empty|rsibreak|workrave) doc=- ;; esac
  row "$(label "$kind")" "$doc" "$i" 1
  if [ "$kind" = visits ]; then
    row "Kelvo, after 50 visits, companion on" "$doc" "$i" 5
    row "Kelvo, after 60 (an hour), companion on" "$doc" "$i" 9
  fi
  if [ "$kind" = silent ]; then
    row "Kelvo, after 50 visits, companion off" "$doc" "$i" 5
    row "Kelvo, after 60 (an hour), companion off" "$doc" "$i" 9
  fi
  if [ "$kind" = calendar ]; then
    printf '%-41s %-9s %s\n' "  the service's processes (count)" "$doc" "$(spread "$i" 5)"
    printf '%-41s %-9s %s\n' "  their resident MiB together" "$doc" "$(spread "$i" 6)"
  fi
done
for i in "${!table[@]}"; do
  if ! grep -q '^RESULT' "$results/1.$i.out" 2>/dev/null; then
    echo "${table[$i]} failed in round 1: $(tail -n 3 "$results/1.$i.out" | tr '\n' ' ')"
  fi
done
