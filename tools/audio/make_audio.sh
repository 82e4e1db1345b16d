#!/usr/bin/env bash
# Makes the game's music and sound effects from scratch with sox (synthesis, mixing, reverb) and lame (MP3).
#   make_audio.sh <media folder> [piece...]
# writes <media>/bgm/*.mp3 and <media>/sound/*.mp3 (+ click.wav), or only the pieces named (op, story_calm,
# story_tension, battle, battle_hill; page, door, sword, attack, Ranged, magic, march, horn, click). Everything
# is synthesised: plucked-string arpeggios over soft pads and a bass for the music (war drums under the battle
# on the hill), shaped noise and tones for the effects.
# Every run makes the same files: sox draws its noise, plucks and dither from a fixed seed.
set -euo pipefail

MEDIA=${1:?usage: make_audio.sh <media folder> [piece...]}
shift
RATE=44100
BGM=$MEDIA/bgm
SOUND=$MEDIA/sound
mkdir -p "$BGM" "$SOUND"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

# sox warns about clipping it has already handled; the final gain stage keeps levels in range. -R: the
# repeatable mode, in which sox seeds its random numbers the same on every run.
sx() { sox -V1 -R "$@"; }

mp3() { lame --quiet --noreplaygain -b "${3:-128}" "$1" "$2"; }

# notes_at OUT LENGTH STEP VOICE NOTE... : each note on its own channel, started STEP seconds after the
# previous one, all mixed to one mono track of LENGTH seconds.
notes_at() {
  local out=$1 len=$2 step=$3 voice=$4
  shift 4
  local synths=() delays=() i=0
  for note in "$@"; do
    synths+=("$voice" "$note")
    delays+=("$(awk -v i="$i" -v s="$step" 'BEGIN { printf "%.4f", i * s }')")
    i=$((i + 1))
  done
  sx -r $RATE -c $# -n -b 16 "$out" synth "$len" "${synths[@]}" delay "${delays[@]}" remix - trim 0 "$len"
}

# chord OUT LENGTH WAVE NOTE... : the notes held together with a slow swell and release.
chord() {
  local out=$1 len=$2 wave=$3
  shift 3
  local synths=()
  for note in "$@"; do synths+=("$wave" "$note"); done
  sx -r $RATE -c $# -n -b 16 "$out" synth "$len" "${synths[@]}" remix - fade t 0.35 "$len" 0.6
}

# song_wav NAME BAR_SECONDS ARP_STEP PAD_WAVE ARP_VOICE BAR... where each BAR is
#   "bass1 bass2|pad notes|arpeggio notes"
# Bars are laid one after another; what rings on past the end (note tails, reverb) is folded back onto the
# start, so the file loops without a gap or a click. Leaves the loop in WORK/NAME/loop.wav.
song_wav() {
  local name=$1 bar=$2 step=$3 padwave=$4 voice=$5
  shift 5
  local index=0 inputs=()
  for bar_notes in "$@"; do
    IFS='|' read -r bass pad arp <<<"$bar_notes"
    local dir=$WORK/$name/$index
    mkdir -p "$dir"
    local tail
    tail=$(awk -v b="$bar" 'BEGIN { print b + 2 }')
    # shellcheck disable=SC2086
    notes_at "$dir/arp.wav" "$tail" "$step" "$voice" $arp
    # shellcheck disable=SC2086
    chord "$dir/pad.wav" "$bar" "$padwave" $pad
    # shellcheck disable=SC2086
    notes_at "$dir/bass.wav" "$tail" "$(awk -v b="$bar" 'BEGIN { print b / 2 }')" pluck $bass
    sx -m -v 0.9 "$dir/arp.wav" -v 0.35 "$dir/pad.wav" -v 0.8 "$dir/bass.wav" "$dir/bar.wav" \
      pad "$(awk -v b="$bar" -v i="$index" 'BEGIN { print b * i }')"
    inputs+=(-v 1 "$dir/bar.wav")
    index=$((index + 1))
  done
  local total
  total=$(awk -v b="$bar" -v n="$index" 'BEGIN { print b * n }')
  local full=$WORK/$name/full.wav
  if [ "${#inputs[@]}" -gt 2 ]; then
    sx -m "${inputs[@]}" "$full" channels 2 reverb 40 50 80 100 15 gain -n -4
  else
    sx "${inputs[2]}" "$full" channels 2 reverb 40 50 80 100 15 gain -n -4
  fi
  sx "$full" "$WORK/$name/body.wav" trim 0 "$total"
  sx "$full" "$WORK/$name/tail.wav" trim "$total"
  sx -m -v 1 "$WORK/$name/body.wav" -v 1 "$WORK/$name/tail.wav" "$WORK/$name/loop.wav" trim 0 "$total" gain -n -3
}

# song: song_wav, then the loop as BGM/NAME.mp3.
song() {
  song_wav "$@"
  mp3 "$WORK/$1/loop.wav" "$BGM/$1.mp3" 160
}

# drums OUT BAR_SECONDS BARS HIT... : war drums, one bar's hits (in beats of a quarter bar) repeated for BARS
# bars; a hit is a low skin thump with a slap of noise.
drums() {
  local out=$1 bar=$2 bars=$3
  shift 3
  local dir=$WORK/drums
  mkdir -p "$dir"
  sx -r $RATE -c 2 -n -b 16 "$dir/hit.wav" synth 0.35 sine 95-42 brownnoise remix 1v1,2v0.35 lowpass 700 fade 0 0.35 0.3
  local inputs=() i=0
  for b in $(seq 0 $((bars - 1))); do
    for beat in "$@"; do
      sx "$dir/hit.wav" "$dir/hit$i.wav" pad "$(awk -v b="$b" -v t="$beat" -v l="$bar" 'BEGIN { print b * l + t * l / 4 }')"
      inputs+=(-v 1 "$dir/hit$i.wav")
      i=$((i + 1))
    done
  done
  local total
  total=$(awk -v b="$bar" -v n="$bars" 'BEGIN { print b * n }')
  sx -m "${inputs[@]}" "$dir/all.wav" channels 2 reverb 20 50 60 gain -n -6
  sx "$dir/all.wav" "$out" pad 0 1 trim 0 "$total"
}

# --- music ---------------------------------------------------------------------------------------------

# Main menu: bright C major, 12 bars of 2 s, eighth-note arpeggios.
make_op() {
  song op 2 0.25 triangle pluck \
    "C2 G2|C3 E3 G3|C4 E4 G4 C5 E5 C5 G4 E4" \
    "G1 D2|B2 D3 G3|G3 B3 D4 G4 B4 G4 D4 B3" \
    "A1 E2|A2 C3 E3|A3 C4 E4 A4 C5 A4 E4 C4" \
    "F1 C2|F2 A2 C3|F3 A3 C4 F4 A4 F4 C4 A3" \
    "C2 G2|C3 E3 G3|E4 G4 C5 E5 G5 E5 C5 G4" \
    "G1 D2|B2 D3 G3|D4 G4 B4 D5 G5 D5 B4 G4" \
    "F1 C2|F2 A2 C3|C4 F4 A4 C5 F5 C5 A4 F4" \
    "G1 D2|G2 B2 D3|B3 D4 G4 B4 D5 B4 G4 D4" \
    "A1 E2|A2 C3 E3|C4 E4 A4 C5 E5 C5 A4 E4" \
    "E1 B1|G2 B2 E3|B3 E4 G4 B4 E5 B4 G4 E4" \
    "F1 C2|F2 A2 C3|A3 C4 F4 A4 C5 A4 F4 C4" \
    "G1 D2|G2 B2 D3 F3|G3 B3 D4 F4 G4 F4 D4 B3"
}

# Story, calm: F major, slower bars of 3 s, gentle sine pad.
make_story_calm() {
  song story_calm 3 0.5 sine pluck \
    "F1 C2|F3 A3 C4|F3 C4 A4 F4 C4 A3" \
    "D2 A1|D3 F3 A3|D3 A3 F4 D4 A3 F3" \
    "Bb1 F2|Bb2 D3 F3|Bb3 D4 F4 D4 Bb3 F3" \
    "C2 G2|C3 E3 G3|C4 E4 G4 E4 C4 G3" \
    "F1 C2|F3 A3 C4|A3 C4 F4 A4 F4 C4" \
    "D2 A1|D3 F3 A3|F3 A3 D4 F4 D4 A3" \
    "Bb1 F2|Bb2 D3 F3|F3 Bb3 D4 F4 D4 Bb3" \
    "C2 G2|C3 E3 G3 Bb3|E3 G3 C4 E4 G4 Bb4"
}

# Story, tension: A minor, low and restless: fast sixteenths under a dark square pad.
make_story_tension() {
  song story_tension 2 0.125 square pluck \
    "A1 A1|A2 C3 E3|A2 E3 A3 E3 A2 E3 A3 C4 A2 E3 A3 E3 A2 E3 C4 E3" \
    "A1 A1|A2 C3 F3|A2 F3 A3 F3 A2 F3 A3 C4 A2 F3 A3 F3 A2 F3 C4 F3" \
    "D2 D2|D3 F3 A3|D3 A3 D4 A3 D3 A3 D4 F4 D3 A3 D4 A3 D3 A3 F4 A3" \
    "E1 E2|E3 G#3 B3|E3 B3 E4 B3 E3 B3 G#3 B3 E3 B3 E4 B3 E3 G#3 B3 D4" \
    "A1 A1|A2 C3 E3|A2 E3 A3 E3 A2 E3 A3 C4 A2 E3 A3 E3 A2 E3 C4 E3" \
    "F1 F1|F2 A2 C3|F2 C3 F3 C3 F2 C3 A3 C3 F2 C3 F3 C3 F2 C3 A3 C4" \
    "D2 D2|D3 F3 A3|D3 A3 D4 A3 D3 A3 D4 F4 D3 A3 D4 A3 D3 A3 F4 A3" \
    "E1 E2|E3 G#3 B3 D4|E3 B3 E4 B3 E3 B3 G#3 B3 E3 B3 E4 G#4 E4 D4 B3 G#3"
}

# Battle: D minor, driving.
make_battle() {
  song battle 1.6 0.1 sawtooth pluck \
    "D2 D2|D3 F3 A3|D3 D4 A3 D4 F4 D4 A3 D4 D3 D4 A3 D4 F4 D4 A3 D4" \
    "Bb1 Bb1|Bb2 D3 F3|Bb2 Bb3 F3 Bb3 D4 Bb3 F3 Bb3 Bb2 Bb3 F3 Bb3 D4 Bb3 F3 Bb3" \
    "C2 C2|C3 E3 G3|C3 C4 G3 C4 E4 C4 G3 C4 C3 C4 G3 C4 E4 C4 G3 C4" \
    "A1 A1|A2 C#3 E3|A2 A3 E3 A3 C#4 A3 E3 A3 A2 A3 E3 A3 C#4 E4 A4 E4" \
    "D2 D2|D3 F3 A3|D3 D4 A3 D4 F4 D4 A3 D4 D3 D4 A3 D4 F4 D4 A3 D4" \
    "G1 G1|G2 Bb2 D3|G2 G3 D3 G3 Bb3 G3 D3 G3 G2 G3 D3 G3 Bb3 G3 D3 G3" \
    "A1 A1|A2 C#3 E3|A2 A3 E3 A3 C#4 A3 E3 A3 A2 A3 E3 A3 C#4 A3 E3 A3" \
    "A1 A1|A2 C#3 E3 G3|A2 A3 E3 A3 C#4 A3 E3 A3 E3 A3 C#4 E4 G4 E4 C#4 A3"
}

# The battle on the beacon hill: E minor, war drums under a driving arpeggio, brighter where the relief is
# hoped for (the G and D bars).
make_battle_hill() {
  song_wav battle_hill 1.5 0.09375 sawtooth pluck \
    "E2 E2|E3 G3 B3|E3 B3 E4 B3 G3 B3 E4 G4 E3 B3 E4 B3 G3 B3 E4 B3" \
    "C2 C2|C3 E3 G3|C3 G3 C4 G3 E3 G3 C4 E4 C3 G3 C4 G3 E3 G3 C4 G3" \
    "D2 D2|D3 F#3 A3|D3 A3 D4 A3 F#3 A3 D4 F#4 D3 A3 D4 A3 F#3 A3 D4 A3" \
    "B1 B1|B2 D#3 F#3|B2 F#3 B3 F#3 D#3 F#3 B3 D#4 B2 F#3 B3 F#3 D#4 F#4 B4 F#4" \
    "E2 E2|E3 G3 B3|E3 B3 E4 B3 G3 B3 E4 G4 E3 B3 E4 B3 G3 B3 E4 B3" \
    "G1 G1|G2 B2 D3|G2 D3 G3 D3 B2 D3 G3 B3 G2 D3 G3 D3 B3 D4 G4 D4" \
    "D2 D2|D3 F#3 A3|D3 A3 D4 A3 F#3 A3 D4 F#4 D3 A3 D4 A3 F#4 A4 D5 A4" \
    "B1 B1|B2 D#3 F#3 A3|B2 F#3 B3 F#3 D#3 F#3 B3 D#4 F#3 B3 D#4 F#4 A4 F#4 D#4 B3"
  drums "$WORK/battle_hill/drums.wav" 1.5 8 0 1.5 2 3
  sx -m -v 1 "$WORK/battle_hill/loop.wav" -v 0.9 "$WORK/battle_hill/drums.wav" "$WORK/battle_hill/mixed.wav" gain -n -3
  mp3 "$WORK/battle_hill/mixed.wav" "$BGM/battle_hill.mp3" 160
}

# --- sound effects -------------------------------------------------------------------------------------

fx=$WORK/fx
mkdir -p "$fx"

# Page turn: two rustles of high, filtered noise.
make_page() {
  sx -r $RATE -c 1 -n -b 16 "$fx/rustle.wav" synth 0.22 pinknoise highpass 1800 lowpass 7000 fade q 0.04 0.22 0.14
  sx "$fx/rustle.wav" "$fx/rustle2.wav" pad 0.12 speed 1.15
  sx -m -v 1 "$fx/rustle.wav" -v 0.8 "$fx/rustle2.wav" "$fx/page.wav" gain -n -2
  mp3 "$fx/page.wav" "$SOUND/page.mp3"
}

# Door: a creaking hinge, then the thud of the door closing.
make_door() {
  sx -r $RATE -c 1 -n -b 16 "$fx/creak.wav" synth 0.9 sawtooth 95-150 tremolo 28 90 bandpass 700 400 fade t 0.1 0.9 0.2 gain -8
  sx -r $RATE -c 2 -n -b 16 "$fx/thud.wav" synth 0.45 sine 70-38 brownnoise remix - lowpass 300 fade 0 0.45 0.4 pad 0.85
  sx -m -v 0.7 "$fx/creak.wav" -v 1 "$fx/thud.wav" "$fx/door.wav" reverb 30 50 40 gain -n -2
  mp3 "$fx/door.wav" "$SOUND/door.mp3"
}

# Sword drawn and struck: a scrape, then inharmonic metal partials ringing out.
make_sword() {
  sx -r $RATE -c 1 -n -b 16 "$fx/scrape.wav" synth 0.3 whitenoise bandpass 3800 2000 fade q 0.25 0.3 0.05 gain -10
  sx -r $RATE -c 4 -n -b 16 "$fx/ring.wav" synth 1.4 pluck 1318 pluck 1867 pluck 2493 pluck 3320 remix - pad 0.28
  sx -m -v 1 "$fx/scrape.wav" -v 1 "$fx/ring.wav" "$fx/sword.wav" reverb 25 40 30 gain -n -2
  mp3 "$fx/sword.wav" "$SOUND/sword.mp3"
}

# Melee attack: a swing, the impact and a short clang.
make_attack() {
  sx -r $RATE -c 1 -n -b 16 "$fx/swing.wav" synth 0.28 pinknoise bandpass 1100 900 fade q 0.2 0.28 0.08
  sx -r $RATE -c 2 -n -b 16 "$fx/impact.wav" synth 0.25 sine 140-45 brownnoise remix - lowpass 500 fade 0 0.25 0.22 pad 0.24
  sx -r $RATE -c 2 -n -b 16 "$fx/clank.wav" synth 0.5 pluck 880 pluck 1410 remix - gain -6 pad 0.25
  sx -m -v 0.8 "$fx/swing.wav" -v 1 "$fx/impact.wav" -v 0.7 "$fx/clank.wav" "$fx/attack.wav" gain -n -2
  mp3 "$fx/attack.wav" "$SOUND/attack.mp3"
}

# Ranged attack: bowstrings twang, arrows whistle away, a dull landing.
make_Ranged() {
  sx -r $RATE -c 3 -n -b 16 "$fx/twang.wav" synth 0.5 pluck 196 pluck 207 pluck 185 delay 0 0.03 0.07 remix -
  sx -r $RATE -c 1 -n -b 16 "$fx/whistle.wav" synth 0.7 pinknoise bandpass 2600 700 fade q 0.3 0.7 0.35 pad 0.12
  sx -r $RATE -c 1 -n -b 16 "$fx/land.wav" synth 0.15 brownnoise lowpass 400 fade 0 0.15 0.13 pad 0.8
  sx -m -v 0.9 "$fx/twang.wav" -v 0.8 "$fx/whistle.wav" -v 0.8 "$fx/land.wav" "$fx/ranged.wav" gain -n -2
  mp3 "$fx/ranged.wav" "$SOUND/Ranged.mp3"
}

# Magic: a shimmer of high tones rising out of nothing.
make_magic() {
  sx -r $RATE -c 4 -n -b 16 "$fx/magic.wav" synth 1.6 sine 880-1320 sine 1108-1661 sine 1318-1975 sine 1760-2637 \
    remix - tremolo 9 60 fade t 0.4 1.6 0.7 reverb 50 30 70 gain -n -2
  mp3 "$fx/magic.wav" "$SOUND/magic.mp3"
}

# Marching feet: four steps in 2 s, a seamless loop.
make_march() {
  sx -r $RATE -c 2 -n -b 16 "$fx/step.wav" synth 0.14 brownnoise pinknoise remix 1v0.9,2v0.2 highpass 40 lowpass 900 fade 0 0.14 0.12
  for i in 0 1 2 3; do
    sx "$fx/step.wav" "$fx/step$i.wav" pad "$(awk -v i="$i" 'BEGIN { print i * 0.5 }')" speed "1.0$i"
  done
  sx -m -v 1 "$fx/step0.wav" -v 1 "$fx/step1.wav" -v 1 "$fx/step2.wav" -v 1 "$fx/step3.wav" "$fx/march.wav" pad 0 2 trim 0 2 gain -n -3
  mp3 "$fx/march.wav" "$SOUND/march.mp3"
}

# A war horn: two brassy voices a fifth apart swell, hold and fall away over the hills.
make_horn() {
  sx -r $RATE -c 2 -n -b 16 "$fx/horn.wav" synth 1.8 sawtooth 146.8 sawtooth 220 remix - lowpass 900 lowpass 1400 \
    tremolo 5 12 fade t 0.25 1.8 0.7 channels 2 reverb 60 50 90 gain -n -3
  mp3 "$fx/horn.wav" "$SOUND/horn.mp3"
}

# Interface click, kept as WAV.
make_click() {
  sx -r $RATE -c 1 -n -b 16 "$SOUND/click.wav" synth 0.035 sine 1900 fade 0 0.035 0.03 gain -6
}

# --- what to make ----------------------------------------------------------------------------------------

PIECES=(op story_calm story_tension battle battle_hill page door sword attack Ranged magic march horn click)
if [ $# -gt 0 ]; then
  for piece in "$@"; do
    [[ " ${PIECES[*]} " == *" $piece "* ]] || { echo "make_audio: no piece named $piece" >&2; exit 2; }
  done
  PIECES=("$@")
fi
for piece in "${PIECES[@]}"; do
  "make_$piece"
done

echo "make_audio: ${PIECES[*]} in $BGM and $SOUND"
