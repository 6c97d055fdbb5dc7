#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Formats every C++ file of the tree with the repository's .clang-format.
# Usage: tools/format.sh          # rewrite the files in place
#        tools/format.sh --check  # list the files that differ and fail when there are any
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
command -v clang-format >/dev/null || { echo "clang-format is missing: run tools/setup.sh" >&2; exit 1; }
mapfile -t files < <(git ls-files -- 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' \
                                      'bench/*.cpp' 'tools/*.cpp' 'tools/*.h' \
                                      'fuzz/*.cpp' 'fuzz/*.h')
if [ "${1:-}" = "--check" ]; then
  # One clang-format for fifty files, as many at once as there are cores: starting it
  # is most of its work.
  mapfile -t unformatted < <(printf '%s\0' "${files[@]}" |
    xargs -0 -n 50 -P "$(nproc)" clang-format --style=file --dry-run 2>&1 |
    sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: .*clang-format-violations.*/\1/p' | sort -u)
  if [ ${#unformatted[@]} -gt 0 ]; then
    printf 'Not formatted (run tools/format.sh):\n' >&2
    printf '  %s\n' "${unformatted[@]}" >&2
    exit 1
  fi
  echo "All ${#files[@]} files are formatted."
else
  clang-format -i --style=file "${files[@]}"
fi
