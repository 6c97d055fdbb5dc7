# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the scripts that run under Xvfb.
# start_xvfb WxH [COMMAND...]: starts Xvfb (through COMMAND, e.g. `env NAME=value`, when
# given) on the first free display and waits until it listens; sets `display` (":N") and
# `xvfb_pid`. The server picks the number and takes its lock itself (-displayfd), so two
# runs at once never pick the same one and a display in use is never taken. Returns
# non-zero when no server came up.
start_xvfb() {
  local screen=$1 number
  shift
  number=$(mktemp)
  "$@" Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp 3>"$number" >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do
    [ -s "$number" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
  done
  display=:$(tr -d '[:space:]' <"$number")
  rm -f "$number"
  [ "$display" != ":" ]
}
