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

begin_walkthrough main_menu_walkthrough "$1" "$2" xdotool convert c++ xmllint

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

# The slot rows of the save/load window at 1280 x 720, and where the notice stands, over the middle of the
# window; the buttons are found in the layouts.
slot_row() { echo "632 $((166 + ($1 - 1) * 50))"; }
NOTICE_REGION=520x240+380+240
SL_REGION=640x604+320+58

# Opens the save/load window with the main menu's Load and waits until it has faded in with its buttons awake;
# keeps that picture as OUT/$1.png.
open_load_window() {
  press_button MainMenu.layout Load $SL_REGION 0.002 opening.ppm
  wait_button_ready SLWindow.layout YesButton "$1.ppm"
  [ "$(classify "$1.ppm")" = loadwindow ] || fail "Load opened something else than the load window ($1.png)"
  keep "$1"
}

# Waits for the main menu, ready, and keeps that picture as OUT/$1.png.
back_on_menu() {
  wait_for_menu "$1.ppm"
  keep "$1"
}

# ---- The walk ---------------------------------------------------------------------------------------------

wait_for logo 600 logo
back_on_menu menu

open_load_window load
[ "$(ls -A "$OUT/game/save")" = save3.xml ] || fail "opening the load window wrote into the save folder"

# The damaged slot, chosen and loaded: a notice over the window, which waits behind it.
# shellcheck disable=SC2046
click_when_ready $(slot_row 3) "$(layout_region SLWindow.layout SlotRow3)" 0.002 chosen.ppm "the click on slot 3" \
  button_ready SLWindow.layout YesButton
wait_settled 0 "$NOTICE_REGION" chosen.ppm
press_button SLWindow.layout YesButton "$NOTICE_REGION" 0.002 load_failed.ppm
wait_settled 0 "$NOTICE_REGION" load_failed.ppm
shows_menu load_failed.ppm && fail "the window closed on the failed load without telling the player"
keep load_failed
press_button MessageBox.layout Notice "$NOTICE_REGION" 0.002 answered.ppm
back_on_menu told
[ "$(cat "$OUT/game/save/save3.xml")" = "$DAMAGED" ] || fail "the failed load changed the slot's file"

open_load_window load_again
press_button SLWindow.layout NoButton $SL_REGION 0.002 closing.ppm
back_on_menu back

exit_from_menu $(layout_middle MainMenu.layout Exit)
[ "$(ls -A "$OUT/game/save")" = save3.xml ] || fail "the walk left files in the save folder"
echo "main_menu_walkthrough: logo, main menu, load window, a damaged slot told, back, exit: ended with code 0"
