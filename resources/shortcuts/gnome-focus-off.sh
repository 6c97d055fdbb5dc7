#!/bin/sh
# Kelvo Focus Off for GNOME: shows notification banners again and cancels the timer of
# Kelvo Focus On. To use: copy into the shortcuts folder as "Kelvo Focus Off" and run:
# chmod 700 "Kelvo Focus Off"
set -eu
# Its state stays in a folder only the user can write to: the session's runtime folder,
# else "Quorvel" in the user's cache folder (made 0700). A shared folder such as /tmp
# would let another user plant the file first. The script enters the folder before it
# checks it and then works only inside it, so a folder exchanged for another under the
# same name after the check (its parent may be open to others) is never the one used.
private() { [ -O . ] && case $(stat -c %a .) in *[2367]? | *[2367]) false ;; esac; }
if [ -z "${XDG_RUNTIME_DIR:-}" ] || ! cd -P -- "$XDG_RUNTIME_DIR" 2>/dev/null || ! private; then
    case ${XDG_CACHE_HOME:-} in /*) dir=$XDG_CACHE_HOME/Quorvel ;; *) dir=$HOME/.cache/Quorvel ;; esac
    (umask 077 && mkdir -p "$dir")
    if ! cd -P -- "$dir" 2>/dev/null || ! private; then
        echo "Not a folder of yours: $dir" >&2
        exit 1
    fi
fi
state=kelvo-focus-gnome.pid
# The state holds the timer's process id and start time (/proc/PID/stat, field 22): a
# process that got the same id later has another start time and is left alone.
started() { sed 's/.*) //' "/proc/$1/stat" 2>/dev/null | cut -d ' ' -f 20; }
stop_timer() {
    [ -f "$state" ] || return 0
    pid='' start=''
    # Read from the file as opened, once its owner is checked on that same descriptor.
    { if [ -O "/proc/$$/fd/3" ] && [ -f "/proc/$$/fd/3" ]; then read -r pid start <&3 || true; fi; } 3<"$state" || true
    case $pid in
    '' | *[!0-9]*) ;;
    *) if [ -n "$start" ] && [ "$(started "$pid")" = "$start" ]; then kill -TERM "-$pid" 2>/dev/null || true; fi ;;
    esac
    rm -f "$state"
}
stop_timer
gsettings set org.gnome.desktop.notifications show-banners true
