#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Resident memory of a process by mapping (a library, a file, [heap], anonymous), read from
a saved /proc/PID/smaps (tools/measure_memory.sh --smaps keeps one per run).

  tools/smaps_summary.py RUN.smaps                 the largest mappings, KiB
  tools/smaps_summary.py BASE.smaps RUN.smaps      where RUN differs from BASE, largest first,
                                                   and what RUN maps that BASE does not
"""
import collections
import os
import re
import sys

FIELDS = ["Rss", "Anonymous", "Private_Dirty", "Private_Clean", "Shared_Clean", "Shared_Dirty"]
HEADER = re.compile(r"^[0-9a-f]+-[0-9a-f]+ \S+ \S+ \S+ \S+\s*(.*)$")


def mapping_name(path):
    if not path:
        return "[anonymous]"
    if not path.startswith("/"):
        return path
    # One row per library, whatever its version suffix.
    return re.sub(r"\.so[.0-9]*$", ".so", os.path.basename(path))


def read(file):
    sums = collections.defaultdict(collections.Counter)
    name = None
    with open(file) as lines:
        for line in lines:
            header = HEADER.match(line)
            if header:
                name = mapping_name(header.group(1).strip())
                sums[name]["mappings"] += 1
                continue
            key, _, value = line.partition(":")
            if key in FIELDS and name is not None:
                sums[name][key] += int(value.split()[0])
    return sums


def main(args):
    if len(args) not in (1, 2):
        sys.exit(__doc__)
    run = read(args[-1])
    if len(args) == 1:
        print(f"{'mapping':40} " + " ".join(f"{f:>13}" for f in FIELDS))
        for name in sorted(run, key=lambda n: -run[n]["Rss"])[:50]:
            print(f"{name[:40]:40} " + " ".join(f"{run[name][f]:13}" for f in FIELDS))
        print(f"{'total':40} " + " ".join(f"{sum(r[f] for r in run.values()):13}" for f in FIELDS))
        return
    base = read(args[0])
    empty = collections.Counter()
    rss = lambda sums, name: sums.get(name, empty)["Rss"]
    names = set(base) | set(run)
    print(f"{'mapping':40} {'base':>8} {'run':>8} {'more':>8} {'run anon':>9}")
    for name in sorted(names, key=lambda n: rss(base, n) - rss(run, n)):
        more = rss(run, name) - rss(base, name)
        if more:
            anonymous = run.get(name, empty)["Anonymous"]
            print(f"{name[:40]:40} {rss(base, name):8} {rss(run, name):8} {more:8} {anonymous:9}")
    total = lambda sums: sum(r["Rss"] for r in sums.values())
    print(f"{'total':40} {total(base):8} {total(run):8} {total(run) - total(base):8}")
    only = sorted((n for n in run if n not in base and ".so" in n), key=lambda n: -rss(run, n))
    print(f"libraries only in the run: {len(only)}, {sum(rss(run, n) for n in only)} KiB:")
    print(" ".join(f"{n} {rss(run, n)}" for n in only))

if __name__ == "__main__":
    main(sys.argv[1:])
