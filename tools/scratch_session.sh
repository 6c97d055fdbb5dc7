# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# Sourced by the measurement scripts that run Kelvo as a user would.
# scratch_session: a scratch folder (`scratch`) holding the run's own home, runtime, data,
# config and cache folders, exported with QT_QPA_PLATFORM=xcb, TZ=UTC and LANG=C.UTF-8;
# every process id the script adds to `pids` is ended, and the folder removed, at exit.
scratch_session() {
  scratch=$(mktemp -d)
  pids=()
  trap scratch_cleanup EXIT
  mkdir -m 700 "$scratch/runtime"
  export XDG_RUNTIME_DIR="$scratch/runtime" XDG_DATA_HOME="$scratch/data" HOME="$scratch/home"
  export XDG_CONFIG_HOME="$scratch/config" XDG_CACHE_HOME="$scratch/cache"
  export QT_QPA_PLATFORM=xcb TZ=UTC LANG=C.UTF-8
  mkdir -p "$HOME"
}

scratch_cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$scratch"
}
