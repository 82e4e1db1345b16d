#!/usr/bin/env bash
# The story as a player plays it, driven through the game's real input path (X events read by the input
# library):
#   logo, main menu, "New": the first chapter starts; its text is typed, clicks turn its pages and its pictures
#   change; the game is saved into slot 1 from the stage while a page waits for its click; the system menu's
#   "Exit" leads back to the main menu; "Load" of slot 1 shows the saved stage again, and when the window has
#   closed the chapter goes on by itself with the statement after the one that was waiting (checked against
#   the chapter file with story_resume_check.lua on a second save); left Ctrl held then runs the chapter
#   through into "Chapter2.lua" (checked on a third save); "Exit" ends the program with exit code 0.
# Pictures of each step are kept in the output folder (menu.png, title.png, typing-*.png, village.png,
# saved.png, restored.png, resumed.png, chapter2.png) for whoever looks at this test's output.
#
# The game runs from a folder of its own (programs and media linked from the game folder, an empty save
# folder). Arguments: the game folder and a folder for this test's output. The test starts an X server of
# its own.
set -euo pipefail

HERE=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=game_window.bash
source "$HERE/game_window.bash"
on_own_display "$0" "$@"

WINDOW_TITLE="凯斯特里昂战记"

begin_walkthrough story_walkthrough "$1" "$2" xdotool import convert compare lua5.1 c++
say() { echo "story_walkthrough: $* (${SECONDS}s)"; }
MEDIA="$GAME_DIR/media"
SAVES="$OUT/game/save"

build_window_helper "$OUT"
keep_display_up
cd "$OUT/game/bin"
start_game "$OUT"
find_game_window "$WINDOW_TITLE"

# ---- Looking at the window --------------------------------------------------------------------------------

shot() { import -window "$window" "$OUT/$1" 2>/dev/null || fail "cannot take a picture of the window"; }

# How far (0 = the same, 1 = opposite) the region WxH+X+Y of picture $1 is from the same region of $2.
difference() {
  local region=$3
  convert "$1" -crop "$region" +repage "$OUT/a.png"
  convert "$2" -crop "$region" +repage "$OUT/b.png"
  compare -metric RMSE "$OUT/a.png" "$OUT/b.png" null: 2>&1 | sed 's/.*(\(.*\))/\1/' || true
}

# Whether the window's picture $1 shows the story background $2 (and no cross-fade is under way): the strip
# along the top edge, which no character, the dialog box nor the buttons reach (the messenger may stand in
# its left part), as it is in the picture file. Shown, it matches to about 0.001; the strips of the darker
# backgrounds are only some 0.04 to 0.1 apart.
shows_background() {
  local d
  d=$(difference "$1" "$MEDIA/textures/story/$2" 840x60+440+0)
  awk -v d="$d" 'BEGIN { exit !(d < 0.01) }'
}

# Whether the main menu is up: its setting sun is bright.
shows_menu() {
  local sun
  read -r -a sun <<<"$(pixel "$1" 780 400)"
  ((sun[0] > 200 && sun[1] > 200 && sun[2] > 200))
}

# Waits up to $2 seconds until the window's picture passes test $1 (a function taking the picture and $4...),
# and keeps that picture as $3.
wait_until() {
  local test=$1 seconds=$2 picture=$3
  shift 3
  local deadline=$((SECONDS + seconds))
  while ((SECONDS < deadline)); do
    kill -0 $pid 2>/dev/null || fail "the game ended while waiting for $picture"
    if import -window "$window" "$OUT/now.png" 2>/dev/null && $test "$OUT/now.png" "$@"; then
      mv "$OUT/now.png" "$OUT/$picture"
      return 0
    fi
    sleep 0.25
  done
  [ -f "$OUT/now.png" ] && mv "$OUT/now.png" "$OUT/timeout_$picture"
  fail "no $picture within ${seconds}s"
}

# Waits up to $1 seconds until the dialog box has stood still for two seconds (typing, fades and name changes
# over, the chapter waiting for a click), and keeps that picture as $2.
wait_still() {
  local seconds=$1 picture=$2 still=0 d
  local deadline=$((SECONDS + seconds))
  shot before.png
  while ((SECONDS < deadline)); do
    sleep 0.5
    shot now.png
    d=$(difference "$OUT/before.png" "$OUT/now.png" 1200x240+40+470)
    if awk -v d="$d" 'BEGIN { exit !(d < 0.0005) }'; then
      still=$((still + 1))
      if ((still >= 4)); then
        mv "$OUT/now.png" "$OUT/$picture"
        rm -f "$OUT/before.png"
        return 0
      fi
    else
      still=0
    fi
    mv "$OUT/now.png" "$OUT/before.png"
  done
  fail "the stage never stood still for $picture"
}

# ---- The player's hand ------------------------------------------------------------------------------------

hand_ready

# The layouts' buttons at 1280 x 720: main menu, story stage, system menu, save/load window (slot rows,
# Yes), and a spot of the stage's picture that only turns pages.
NEW_BUTTON="250 444"
LOAD_BUTTON="250 508"
EXIT_BUTTON="250 636"
STAGE_SAVE="886 486"
STAGE_SYSTEM="1192 486"
MENU_EXIT="640 519"
YES_BUTTON="542 590"
PAGE_SPOT="640 300"
slot_row() { echo "632 $((166 + ($1 - 1) * 50))"; }

# A value of the StoryData of a save file.
saved_value() {
  grep -o "<$2 value=\"[^\"]*\"" "$1" | head -1 | sed 's/.*value="\(.*\)"/\1/'
}

# Saves into slot $1 from the stage's Save button and waits until the file is there and the window gone.
save_from_stage() {
  local file="$SAVES/save$1.xml"
  rm -f "$file"
  click_at $STAGE_SAVE
  sleep 2.5
  click_at $(slot_row "$1")
  click_at $YES_BUTTON
  for _ in $(seq 1 100); do
    [ -s "$file" ] && break
    sleep 0.1
  done
  [ -s "$file" ] || fail "saving into slot $1 wrote no file"
  sleep 2.5
}

# From the stage through the system menu's Exit to the main menu, its buttons awake; keeps its picture as $1.
leave_for_menu() {
  click_at $STAGE_SYSTEM
  sleep 1
  click_at $MENU_EXIT
  wait_until shows_menu 30 "$1"
  sleep 2
}

# ---- New game: the chapter plays ------------------------------------------------------------------------

wait_until shows_menu 60 menu.png
say "main menu"
sleep 2
click_at $NEW_BUTTON

# The chapter's card on black, then its first pages typed one character at a time.
wait_until shows_background 30 title.png bg_black.jpg
say "the chapter's title card"
sleep 3
click_at $PAGE_SPOT
# The card's box fades away, the story's box fades in, and the first page is typed.
typed=""
shot typing-1.png
for _ in $(seq 1 60); do
  sleep 0.5
  shot typing-2.png
  # The first line of text changes while the empty lower part of the box (shown in full) stays as it is.
  line=$(difference "$OUT/typing-1.png" "$OUT/typing-2.png" 1080x40+80+556)
  box=$(difference "$OUT/typing-1.png" "$OUT/typing-2.png" 1120x50+60+640)
  if awk -v l="$line" -v b="$box" 'BEGIN { exit !(l > 0.002 && b < 0.0005) }' &&
    shows_background "$OUT/typing-2.png" bg_black.jpg; then
    typed=yes
    break
  fi
  mv "$OUT/typing-2.png" "$OUT/typing-1.png"
done
[ -n "$typed" ] || fail "no text was typed into the dialog box"
say "text is typed"

# Clicks turn the pages until the village shows.
for _ in $(seq 1 40); do
  click_at $PAGE_SPOT
  sleep 1
  shot now.png
  shows_background "$OUT/now.png" bg_village_dawn.jpg && break
done
shows_background "$OUT/now.png" bg_village_dawn.jpg || fail "the clicks never led to the village"
mv "$OUT/now.png" "$OUT/village.png"
say "clicks turned the pages and the pictures changed"

# A few more pages, then the game waits for a click with nothing left running.
for _ in $(seq 1 6); do
  click_at $PAGE_SPOT
  sleep 1.2
done
xdotool mousemove --window "$window" $((640 + POINTER_OFFSET)) $((60 + POINTER_OFFSET))
wait_still 30 saved.png
save_from_stage 1
saved_line=$(saved_value "$SAVES/save1.xml" ScriptLine)
[ "$(saved_value "$SAVES/save1.xml" ScriptName)" = "Chapter1.lua" ] || fail "slot 1 does not hold the first chapter"
say "saved into slot 1 at statement $saved_line"

# ---- Back to the main menu and load ---------------------------------------------------------------------

leave_for_menu menu-again.png
say "the system menu's Exit led to the main menu"
click_at $LOAD_BUTTON
sleep 2.5
click_at $(slot_row 1)
click_at $YES_BUTTON
xdotool mousemove --window "$window" $((640 + POINTER_OFFSET)) $((300 + POINTER_OFFSET))
sleep 0.4
shot restored.png
# The stage behind the closing window, dimmed by its veil, against the stage as it was saved: the strips left
# and right of the window (pictures, the speaker's name, the text's start) must look alike.
for region in 300x700+0+0 300x700+980+0; do
  convert "$OUT/saved.png" -crop "$region" +repage -colorspace Gray "$OUT/a.png"
  convert "$OUT/restored.png" -crop "$region" +repage -colorspace Gray "$OUT/b.png"
  alike=$(compare -metric NCC "$OUT/a.png" "$OUT/b.png" null: 2>&1 || true)
  awk -v c="$alike" 'BEGIN { exit !(c > 0.9) }' || fail "the loaded stage does not show what was saved ($region: $alike)"
done
say "the loaded stage shows the saved pictures, speaker and text"

# The chapter goes on by itself once the window has closed, up to its next click wait.
sleep 1
wait_still 60 resumed.png
save_from_stage 2
lua5.1 "$HERE/story_resume_check.lua" "$MEDIA/scripts" "$SAVES/save1.xml" "$SAVES/save2.xml" ||
  fail "the loaded chapter did not go on with the statement after the saved one"

# ---- Left Ctrl held runs the chapter through into the next one ---------------------------------------------

xdotool mousemove --window "$window" $((640 + POINTER_OFFSET)) $((300 + POINTER_OFFSET))
xdotool keydown Control_L
seen_battlefield=""
deadline=$((SECONDS + 400))
while ((SECONDS < deadline)); do
  kill -0 $pid 2>/dev/null || fail "the game ended while skipping"
  shot now.png
  if [ -z "$seen_battlefield" ]; then
    shows_background "$OUT/now.png" bg_battlefield.jpg && seen_battlefield=yes && say "skipping reached the border"
  elif shows_background "$OUT/now.png" bg_castle_hall.jpg; then
    break
  fi
  sleep 1
done
xdotool keyup Control_L
[ -n "$seen_battlefield" ] && shows_background "$OUT/now.png" bg_castle_hall.jpg ||
  fail "holding left Ctrl did not run the chapter through into the next one"
mv "$OUT/now.png" "$OUT/chapter2.png"
wait_still 60 chapter2-end.png
save_from_stage 3
[ "$(saved_value "$SAVES/save3.xml" ScriptName)" = "Chapter2.lua" ] || fail "slot 3 does not hold the second chapter"
say "the first chapter led into Chapter2.lua"

# ---- Leave ------------------------------------------------------------------------------------------------

leave_for_menu menu-last.png
click_at $EXIT_BUTTON
wait_for_game_end 20
rm -f "$OUT/now.png" "$OUT/a.png" "$OUT/b.png"
[ -n "$status" ] || fail "the game did not end after Exit"
[ "$status" -eq 0 ] || fail "the game ended with exit code $status, not 0"
! grep -q "crash report" "$OUT/stderr.txt" || fail "the game wrote a crash report"
say "new game, pages, save, exit to the menu, load, resumed chapter, skip into the next chapter, exit: code 0"
