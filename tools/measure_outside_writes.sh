#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The long run of the outside-writer race: another program rewrites the state document
# every 1 to 5 ms (each time adding a reminder named for that write) while the store saves
# every few ms, for minutes, in each way of writing: renamed over the document with the
# store exchanging its file into place, renamed over it where the store cannot exchange
# (as on a FUSE mount), and written in place, with and without the exchange, also with the
# writer held up between emptying the file and writing it, with a writer that opens and reads
# the file and is held up 0.2 to 2 s before it writes it while the store saves every 25 ms,
# and with the store saving on its own thread (as it does a large document) while changes go
# on. Each line
# counts the writes, the saves, the writes found neither in the document nor in a copy
# kept beside it (lost), and the copies kept. The "kill-" ways run 50 times, each killed
# (SIGKILL) 1 to 8 s in and followed by a start, and count the writes done before a kill.
#
# "same-size" has the other program change only the digits of a member Kelvo does not know,
# in place, the file keeping its size (written over from its start; "same-size-truncated":
# emptied first), and counts the edits it found undone when it next read the file.
#
# Any way prefixed "load-" runs with CPU hogs beside it (HOGS of them, default four for
# each core, each stopping itself after the run's seconds and a minute more), as on a
# machine at a load of 30 and more: the store and its starts are held up between any two
# steps, and runs killed one after another leave many hidden files.
#
# Last, "fuse-kill-in-place" runs "kill-in-place" on a FUSE mount made for it with bindfs
# (Debian's bindfs and fuse3), where no two files can be exchanged nor renamed without
# replacing: the store takes its own way there (the file in place moved out, then the new
# one linked in), with the real file system's timing, while a writer in place is killed
# around it, for at most the seconds given (a start there takes long while the hidden
# files of many kills wait). Without bindfs it is left out, said so.
#
# Usage: tools/measure_outside_writes.sh [BUILD_DIR, default build] [seconds per way, default
# 150] [folder on the file system to try, default a new one under $TMPDIR or /tmp; for a FUSE
# mount, one made with `bindfs FOLDER MOUNT`, unmounted with `fusermount -u`]
# MODES="kill-in-place fuse-kill-in-place" picks the ways run (default: all).
set -euo pipefail
build=${1:-build}
seconds=${2:-150}
base=${3:-${TMPDIR:-/tmp}}
modes=${MODES:-exchange rename in-place in-place-rename in-place-held-up held-open \
exchange-background in-place-background same-size same-size-truncated kill-exchange \
kill-in-place load-kill-rename load-kill-in-place fuse-kill-in-place}
hogs=${HOGS:-$((4 * $(nproc)))}
cmake --build "$build" -j3 --target outside_writes_bench >/dev/null
scratch=$(mktemp -d "$base/kelvo-outside-writes-XXXXXX")
mounted=
hogging=()
stop_hogs() {
    for pid in "${hogging[@]}"; do kill "$pid" 2>/dev/null || true; done
    hogging=()
}
trap 'stop_hogs; [ -z "$mounted" ] || fusermount -u "$mounted"; rm -rf "$scratch"' EXIT
echo "on $(stat -f -c %T "$scratch") ($scratch), $seconds s each"
status=0
for mode in $modes; do
    if [ "${mode#load-}" != "$mode" ]; then
        # Busy loops bounded in time: they stop themselves if this script is killed.
        for _ in $(seq "$hogs"); do
            timeout $((seconds + 60)) sh -c 'while :; do :; done' &
            hogging+=($!)
        done
        echo "$mode: $hogs CPU hogs beside it"
        mkdir "$scratch/$mode"
        # With kills too, the seconds bound the run.
        "$build/bench/outside_writes_bench" "$seconds" "${mode#load-}" "$scratch/$mode" || status=1
        stop_hogs
        continue
    fi
    if [ "$mode" = fuse-kill-in-place ]; then
        if ! command -v bindfs >/dev/null || ! command -v fusermount >/dev/null; then
            echo "$mode: left out, no bindfs (apt-get install bindfs fuse3)"
            continue
        fi
        mkdir "$scratch/fuse-backing" "$scratch/fuse"
        bindfs "$scratch/fuse-backing" "$scratch/fuse"
        mounted="$scratch/fuse"
        mkdir "$mounted/$mode"
        echo "$mode: on $(stat -f -c %T "$mounted/$mode") ($mounted)"
        "$build/bench/outside_writes_bench" "$seconds" kill-in-place "$mounted/$mode" |
            sed 's/^kill-in-place /fuse-kill-in-place/' || status=1
        fusermount -u "$mounted"
        mounted=
        continue
    fi
    mkdir "$scratch/$mode"
    # The other ways with kills make their 50 kills whatever the time.
    case $mode in kill-*) limit=0 ;; *) limit=$seconds ;; esac
    "$build/bench/outside_writes_bench" "$limit" "$mode" "$scratch/$mode" || status=1
done
exit $status
