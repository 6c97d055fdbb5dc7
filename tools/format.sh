#!/usr/bin/env bash
# Formats every C++ file of the tree with the repository's .clang-format.
# Usage: tools/format.sh          # rewrite the files in place
#        tools/format.sh --check  # list the files that differ and fail when there are any
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
command -v clang-format >/dev/null || { echo "clang-format is missing: run tools/setup.sh" >&2; exit 1; }
mapfile -t files < <(git ls-files -- 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' \
                                      'bench/*.cpp' 'tools/*.cpp' 'tools/*.h')
if [ "${1:-}" = "--check" ]; then
  unformatted=()
  for file in "${files[@]}"; do
    clang-format --style=file "$file" | cmp -s - "$file" || unformatted+=("$file")
  done
  if [ ${#unformatted[@]} -gt 0 ]; then
    printf 'Not formatted (run tools/format.sh):\n' >&2
    printf '  %s\n' "${unformatted[@]}" >&2
    exit 1
  fi
  echo "All ${#files[@]} files are formatted."
else
  clang-format -i --style=file "${files[@]}"
fi
