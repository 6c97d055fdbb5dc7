#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command inside a private session bus that activates nothing, with throwaway
# home folders, so tests of the desktop's calendar service (which they start and stop
# themselves) never touch the user's own calendars. A test may make a service startable
# on demand by writing its service file into $KELVO_TEST_SERVICES (an empty folder).
set -eu
here=$(cd "$(dirname "$0")" && pwd)
unset DISPLAY WAYLAND_DISPLAY
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -m 700 "$scratch/runtime"
export XDG_RUNTIME_DIR="$scratch/runtime" HOME="$scratch/home" \
  XDG_DATA_HOME="$scratch/data" XDG_CONFIG_HOME="$scratch/config" \
  XDG_CACHE_HOME="$scratch/cache" GSETTINGS_BACKEND=memory KELVO_PRIVATE_EDS_BUS=1
mkdir "$scratch/services"
sed "s|</busconfig>|  <servicedir>$scratch/services</servicedir>\n</busconfig>|" \
  "$here/eds_test_bus.conf" >"$scratch/bus.conf"
export KELVO_TEST_SERVICES="$scratch/services"
dbus-run-session --config-file="$scratch/bus.conf" -- "$@"
