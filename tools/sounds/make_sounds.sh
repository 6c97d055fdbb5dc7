#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Synthesises the fourteen named notification sounds and the default "Kelvo" chime
# with sox. Each is short, soft at the edges (no clicks) and peaks well below full
# scale, so none startles at the default volume.
#   make_sounds.sh OUT_SOUNDS_DIR OUT_VOICES_DIR
set -euo pipefail
out=${1:?sounds folder}
voices=${2:?voice clip folder}
mkdir -p "$out" "$voices"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

rate=44100
# Repeatable output: fixed random numbers (noise), no dither.
export SOX_OPTS="-R -D"
# note FILE SECONDS SYNTH-ARGS... : one enveloped tone, decaying over its length.
note() {
  local file=$1 len=$2; shift 2
  sox -n -r $rate -c 1 -b 16 "$file" synth "$len" "$@" fade q 0.004 "$len" "$(awk -v l="$len" 'BEGIN { print l * 0.92 }')"
}
# stagger FILE GAP FILES... : plays the parts one after another, each GAP seconds after the last start.
stagger() {
  local file=$1 gap=$2; shift 2
  local args=() i=0
  for part in "$@"; do
    sox "$part" "$tmp/pad$i.wav" pad "$(awk -v g="$gap" -v i="$i" 'BEGIN { print g * i }')" 0
    args+=("$tmp/pad$i.wav"); i=$((i + 1))
  done
  if [ ${#args[@]} -eq 1 ]; then cp "${args[0]}" "$file"; else sox -m "${args[@]}" "$file"; fi
}
# finish IN OUT : normalise to a gentle peak, a short reverb tail, trim the silence.
finish() {
  sox "$1" "$tmp/fin.wav" gain -8 pad 0 0.25 reverb 18 50 40
  sox "$tmp/fin.wav" -r $rate -c 1 -b 16 "$2" gain -n -6 fade q 0 -0 0.06
}

# Glass: two bright bell partials, the default fallback sound.
note $tmp/g1.wav 0.9 sine 1568 ; note $tmp/g2.wav 0.7 sine 3136
sox -m -v 1 $tmp/g1.wav -v 0.35 $tmp/g2.wav $tmp/glass.wav
finish $tmp/glass.wav "$out/Glass.wav"

# Ping: one clear high ping.
note $tmp/p.wav 0.7 sine 1760
finish $tmp/p.wav "$out/Ping.wav"

# Tink: a very short, light metal tap.
note $tmp/t1.wav 0.18 sine 2637 ; note $tmp/t2.wav 0.12 sine 5274
sox -m $tmp/t1.wav -v 0.4 $tmp/t2.wav $tmp/tink.wav
finish $tmp/tink.wav "$out/Tink.wav"

# Basso: a soft low thump.
note $tmp/b.wav 0.5 sine 98 ; sox $tmp/b.wav $tmp/b2.wav lowpass 400 overdrive 4
finish $tmp/b2.wav "$out/Basso.wav"

# Blow: a breathy whoosh.
sox -n -r $rate -c 1 -b 16 $tmp/blow.wav synth 0.6 pinknoise bandpass 900 400 fade h 0.2 0.6 0.35
finish $tmp/blow.wav "$out/Blow.wav"

# Bottle: a hollow resonant "tok" sliding slightly upward.
sox -n -r $rate -c 1 -b 16 $tmp/bot.wav synth 0.35 sine 420-520 fade q 0.003 0.35 0.3
finish $tmp/bot.wav "$out/Bottle.wav"

# Frog: two quick low croaks.
sox -n -r $rate -c 1 -b 16 $tmp/f1.wav synth 0.12 square 190 tremolo 45 90 lowpass 900 fade q 0.005 0.12 0.06
stagger $tmp/frog.wav 0.16 $tmp/f1.wav $tmp/f1.wav
finish $tmp/frog.wav "$out/Frog.wav"

# Funk: a round bass blip that bends down.
sox -n -r $rate -c 1 -b 16 $tmp/funk.wav synth 0.35 sawtooth 220-150 lowpass 700 fade q 0.005 0.35 0.25
finish $tmp/funk.wav "$out/Funk.wav"

# Hero: a rising major arpeggio.
note $tmp/h1.wav 0.5 triangle 523 ; note $tmp/h2.wav 0.5 triangle 659
note $tmp/h3.wav 0.5 triangle 784 ; note $tmp/h4.wav 0.8 triangle 1047
stagger $tmp/hero.wav 0.09 $tmp/h1.wav $tmp/h2.wav $tmp/h3.wav $tmp/h4.wav
finish $tmp/hero.wav "$out/Hero.wav"

# Morse: dit dit dah.
sox -n -r $rate -c 1 -b 16 $tmp/dit.wav synth 0.06 sine 880 fade q 0.005 0.06 0.01
sox -n -r $rate -c 1 -b 16 $tmp/dah.wav synth 0.18 sine 880 fade q 0.005 0.18 0.01
stagger $tmp/morse.wav 0.12 $tmp/dit.wav $tmp/dit.wav
sox $tmp/morse.wav $tmp/dah.wav $tmp/morse2.wav
finish $tmp/morse2.wav "$out/Morse.wav"

# Pop: a soft bubble pop.
sox -n -r $rate -c 1 -b 16 $tmp/pop.wav synth 0.09 sine 300-1200 fade q 0.002 0.09 0.06
finish $tmp/pop.wav "$out/Pop.wav"

# Purr: a low, gently fluttering hum.
sox -n -r $rate -c 1 -b 16 $tmp/purr.wav synth 0.8 sine 110 sine 55 tremolo 24 70 lowpass 500 fade h 0.15 0.8 0.3
finish $tmp/purr.wav "$out/Purr.wav"

# Sosumi: two plucked notes, a friendly "ta-da".
sox -n -r $rate -c 1 -b 16 $tmp/s1.wav synth 0.5 pluck 659 fade q 0.003 0.5 0.4
sox -n -r $rate -c 1 -b 16 $tmp/s2.wav synth 0.7 pluck 988 fade q 0.003 0.7 0.6
stagger $tmp/sosumi.wav 0.13 $tmp/s1.wav $tmp/s2.wav
finish $tmp/sosumi.wav "$out/Sosumi.wav"

# Submarine: a sonar ping with echoes.
note $tmp/sub.wav 0.5 sine 740
sox $tmp/sub.wav $tmp/sub2.wav pad 0 0.9 echo 0.8 0.7 300 0.35 600 0.18
finish $tmp/sub2.wav "$out/Submarine.wav"

# Kelvo: the companion's own two-note chime, then a sparkle.
note $tmp/k1.wav 0.6 sine 784 ; note $tmp/k2.wav 0.9 sine 1175 ; note $tmp/k3.wav 0.5 sine 2349
stagger $tmp/kelvo.wav 0.16 $tmp/k1.wav $tmp/k2.wav $tmp/k3.wav
finish $tmp/kelvo.wav $tmp/kelvo2.wav
lame --quiet -m m -b 64 --noreplaygain $tmp/kelvo2.wav "$voices/Kelvo.mp3"
