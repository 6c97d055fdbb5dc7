#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when PROGRAM needs, directly or through another library, a library whose file
# name starts with one of the NAMEs (as "libgio" matches libgio-2.0.so.0).
#   tools/check_not_linked.sh PROGRAM NAME...
set -eu
program=${1:?usage: tools/check_not_linked.sh PROGRAM NAME...}
shift
libraries=$(ldd "$program") || { echo "ldd could not read $program" >&2; exit 2; }
status=0
for name in "$@"; do
  found=$(printf '%s\n' "$libraries" | awk -v n="$name" 'index($1, n) == 1 { print $1 }')
  if [ -n "$found" ]; then
    echo "$program needs $found" >&2
    status=1
  fi
done
[ $status -eq 0 ] && echo "$program needs none of: $*"
exit $status
