# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by tools/run.sh and tools/test.sh as their first step: started with sudo after
# all, root installs what is missing and the script starts again as the user who typed
# it. A build by root would leave the build folders unwritable to that user, and Kelvo
# run as root would keep its data in /root, without the session's runtime folder and
# bus, which sudo drops; they are the user's own again here. Needs $root and the
# script's arguments.
if [ "$(id -u)" -eq 0 ] && [ -n "${SUDO_USER:-}" ] && [ "$SUDO_USER" != root ]; then
  "$root/tools/setup.sh"
  as_user_id=$(id -u "$SUDO_USER")
  as_user_runtime=/run/user/$as_user_id
  [ "$(stat -c %u "$as_user_runtime" 2>/dev/null)" = "$as_user_id" ] || as_user_runtime=
  echo "$(basename "$0"): going on as $SUDO_USER, not as root (sudo is needed only to install" \
    "packages, which it asks for itself)." >&2
  exec sudo -u "$SUDO_USER" -- env HOME="$(getent passwd "$SUDO_USER" | cut -d: -f6)" \
    USER="$SUDO_USER" LOGNAME="$SUDO_USER" ${as_user_runtime:+XDG_RUNTIME_DIR="$as_user_runtime"} \
    ${DISPLAY:+DISPLAY="$DISPLAY"} ${XAUTHORITY:+XAUTHORITY="$XAUTHORITY"} \
    ${WAYLAND_DISPLAY:+WAYLAND_DISPLAY="$WAYLAND_DISPLAY"} \
    ${KELVO_TEST_JOBS:+KELVO_TEST_JOBS="$KELVO_TEST_JOBS"} "$root/tools/$(basename "$0")" "$@"
fi
