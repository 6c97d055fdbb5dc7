#!/bin/sh
# Runs a command inside a private session bus that activates nothing, with throwaway
# home folders, so tests of the desktop's calendar service (which they start and stop
# themselves) never touch the user's own calendars.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
unset DISPLAY WAYLAND_DISPLAY
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -m 700 "$scratch/runtime"
export XDG_RUNTIME_DIR="$scratch/runtime" HOME="$scratch/home" \
  XDG_DATA_HOME="$scratch/data" XDG_CONFIG_HOME="$scratch/config" \
  XDG_CACHE_HOME="$scratch/cache" GSETTINGS_BACKEND=memory KELVO_PRIVATE_EDS_BUS=1
dbus-run-session --config-file="$here/eds_test_bus.conf" -- "$@"
