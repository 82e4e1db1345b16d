#!/usr/bin/env bash
# Start-up times of the game: runs the built game a few times on a virtual display of its own and reports,
# from the moments the game writes into its log ("Start-up: ... N ms after the program started"), how long
# it took from the start of its process to the window, to the first drawn frame and to the main menu taking
# input (after the logo). Each run gets a game folder of its own beside the build's (its bin/ copied, media/
# linked), so the build's log and saves are not touched. A measurement, not a test: it fails only when the
# game does not get that far.
#
#   bench/startup.sh [build folder (default build)] [runs (default 3)]
set -euo pipefail

# One run on a display of its own: this script calls itself under xvfb-run with the run's folder.
if [ "${1:-}" = "--one-run" ]; then
  GAME=$2
  folder=$3
  rm -rf "$folder"
  mkdir -p "$folder/save"
  cp -r "$GAME/bin" "$folder/bin"
  rm -f "$folder/bin/log.txt"
  ln -s "$GAME/media" "$folder/media"
  cd "$folder/bin"
  # The game in the background, its log read until the menu takes input (two minutes at most), then the game
  # is ended by its process id: killed, since the sound library turns a request to end into an event that
  # the game does not read.
  ./Kestrion >"$folder/stdout.txt" 2>&1 &
  game=$!
  for _ in $(seq 1 1200); do
    grep -q "Start-up: the main menu takes input" log.txt 2>/dev/null && break
    kill -0 "$game" 2>/dev/null || break
    sleep 0.1
  done
  kill -KILL "$game" 2>/dev/null || true
  wait "$game" 2>/dev/null || true
  exit 0
fi

BUILD=$(cd "${1:-build}" && pwd)
RUNS=${2:-3}
GAME="$BUILD/game"
[ -x "$GAME/bin/Kestrion" ] || { echo "startup: no game in $GAME (build it first)" >&2; exit 1; }
command -v xvfb-run >/dev/null || { echo "startup: needs xvfb-run" >&2; exit 1; }
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
MOMENTS=("the window is open" "the first frame is drawn" "the main menu takes input")

declare -A samples
for run in $(seq 1 "$RUNS"); do
  folder="$WORK/run$run"
  xvfb-run -a -s "-screen 0 1280x800x24 -nolisten tcp -noreset" "$0" --one-run "$GAME" "$folder"
  for moment in "${MOMENTS[@]}"; do
    ms=$(sed -n "s/.*Start-up: $moment \([0-9]*\) ms after the program started.*/\1/p" "$folder/bin/log.txt" | head -1)
    [ -n "$ms" ] || { echo "startup: run $run never reached \"$moment\" (see its log below)" >&2; tail -20 "$folder/bin/log.txt" >&2; exit 1; }
    samples[$moment]+="$ms "
  done
done

echo "Start-up of $RUNS runs (ms after the process started: median, lowest, highest; the clock counts hundredths):"
for moment in "${MOMENTS[@]}"; do
  read -r -a values <<<"${samples[$moment]}"
  sorted=$(printf '%s\n' "${values[@]}" | sort -n)
  median=$(sed -n "$(((${#values[@]} + 1) / 2))p" <<<"$sorted")
  printf '  %-28s %6s  (%s .. %s; runs: %s)\n' "$moment" "$median" "$(head -1 <<<"$sorted")" "$(tail -1 <<<"$sorted")" \
    "${values[*]}"
done
