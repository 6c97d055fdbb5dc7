#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command inside a private session bus with an unlocked GNOME Keyring, so tests
# of the Secret Service never touch the user's own keyring. Without DISPLAY the keyring
# never tries to show a prompt.
set -eu
unset DISPLAY WAYLAND_DISPLAY
if [ -z "${XDG_RUNTIME_DIR:-}" ] || [ ! -d "$XDG_RUNTIME_DIR" ]; then
  XDG_RUNTIME_DIR=$(mktemp -d)
  export XDG_RUNTIME_DIR
fi
# The keyring's files go to a throwaway home.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export XDG_DATA_HOME="$scratch/data" XDG_CONFIG_HOME="$scratch/config" KELVO_PRIVATE_KEYRING=1
exec dbus-run-session -- sh -c '
  eval "$(printf kelvo-test | gnome-keyring-daemon --unlock --components=secrets --daemonize)"
  exec "$@"' sh "$@"
