#!/usr/bin/env bash
# The whole game as a player meets it, driven through its real input path (X events read by the input
# library): the studio logo, the main menu, "Load" with no saved games, back with "No", then "Exit", which
# must end the program with exit code 0. Each screen is recognised by the colours of a few points of the
# window's picture, and a picture of each is kept in the output folder (logo.png, menu.png, load.png,
# back.png) for whoever looks at this test's output.
#
# The game runs from a folder of its own (its programs and media linked from the game folder, an empty
# save folder), so saves lying in the game folder do not matter and none are left behind.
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

# Buttons of the layouts, at 1280 x 720: the main menu's column and the save/load window's No.
LOAD_BUTTON="250 508"
EXIT_BUTTON="250 636"
NO_BUTTON="730 598"

# Clicks the button at $1 $2 until screen $3 shows (kept as $4): buttons wake only once their screen has
# faded in, and a player whose click did nothing clicks again.
click_until() {
  local x=$1 y=$2 wanted=$3 picture=$4
  for _ in 1 2 3 4 5 6; do
    click_at $x $y
    look_for "$wanted" 10 "$picture" && return 0
  done
  fail "clicking at $x,$y never brought the $wanted screen (last seen: ${seen:-nothing})"
}

# ---- The walk ---------------------------------------------------------------------------------------------

wait_for logo 300 logo
wait_for menu 300 menu

click_until $LOAD_BUTTON loadwindow load
ls "$OUT/game/save" | grep -q . && fail "opening the load window wrote into the save folder"

click_until $NO_BUTTON menu back

exit_from_menu $EXIT_BUTTON
[ -z "$(ls -A "$OUT/game/save")" ] || fail "the walk left files in the save folder"
echo "main_menu_walkthrough: logo, main menu, load window with no saves, back, exit: ended with code 0"
