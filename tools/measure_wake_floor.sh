#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What one wake-up a second costs on this machine, by how much memory the sleeping
# process has resident: a program that sleeps a second at a time and touches nothing,
# holding 0 to 100 MiB of written pages. On bare metal the figures barely move; on a
# virtual machine that keeps shadow page tables, every wake-up pays for each mapped page,
# so two programs with the same work per wake-up differ by their resident sets alone
# (tools/measure_cost.sh prints each run's RSS beside its µs/s for that reason).
#
# Usage: tools/measure_wake_floor.sh [seconds per size, default 20] [MiB ...]
set -euo pipefail
span=${1:-20}
shift || true
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(0 10 25 50 100)
command -v cc >/dev/null || { echo "A C compiler is missing: run tools/setup.sh" >&2; exit 1; }
scratch=$(mktemp -d)
probe=
trap '[ -n "$probe" ] && kill "$probe" 2>/dev/null; rm -rf "$scratch"' EXIT
cat >"$scratch/sleeper.c" <<'EOF'
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <sys/mman.h>
int main(int argc, char **argv)
{
    size_t bytes = (size_t)atol(argv[1]) << 20;
    if (bytes) {
        char *pages = mmap(0, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (pages == MAP_FAILED)
            return 1;
        madvise(pages, bytes, MADV_NOHUGEPAGE);
        memset(pages, 1, bytes);
    }
    for (;;) {
        struct timespec second = { 1, 0 };
        nanosleep(&second, 0);
    }
}
EOF
cc -O2 -o "$scratch/sleeper" "$scratch/sleeper.c"
runtime() { awk '{print $1}' "/proc/$1/schedstat"; }
printf '%8s %8s %10s\n' "MiB" "RSS MiB" "µs/s"
for size in "${sizes[@]}"; do
  "$scratch/sleeper" "$size" &
  probe=$!
  sleep 3
  rss=$(awk '/^Rss:/ {printf "%.1f", $2 / 1024}' "/proc/$probe/smaps_rollup")
  a=$(runtime "$probe") t0=$(date +%s.%N)
  sleep "$span"
  b=$(runtime "$probe") t1=$(date +%s.%N)
  kill "$probe"; wait "$probe" 2>/dev/null || true
  probe=
  awk -v s="$size" -v r="$rss" -v a="$a" -v b="$b" -v t0="$t0" -v t1="$t1" \
    'BEGIN { printf "%8s %8s %10.0f\n", s, r, (b - a) / 1e3 / (t1 - t0) }'
done
echo "Load at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
