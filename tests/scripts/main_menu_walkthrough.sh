#!/usr/bin/env bash
# The whole game as a player meets it, driven through its real input path (X events read by the input
# library): the studio logo, the main menu, "Load" with no saved games but a damaged one in slot 3, which the
# list marks; loading it tells the player so over the window, and once told the window closes as after a
# cancel; "Load" again and back with "No", then "Exit", which must end the program with exit code 0. Each
# screen is recognised by the colours of a few points of the window's picture, and a picture of each is kept in
# the output folder (logo.png, menu.png, load.png, load_failed.png, told.png, back.png) for whoever looks at
# this test's output.
#
# The game runs from a folder of its own (its programs and media linked from the game folder, a save folder
# with only the damaged slot), so saves lying in the game folder do not matter and none are left behind.
# Arguments: the game folder and a folder for this test's output. The test starts an X server of its own.
set -euo pipefail

HERE=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=game_window.bash
source "$HERE/game_window.bash"
on_own_display "$0" "$@"

WINDOW_TITLE="凯斯特里昂战记"

begin_walkthrough main_menu_walkthrough "$1" "$2" xdotool convert c++

build_window_helper "$OUT"
keep_display_up
# A save cut short, as a game killed in an old build's save might have left it.
DAMAGED='<?xml version="1.0" encoding="UTF-8" ?><GameData><StoryData><GameState value="AVG"'
printf '%s' "$DAMAGED" >"$OUT/game/save/save3.xml"
cd "$OUT/game/bin"
start_game "$OUT"
find_game_window "$WINDOW_TITLE"

# ---- Looking at the window --------------------------------------------------------------------------------

# What the picture file shows: logo, menu, loadwindow or other.
#   logo:       black corners and the silver bird in the middle
#   menu:       the setting sun over the mountains, bright
#   loadwindow: the sun hidden by the window's navy panel, the mountains on the right dimmed by the veil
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
  elif ((sun[0] < 60 && sun[2] < 80 && sun[2] > sun[0] + 8 && peak[0] > 30 && peak[0] < 100)); then
    echo loadwindow
  else
    echo other
  fi
}

wait_for() {
  look_for "$@" && return 0
  [ -f "$OUT/now.ppm" ] && mv "$OUT/now.ppm" "$OUT/timeout_$3.ppm"
  fail "no $1 screen within $2s (last seen: ${seen:-nothing})"
}

# ---- The player's hand ------------------------------------------------------------------------------------

hand_ready

# Buttons of the layouts, at 1280 x 720: the main menu's column, the save/load window's slot rows, Yes and No,
# and the one button of a notice.
LOAD_BUTTON="250 508"
EXIT_BUTTON="250 636"
YES_BUTTON="542 590"
NO_BUTTON="730 598"
NOTICE_YES="640 422"
slot_row() { echo "632 $((166 + ($1 - 1) * 50))"; }
# Where the notice stands, over the middle of the save/load window.
NOTICE_REGION=520x240+380+240

# Clicks the button at $1 $2 until screen $3 shows (kept as $4): buttons wake only once their screen has
# faded in, and a player whose click did nothing clicks again.
click_until() {
  local x=$1 y=$2 wanted=$3 picture=$4
  for _ in 1 2 3 4 5 6; do
    click_at $x $y
    look_for "$wanted" 30 "$picture" && return 0
  done
  fail "clicking at $x,$y never brought the $wanted screen (last seen: ${seen:-nothing})"
}

# ---- The walk ---------------------------------------------------------------------------------------------

wait_for logo 600 logo
wait_for menu 600 menu

click_until $LOAD_BUTTON loadwindow load
[ "$(ls -A "$OUT/game/save")" = save3.xml ] || fail "opening the load window wrote into the save folder"

# The damaged slot, chosen and loaded: a notice over the window, which waits behind it. A click that the
# still-fading window dropped is given again.
told=""
for _ in 1 2 3; do
  click_at $(slot_row 3)
  park_hand
  wait_settled 20 "$NOTICE_REGION" chosen.ppm
  click_at $YES_BUTTON
  park_hand
  if wait_changed 10 chosen.ppm "$NOTICE_REGION" load_failed.ppm; then
    told=yes
    break
  fi
done
[ -n "$told" ] || fail "loading the damaged slot told nothing: the window went on as it was"
shows_menu load_failed.ppm && fail "the window closed on the failed load without telling the player"
keep load_failed
click_until $NOTICE_YES menu told
[ "$(cat "$OUT/game/save/save3.xml")" = "$DAMAGED" ] || fail "the failed load changed the slot's file"

click_until $LOAD_BUTTON loadwindow load_again
click_until $NO_BUTTON menu back

exit_from_menu $EXIT_BUTTON
[ "$(ls -A "$OUT/game/save")" = save3.xml ] || fail "the walk left files in the save folder"
echo "main_menu_walkthrough: logo, main menu, load window, a damaged slot told, back, exit: ended with code 0"
