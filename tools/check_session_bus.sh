#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Kelvo and the session bus, end to end, each run under its own Xvfb in throwaway folders
# (about 90 s; the three runs go side by side):
#   nobus    no session bus in the environment: Kelvo runs a minute and starts no bus, no
#            dbus-launch and no service, then quits on SIGTERM through its quit path
#   lost     on a private bus that is then killed: Kelvo is still running five seconds
#            later, and a reminder due after that is delivered and recorded
#   meeting  ~/.calendars holds a meeting six minutes away while the desktop's calendar
#            service runs on the bus: "auto" reads the folder and gives the heads-up
# Usage: tools/check_session_bus.sh BUILD_DIR [RUN...] (default: all three). Exits non-zero
# when a check fails.
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/tools/xvfb.sh"
build=$(cd "${1:?Usage: $0 BUILD_DIR}" && pwd)
kelvo=$build/src/kelvo
generator=$build/src/kelvo_generate_document
for program in "$kelvo" "$generator"; do
  [ -x "$program" ] || { echo "Build first: $program is missing" >&2; exit 1; }
done
command -v Xvfb >/dev/null || { echo "Xvfb is missing: run tools/setup.sh" >&2; exit 1; }

scratch=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
  # Whatever a run started on its own (it carries the run's marker) goes too.
  for environ in /proc/[0-9]*/environ; do
    if grep -qsz "^KELVO_BUS_CHECK=$marker" "$environ"; then
      p=${environ#/proc/}; p=${p%/environ}
      kill -9 "$p" 2>/dev/null
    fi
  done
  wait 2>/dev/null
  rm -rf "$scratch"
}
marker="$$-$RANDOM$RANDOM"
trap cleanup EXIT
failed=0
fail() { echo "FAIL [$1] $2" >&2; failed=1; }

# The processes, other than `except`, that carry a run's marker in their environment:
# every one Kelvo started, even one that left its process group (dbus-launch's daemon).
started_by() {
  local run=$1 except=$2 found=()
  for environ in /proc/[0-9]*/environ; do
    local p=${environ#/proc/}; p=${p%/environ}
    [ "$p" = "$except" ] && continue
    grep -qsz "^KELVO_BUS_CHECK=$marker-$run\$" "$environ" \
      && found+=("$p:$(tr '\0' ' ' <"/proc/$p/cmdline" 2>/dev/null)")
  done
  printf '%s\n' "${found[@]}"
}

# A run's own folders, display and document; sets `home` and `display`.
prepare() {
  local run=$1
  home=$scratch/$run
  mkdir -p "$home/home" "$home/data/Quorvel" "$home/config/Quorvel" "$home/cache"
  mkdir -m 700 "$home/runtime"
  start_xvfb 1280x860 env KELVO_BUS_CHECK="$marker-xvfb"
  pids+=("$xvfb_pid")
}

# Runs a command with the run's environment, nothing of the caller's session, in place of
# the calling shell: only for `in_run ... &`, so that $! is the command's own process.
in_run() {
  local run=$1; shift
  exec env -i PATH="$PATH" HOME="$home/home" USER="${USER:-$(id -un)}" LANG=C.UTF-8 TZ=UTC \
    DISPLAY="$display" QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$home/runtime" \
    XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" XDG_CACHE_HOME="$home/cache" \
    GSETTINGS_BACKEND=memory KELVO_BUS_CHECK="$marker-$run" "$@"
}

wait_display() {
  for _ in $(seq 50); do
    DISPLAY=$1 xdpyinfo >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  return 1
}

# Sends SIGTERM and expects Kelvo to end by itself with status 0, lock released.
quit_by_signal() {
  local run=$1 pid=$2
  kill -TERM "$pid"
  for _ in $(seq 200); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$pid" 2>/dev/null; then
    fail "$run" "Kelvo did not quit within 20 s of SIGTERM"
    [ -n "${KELVO_BUS_CHECK_DEBUG:-}" ] && gdb -p "$pid" -batch -ex "thread apply all bt" >&2
    tail -n 20 "$home/err" >&2
    return
  fi
  wait "$pid"
  local status=$?
  [ "$status" = 0 ] || fail "$run" "Kelvo ended with status $status on SIGTERM"
  [ -e "$home/data/Quorvel/kelvo.lock" ] && fail "$run" "the lock was left behind"
}

# Whether the state document records a visit titled $1.
recorded() {
  python3 - "$home/data/Quorvel/state.json" "$1" <<'EOF'
import json, sys
doc = json.load(open(sys.argv[1]))
sys.exit(0 if any(m.get("title") == sys.argv[2] for m in doc.get("moments", [])) else 1)
EOF
}

# The X selection libdbus's autolaunch takes on the display.
autolaunch_owner() {
  python3 - "$1" <<'EOF'
import ctypes, getpass, sys
x = ctypes.CDLL("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XInternAtom.restype = ctypes.c_ulong
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x.XGetSelectionOwner.restype = ctypes.c_ulong
x.XGetSelectionOwner.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
machine = ""
for path in ("/etc/machine-id", "/var/lib/dbus/machine-id"):
    try:
        machine = open(path).read().strip()
        break
    except OSError:
        pass
display = x.XOpenDisplay(sys.argv[1].encode())
name = "_DBUS_SESSION_BUS_SELECTION_%s_%s" % (getpass.getuser(), machine)
print(x.XGetSelectionOwner(display, x.XInternAtom(display, name.encode(), 0)))
EOF
}

run_nobus() {
  local run=nobus
  prepare $run
  wait_display "$display" || { fail $run "Xvfb did not start"; return; }
  "$generator" "$home/data/Quorvel/state.json" >/dev/null
  in_run $run "$kelvo" >"$home/out" 2>"$home/err" &
  local pid=$!
  pids+=($pid)
  sleep 60
  if ! kill -0 "$pid" 2>/dev/null; then
    fail $run "Kelvo ended early:"; cat "$home/err" >&2; return
  fi
  local others
  others=$(started_by $run "$pid")
  [ -n "$others" ] && fail $run "Kelvo started other programs: $others"
  local owner
  owner=$(autolaunch_owner "$display")
  [ "$owner" = 0 ] || fail $run "a bus was autolaunched on the display (owner $owner)"
  grep -q "no session bus" "$home/err" || fail $run "Kelvo did not say the bus is missing"
  quit_by_signal $run "$pid"
}

# A private session bus for a run that activates nothing; sets `bus_pid`, `bus_address`.
start_bus() {
  local run=$1
  in_run "$run" dbus-daemon --config-file="$root/tools/eds_test_bus.conf" --nofork \
    --print-address=3 --print-pid=4 3>"$home/bus-address" 4>"$home/bus-pid" &
  pids+=($!)
  bus_pid=$!
  for _ in $(seq 50); do [ -s "$home/bus-address" ] && break; sleep 0.1; done
  bus_address=$(head -n1 "$home/bus-address")
}

run_lost() {
  local run=lost
  prepare $run
  wait_display "$display" || { fail $run "Xvfb did not start"; return; }
  start_bus $run
  [ -n "$bus_address" ] || { fail $run "the private bus did not start"; return; }
  # The reminder comes due 20 s after the launch: after the bus has gone.
  "$generator" "$home/data/Quorvel/state.json" --due-in 20 >/dev/null
  local title
  title=$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["reminders"][0]["title"])' \
    "$home/data/Quorvel/state.json")
  in_run $run env DBUS_SESSION_BUS_ADDRESS="$bus_address" "$kelvo" >"$home/out" 2>"$home/err" &
  local pid=$!
  pids+=($pid)
  sleep 8
  kill -TERM "$bus_pid"
  sleep 5
  if ! kill -0 "$pid" 2>/dev/null; then
    fail $run "Kelvo ended when the bus went away:"; cat "$home/err" >&2; return
  fi
  for _ in $(seq 30); do recorded "$title" && break; sleep 1; done
  recorded "$title" || fail $run "the reminder due after the bus went was not recorded"
  kill -0 "$pid" 2>/dev/null || { fail $run "Kelvo ended after the bus went away"; return; }
  quit_by_signal $run "$pid"
}

run_meeting() {
  local run=meeting
  prepare $run
  wait_display "$display" || { fail $run "Xvfb did not start"; return; }
  start_bus $run
  [ -n "$bus_address" ] || { fail $run "the private bus did not start"; return; }
  # The desktop's calendar service, answering on the bus.
  for service in evolution-source-registry evolution-calendar-factory; do
    in_run $run env DBUS_SESSION_BUS_ADDRESS="$bus_address" "/usr/libexec/$service" \
      >/dev/null 2>&1 &
    pids+=($!)
  done
  "$generator" "$home/data/Quorvel/state.json" >/dev/null
  # The heads-up waits out quiet hours (22:00 to 08:00 by default): off, whatever the hour.
  python3 - "$home/data/Quorvel/state.json" <<'EOF2'
import json, sys
with open(sys.argv[1]) as f:
    doc = json.load(f)
doc["preferences"]["quietEnabled"] = False
with open(sys.argv[1], "w") as f:
    json.dump(doc, f)
EOF2
  # A calendar synced into ~/.calendars with a meeting six minutes away, connected.
  local start
  start=$(date -u -d '+6 minutes' +%Y%m%dT%H%M%SZ)
  mkdir -p "$home/home/.calendars/work"
  printf 'BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Kelvo//check//EN\r\nBEGIN:VEVENT\r\nUID:bus-check\r\nDTSTAMP:%s\r\nDTSTART:%s\r\nDURATION:PT30M\r\nSUMMARY:Bus check review\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n' \
    "$start" "$start" >"$home/home/.calendars/work/bus-check.ics"
  printf '[General]\ncalendar.connected=true\n' >"$home/config/Quorvel/Kelvo.ini"
  sleep 2
  in_run $run env DBUS_SESSION_BUS_ADDRESS="$bus_address" "$kelvo" >"$home/out" 2>"$home/err" &
  local pid=$!
  pids+=($pid)
  for _ in $(seq 75); do recorded "Bus check review" && break; sleep 1; done
  recorded "Bus check review" || fail $run "no heads-up for the meeting in ~/.calendars"
  kill -0 "$pid" 2>/dev/null || { fail $run "Kelvo ended early:"; cat "$home/err" >&2; return; }
  quit_by_signal $run "$pid"
}

# Each run in a shell of its own, whose status says whether one of its checks failed.
shift
runs=("$@")
[ ${#runs[@]} -eq 0 ] && runs=(nobus lost meeting)
jobs=()
for run in "${runs[@]}"; do
  case $run in nobus|lost|meeting) ;; *) echo "Unknown run: $run" >&2; exit 2 ;; esac
  ("run_$run"; exit "$failed") &
  jobs+=($!)
done
for job in "${jobs[@]}"; do wait "$job" || failed=1; done
[ "$failed" = 0 ] && echo "Session bus checks passed."
exit "$failed"
