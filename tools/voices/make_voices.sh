#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Speaks each line of lines.tsv with espeak-ng in its language and encodes it as a
# small mono mp3 named by its voice id.
#   make_voices.sh OUT_DIR
set -euo pipefail
out=${1:?voice clip folder}
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$out"
# Repeatable output: no dither in sox.
export SOX_OPTS="-R -D"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

while IFS=$'\t' read -r id lang text; do
  case "$id" in ''|'#'*) continue ;; esac
  # A warm, unhurried voice: a little higher pitch, slower than the default rate.
  espeak-ng -v "$lang" -p 58 -s 140 -a 110 -g 2 -w "$tmp/raw.wav" -- "$text"
  # Soft edges and a gentle, consistent loudness across clips.
  sox "$tmp/raw.wav" -r 22050 -c 1 "$tmp/clip.wav" gain -4 highpass 80 gain -n -3 pad 0.05 0.15
  lame --quiet -m m -b 48 --noreplaygain "$tmp/clip.wav" "$out/$id.mp3"
done < "$here/lines.tsv"
