#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts and quits a sanitizer build of Kelvo over and over on a loaded machine, the way a
# session does: a private session bus that activates the desktop's calendar service and the
# accessibility bus on demand (every other launch has a calendar folder instead, read on a
# thread of its own), Xvfb, a seeded document, a second launch that opens the window, a page
# opened through the accessibility bus, and SIGTERM at a random moment of the first seconds. A launch is clean when Kelvo ends with status 0 (or by SIGTERM itself, when
# it came before the quit path was set up) and the sanitizer reported nothing; a failing
# one's logs are kept.
#
# Build the program with clang in a folder of its own, only the `kelvo` target, e.g.
#   CC=clang CXX=clang++ cmake -S . -B build-tsan -G Ninja -DKELVO_UNITY=ON \
#     -DCMAKE_CXX_FLAGS=-fsanitize=thread -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=thread
#   CC=clang CXX=clang++ cmake -S . -B build-asan -G Ninja -DKELVO_UNITY=ON -DKELVO_SANITIZE=ON
#   cmake --build build-tsan -j3 --target kelvo
# The seeded document comes from kelvo_generate_document of any build (default: build/).
#
# Usage: tools/sanitizer_launches.sh [--runs N] [--load N] [--leaks] [--generator PATH]
#          [--keep DIR] KELVO
#   --runs N   launches (default 40)
#   --load N   busy loops beside it for the whole loop (default 4), ended with it
#   --leaks    also fail a launch on a leak report (AddressSanitizer; off by default: the
#              toolkit's and GLib's caches are still held at exit)
#   --keep DIR where a failing launch's logs go (default: beside the program)
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/tools/xvfb.sh"
runs=40 load=4 leaks=0 generator=$root/build/src/kelvo_generate_document keep=
while [ $# -gt 1 ]; do
  case $1 in
    --runs) runs=$2; shift 2 ;;
    --load) load=$2; shift 2 ;;
    --leaks) leaks=1; shift ;;
    --generator) generator=$2; shift 2 ;;
    --keep) keep=$2; shift 2 ;;
    *) echo "Unknown option: $1" >&2; exit 2 ;;
  esac
done
kelvo=$(realpath "${1:?Usage: $0 [options] KELVO}")
[ -x "$kelvo" ] || { echo "no program at $kelvo" >&2; exit 2; }
[ -x "$generator" ] || { echo "no $generator: build kelvo_generate_document" >&2; exit 2; }
command -v Xvfb >/dev/null || { echo "Xvfb is missing: run tools/setup.sh" >&2; exit 2; }
keep=${keep:-$(dirname "$kelvo")/sanitizer-launches}
mkdir -p "$keep"
chmod 700 "$keep"

scratch=$(mktemp -d)
marker="kelvo-sanitizer-$$-$RANDOM"
helpers=()
# Everything a launch started (the bus, the services it activated, both Kelvos) carries
# the run's marker in its environment: ended by process id, whoever its parent is.
end_marked() {
  local tag=$1
  for environ in /proc/[0-9]*/environ; do
    if grep -qsz "^KELVO_SANITIZER_RUN=$tag\$" "$environ"; then
      local p=${environ#/proc/}
      p=${p%/environ}
      kill -9 "$p" 2>/dev/null
    fi
  done
}
cleanup() {
  for p in "${helpers[@]}"; do kill "$p" 2>/dev/null; done
  for tag in $(seq 1 "$runs"); do end_marked "$marker-$tag"; done
  wait 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT

start_xvfb 1920x1080 || { echo "Xvfb did not start" >&2; exit 1; }
helpers+=("$xvfb_pid")
DISPLAY=$display xdpyinfo >/dev/null 2>&1 || { echo "Xvfb did not start on $display" >&2; exit 1; }

# The load: busy loops, each ending on its own after an hour at most.
for _ in $(seq "$load"); do
  timeout 3600 sh -c 'while :; do :; done' &
  helpers+=($!)
done

"$generator" "$scratch/state.json" --visits 200 >/dev/null
{
  printf 'BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Kelvo//sanitizer//EN\r\n'
  for day in $(seq 0 60); do
    start=$(date -u -d "+$day days" +%Y%m%dT100000Z)
    printf 'BEGIN:VEVENT\r\nUID:launch-%s\r\nDTSTAMP:%s\r\nDTSTART:%s\r\nDURATION:PT30M\r\n' \
      "$day" "$start" "$start"
    printf 'RRULE:FREQ=WEEKLY;COUNT=20\r\nSUMMARY:Review %s\r\nEND:VEVENT\r\n' "$day"
  done
  printf 'END:VCALENDAR\r\n'
} >"$scratch/calendar.ics"
pages=(Today Calendar Journal Insights Character Settings)

# One launch; prints what was wrong with it, nothing when it was clean.
launch() {
  local n=$1 home=$scratch/run-$1 tag=$marker-$1
  mkdir -p "$home/home" "$home/data/Quorvel" "$home/config/Quorvel" "$home/cache"
  mkdir -m 700 "$home/runtime"
  cp "$scratch/state.json" "$home/data/Quorvel/state.json"
  printf '[General]\ncalendar.connected=true\n' >"$home/config/Quorvel/Kelvo.ini"
  # Every other launch has a calendar folder, which "auto" takes instead of the service:
  # its reader thread is the one a store may leave behind.
  if [ $((n % 2)) = 0 ]; then
    mkdir -p "$home/home/.calendars/work"
    cp "$scratch/calendar.ics" "$home/home/.calendars/work/"
  fi
  local -a environment=(env -i PATH="$PATH" HOME="$home/home" USER="${USER:-$(id -un)}"
    LANG=C.UTF-8 TZ=UTC DISPLAY="$display" QT_QPA_PLATFORM=xcb
    XDG_RUNTIME_DIR="$home/runtime" XDG_DATA_HOME="$home/data"
    XDG_CONFIG_HOME="$home/config" XDG_CACHE_HOME="$home/cache" GSETTINGS_BACKEND=memory
    QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 KELVO_SANITIZER_RUN="$tag"
    TSAN_OPTIONS="log_path=$home/sanitizer second_deadlock_stack=1 ignore_noninstrumented_modules=1 handle_abort=1 suppressions=$root/tools/sanitizer/tsan.supp"
    ASAN_OPTIONS="log_path=$home/sanitizer detect_leaks=$leaks abort_on_error=1"
    UBSAN_OPTIONS="log_path=$home/sanitizer print_stacktrace=1 halt_on_error=1")
  "${environment[@]}" dbus-daemon --session --nofork --print-address=3 3>"$home/bus" \
    >/dev/null 2>&1 &
  for _ in $(seq 100); do [ -s "$home/bus" ] && break; sleep 0.05; done
  local bus
  bus=$(head -n1 "$home/bus")
  [ -n "$bus" ] || { echo "the private bus did not start"; return; }
  environment+=(DBUS_SESSION_BUS_ADDRESS="$bus")

  local start
  start=$(date +%s.%N)
  "${environment[@]}" "$kelvo" >"$home/out" 2>"$home/err" &
  local pid=$!
  # The window opened by a second launch once the first one listens (sooner, the second
  # would take the lock and the first find it not answering), then a page through the
  # accessibility bus.
  (
    for _ in $(seq 200); do
      compgen -G "$home/runtime/kelvo-*.socket" >/dev/null && break
      sleep 0.05
    done
    sleep "0.$((RANDOM % 10))"
    "${environment[@]}" "$kelvo" >/dev/null 2>&1
    "${environment[@]}" python3 "$root/tools/atspi_press.py" "${pages[RANDOM % ${#pages[@]}]}" 15 \
      >/dev/null 2>&1
  ) &
  local opener=$!
  # SIGTERM somewhere in the first six seconds, while it starts or opens the page.
  sleep "$((1 + RANDOM % 5)).$((RANDOM % 10))"
  local sent
  sent=$(date +%s.%N)
  kill -TERM "$pid" 2>/dev/null
  for _ in $(seq 600); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$pid" 2>/dev/null; then
    echo "still running 60 s after SIGTERM"
    kill -ABRT "$pid" 2>/dev/null
  fi
  wait "$pid"
  local status=$? ended
  ended=$(date +%s.%N)
  kill "$opener" 2>/dev/null
  wait "$opener" 2>/dev/null
  end_marked "$tag"
  echo "process $pid: SIGTERM $(echo "$sent - $start" | bc) s after launch, ended $(echo "$ended - $sent" | bc) s later with status $status" >"$home/timeline"
  # 143: ended by SIGTERM itself, sent before the quit path was set up (nothing loaded).
  if [ "$status" = 143 ]; then
    echo >>"$scratch/before-quit-path"
  elif [ "$status" != 0 ]; then
    echo "ended with status $status $(echo "$ended - $sent" | bc) s after SIGTERM"
  fi
  if compgen -G "$home/sanitizer.*" >/dev/null; then
    echo "sanitizer report: $(grep -h -m1 -E 'WARNING|ERROR|runtime error' "$home"/sanitizer.* | head -n1)"
  fi
}

clean=0
for n in $(seq 1 "$runs"); do
  problem=$(launch "$n")
  if [ -z "$problem" ]; then
    clean=$((clean + 1))
  else
    echo "launch $n: $problem" | head -n 3
    mkdir -p "$keep/launch-$n"
    cp "$scratch/run-$n"/{err,out,timeline} "$keep/launch-$n/" 2>/dev/null
    cp "$scratch/run-$n"/sanitizer.* "$keep/launch-$n/" 2>/dev/null
  fi
  rm -rf "$scratch/run-$n"
done
early=$(cat "$scratch/before-quit-path" 2>/dev/null | wc -l)
echo "$clean of $runs launches clean ($early of them ended by SIGTERM before the quit path" \
  "was set up; $(basename "$(dirname "$(dirname "$kelvo")")"), load average" \
  "$(cut -d' ' -f1-3 /proc/loadavg))"
[ "$clean" = "$runs" ]
