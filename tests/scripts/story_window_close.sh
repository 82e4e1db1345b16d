#!/usr/bin/env bash
# The whole game closed from the desktop in the middle of the story: logo, main menu, "New", and once the first
# chapter's title card is up, the window manager's close request. The program must end normally (exit code 0,
# no crash report) with the story state, its stage and the chapter torn down on the way out. Pictures of the
# menu and of the title card are kept in the output folder (menu.png, story.png).
#
# The game runs from a folder of its own (programs and media linked from the game folder, an empty save
# folder). Arguments: the game folder and a folder for this test's output. The test starts an X server of its
# own.
set -euo pipefail

HERE=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=game_window.bash
source "$HERE/game_window.bash"
on_own_display "$0" "$@"

WINDOW_TITLE="凯斯特里昂战记"

begin_walkthrough story_window_close "$1" "$2" xdotool convert c++ xmllint
say() { echo "story_window_close: $* (${SECONDS}s)"; }

build_window_helper "$OUT"
keep_display_up
cd "$OUT/game/bin"
start_game "$OUT"
find_game_window "$WINDOW_TITLE"

# The chapter's title card: black along the top edge and the title's gold letters in the middle band (the
# menu's sun is white, the logo's bird silver, and a screen fading to black has no bright gold).
shows_title_card() {
  local top gold
  top=$(convert "$OUT/$1" -crop 840x60+440+0 +repage -colorspace Gray -format "%[fx:mean]" info:)
  gold=$(convert "$OUT/$1" -crop 700x80+450+330 +repage -fx "r > 0.8 && r - b > 0.25 ? 1 : 0" -format "%[fx:mean]" info:)
  awk -v t="$top" -v g="$gold" 'BEGIN { exit !(t < 0.05 && g > 0.002) }'
}

# Looks up to $2 seconds (STUCK_SECONDS at least) for a frame that passes test $1, kept as OUT/$3.png; false when
# none came.
look_for() {
  local test=$1 seconds=$2 picture=$3
  local deadline=$((SECONDS + $(stuck_limit "$seconds")))
  while ((SECONDS < deadline)); do
    kill -0 $pid 2>/dev/null || fail "the game ended while waiting for $picture"
    shot now.ppm
    if $test now.ppm; then
      mv "$OUT/now.ppm" "$OUT/$picture.ppm"
      keep "$picture"
      return 0
    fi
  done
  return 1
}

hand_ready
wait_for_menu menu.ppm
keep menu
say "main menu"

# "New" once the menu takes clicks.
press_button MainMenu.layout New 1280x720+0+0 0.002 leaving.ppm
look_for shows_title_card 300 story || fail "\"New\" never brought the first chapter's title card"
say "the first chapter's title card"

"$helper" close "$window" || fail "cannot send the close request"
wait_for_game_end 60
rm -f "$OUT/now.ppm"
[ -n "$status" ] || fail "the game did not end after the close request"
[ "$status" -eq 0 ] || fail "the game ended with exit code $status, not 0"
! grep -q "crash report" "$OUT/stderr.txt" || fail "the game wrote a crash report"
[ ! -d "$OUT/game/crashreports" ] || fail "the game left a crash report folder"
say "closed in the story: ended with code 0"
