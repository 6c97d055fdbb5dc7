#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Measures how soon a quit signal ends Kelvo while it is still reading a very large
# document: a state document whose first reminder has a title of SIZE MB (default 60),
# Kelvo started offscreen on it with folders of its own, SIGTERM sent DELAY ms after the
# launch (default 300, within the read), and the seconds until the process is gone. Also
# prints how long the same launch takes to be ready (its socket listening) with no signal,
# for comparison.
#
# Usage: tools/measure_quit_during_load.sh [--size MB] [--delay MS] [path to kelvo]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
size=60 delay=300 kelvo=$root/build/src/kelvo
while [ $# -gt 0 ]; do
  case $1 in
    --size) size=$2; shift 2 ;;
    --delay) delay=$2; shift 2 ;;
    *) kelvo=$1; shift ;;
  esac
done
[ -x "$kelvo" ] || { echo "no program at $kelvo (build it, or pass its path)" >&2; exit 1; }
generator=$(dirname "$kelvo")/kelvo_generate_document
[ -x "$generator" ] || { echo "no $generator next to the program" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$generator" "$work/small.json" >/dev/null
python3 - "$work/small.json" "$work/large.json" "$size" <<'PY'
import json, sys
doc = json.load(open(sys.argv[1]))
doc["reminders"][0]["title"] = "x" * (int(sys.argv[3]) << 20)
json.dump(doc, open(sys.argv[2], "w"))
PY

run() { # run SIGNAL_AFTER_MS|ready: prints seconds
  local home=$work/run-$RANDOM
  mkdir -p "$home"/{data/Quorvel,config,cache,run}
  chmod 700 "$home/run"
  cp "$work/large.json" "$home/data/Quorvel/state.json"
  local start end pid
  start=$(date +%s.%N)
  HOME=$home XDG_DATA_HOME=$home/data XDG_CONFIG_HOME=$home/config \
    XDG_CACHE_HOME=$home/cache XDG_RUNTIME_DIR=$home/run QT_QPA_PLATFORM=offscreen \
    DBUS_SESSION_BUS_ADDRESS=disabled: "$kelvo" 2>/dev/null &
  pid=$!
  if [ "$1" = ready ]; then
    until ls "$home"/run/kelvo-*.socket >/dev/null 2>&1 && [ -d "$home/data/applications" ]; do
      sleep 0.02
    done
    end=$(date +%s.%N)
    kill -TERM "$pid"
    wait "$pid" || true
  else
    sleep "$(echo "$1 / 1000" | bc -l)"
    local sent
    sent=$(date +%s.%N)
    kill -TERM "$pid"
    wait "$pid" || true
    end=$(date +%s.%N)
    start=$sent
  fi
  echo "$end - $start" | bc -l
}

printf 'document: %s MB title, %s bytes\n' "$size" "$(stat -c %s "$work/large.json")"
printf 'launch until ready, no signal: %.2f s\n' "$(run ready)"
printf 'SIGTERM %s ms after launch, until gone: %.2f s\n' "$delay" "$(run "$delay")"
