#!/usr/bin/env bash
# The whole game as a player meets it, driven through its real input path (X events read by the input
# library): the studio logo, the main menu, "Load" with no saved games, back with "No", then "Exit", which
# must end the program with exit code 0. Each screen is recognised by the colours of a few points of the
# window's picture, and a picture of each is kept in the output folder (logo.png, menu.png, load.png,
# back.png) for whoever looks at this test's output.
#
# The game runs from a folder of its own (its programs and media linked from the game folder, an empty
# save folder), so saves lying in the game folder do not matter and none are left behind.
# Arguments: the game folder and a folder for this test's output.
set -euo pipefail

WINDOW_TITLE="凯斯特里昂战记"

GAME_DIR=$(cd "$1" && pwd)
OUT=$2
HERE=$(cd "$(dirname "$0")" && pwd)
rm -rf "$OUT"
mkdir -p "$OUT"

fail() {
  echo "main_menu_walkthrough: $*" >&2
  [ -f "$OUT/stderr.txt" ] && sed 's/^/  game stderr: /' "$OUT/stderr.txt" >&2
  [ -f "$OUT/game/bin/log.txt" ] && grep -i "critical\|error\|exception" "$OUT/game/bin/log.txt" | head -20 | sed 's/^/  game log: /' >&2
  exit 1
}

[ -n "${DISPLAY:-}" ] || fail "needs an X display (run it under xvfb-run)"
[ -x "$GAME_DIR/bin/Kestrion" ] || fail "no program at $GAME_DIR/bin/Kestrion"
for tool in xdotool import convert c++; do
  command -v $tool >/dev/null || fail "needs $tool"
done

# The game folder of this run.
mkdir -p "$OUT/game/bin" "$OUT/game/save"
for file in "$GAME_DIR"/bin/*; do ln -s "$file" "$OUT/game/bin/"; done
ln -s "$GAME_DIR/media" "$OUT/game/media"

source "$HERE/game_window.bash"
build_window_helper "$OUT"
keep_display_up
cd "$OUT/game/bin"
start_game "$OUT"
find_game_window "$WINDOW_TITLE"

# ---- Looking at the window --------------------------------------------------------------------------------

# "r g b" (0-255) of the point x,y of the picture file.
pixel() {
  convert "$1" -crop "1x1+$2+$3" +repage -format "%[fx:int(255*r)] %[fx:int(255*g)] %[fx:int(255*b)]" info:
}

# What the picture file shows: logo, menu, loadwindow or other.
#   logo:       black corners and the silver bird in the middle
#   menu:       the setting sun over the mountains, bright
#   loadwindow: the sun hidden by the dark window, the mountains on the right dimmed by the veil
classify() {
  local corner bird sun peak
  read -r -a corner <<<"$(pixel "$1" 40 40)"
  read -r -a bird <<<"$(pixel "$1" 640 300)"
  read -r -a sun <<<"$(pixel "$1" 780 400)"
  read -r -a peak <<<"$(pixel "$1" 1100 420)"
  if ((corner[0] + corner[1] + corner[2] < 15 && bird[0] > 100 && bird[1] > 100 && bird[2] > 100)); then
    echo logo
  elif ((sun[0] > 200 && sun[1] > 200 && sun[2] > 200)); then
    echo menu
  elif ((sun[0] < 60 && sun[1] < 60 && sun[2] < 70 && peak[0] < 100)); then
    echo loadwindow
  else
    echo other
  fi
}

# Waits up to $2 seconds until the window shows screen $1, and keeps that picture as $3.
wait_for() {
  local wanted=$1 seconds=$2 picture=$3 seen=""
  local deadline=$((SECONDS + seconds))
  while ((SECONDS < deadline)); do
    kill -0 $pid 2>/dev/null || fail "the game ended while waiting for the $wanted screen"
    if import -window "$window" "$OUT/now.png" 2>/dev/null; then
      seen=$(classify "$OUT/now.png")
      if [ "$seen" = "$wanted" ]; then
        mv "$OUT/now.png" "$OUT/$picture"
        echo "main_menu_walkthrough: $wanted screen after ${SECONDS}s"
        return 0
      fi
    fi
    sleep 0.2
  done
  [ -f "$OUT/now.png" ] && mv "$OUT/now.png" "$OUT/timeout_$picture"
  fail "no $wanted screen within ${seconds}s (last seen: ${seen:-nothing})"
}

# ---- The player's hand ------------------------------------------------------------------------------------

# The input library counts the pointer's window position from motion alone, starting as if the pointer had
# been at 6,6 (and, without a grab, never clamping), so the game's pointer stays 6 pixels up and left of the
# real one: the hand aims 6 pixels further.
POINTER_OFFSET=6
xdotool mousemove --window "$window" 100 100
sleep 0.3

# Moves to x,y of the window in a few steps, as a hand does, then clicks the left button.
click_at() {
  local x=$(($1 + POINTER_OFFSET)) y=$(($2 + POINTER_OFFSET))
  local from_x from_y
  eval "$(xdotool getmouselocation --shell)"
  from_x=$X
  from_y=$Y
  for step in 1 2 3 4; do
    xdotool mousemove --window "$window" $((from_x + (x - from_x) * step / 4)) $((from_y + (y - from_y) * step / 4))
    sleep 0.05
  done
  sleep 0.2
  xdotool click 1
  sleep 0.2
}

# Buttons of the layouts, at 1280 x 720: the main menu's column and the save/load window's No.
LOAD_BUTTON="250 508"
EXIT_BUTTON="250 636"
NO_BUTTON="730 598"

# ---- The walk ---------------------------------------------------------------------------------------------

wait_for logo 20 logo.png
wait_for menu 30 menu.png
# The buttons wake when the menu has fully faded in.
sleep 2

click_at $LOAD_BUTTON
wait_for loadwindow 10 load.png
# Yes and No wake when the window has faded in.
sleep 1.5
ls "$OUT/game/save" | grep -q . && fail "opening the load window wrote into the save folder"

click_at $NO_BUTTON
wait_for menu 10 back.png
sleep 0.5

click_at $EXIT_BUTTON
wait_for_game_end 20
rm -f "$OUT/now.png"
[ -n "$status" ] || { kill -9 $pid 2>/dev/null || true; fail "the game did not end after Exit"; }
[ "$status" -eq 0 ] || fail "the game ended with exit code $status, not 0"
! grep -q "crash report" "$OUT/stderr.txt" || fail "the game wrote a crash report"
[ -z "$(ls -A "$OUT/game/save")" ] || fail "the walk left files in the save folder"
echo "main_menu_walkthrough: logo, main menu, load window with no saves, back, exit: ended with code 0"
