#!/usr/bin/env bash
# The story as a player plays it, driven through the game's real input path (X events read by the input
# library):
#   logo, main menu, "New": the first chapter starts; its text is typed, clicks turn its pages and its pictures
#   change; the game is saved into slot 1 from the stage while a page waits for its click; the system menu's
#   "Exit" leads back to the main menu; "Load" of slot 1 shows the saved stage again, and when the window has
#   closed the chapter goes on with the statement after the one that was waiting, after the click that a page
#   waiting to be cleared waits for again (checked against
#   the chapter file with story_resume_check.lua on a second save); left Ctrl held then runs the chapter
#   through into "Chapter2.lua" (checked on a third save); "Exit" ends the program with exit code 0.
# Pictures of each step are kept in the output folder (menu.png, title.png, typing.png, village.png,
# saved.png, restored.png, resumed.png, chapter2.png, chapter2-end.png) for whoever looks at this test's output.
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

begin_walkthrough story_walkthrough "$1" "$2" xdotool convert lua5.1 c++
say() { echo "story_walkthrough: $* (${SECONDS}s)"; }
MEDIA="$GAME_DIR/media"
SAVES="$OUT/game/save"

build_window_helper "$OUT"
keep_display_up
cd "$OUT/game/bin"
start_game "$OUT"
find_game_window "$WINDOW_TITLE"

# ---- Looking at the window --------------------------------------------------------------------------------

# Regions of the window at 1280 x 720: the whole window, the dialog box of the stage, the save/load window, the
# system menu's panel, and the strip along the top edge, which no character, the dialog box nor the buttons
# reach (the messenger may stand in its left part).
WHOLE=1280x720+0+0
DIALOG=1200x240+40+470
SL_WINDOW=640x604+320+58
SYSTEM_MENU=300x420+490+150
TOP_STRIP=840x60+440+0

# The story backgrounds as the window shows them, to compare with.
for background in bg_black bg_village_dawn bg_battlefield bg_castle_hall; do
  convert "$MEDIA/textures/story/$background.jpg" "$OUT/$background.ppm" || fail "cannot read $background.jpg"
done

# Whether the picture OUT/$1 shows the story background $2 (and no cross-fade is under way): the top strip as
# it is in the picture file. Shown, it matches to about 0.001; the strips of the darker backgrounds are only
# some 0.04 to 0.1 apart.
shows_background() { below "$(difference "$1" "$2.ppm" $TOP_STRIP)" 0.01; }

# Waits up to $1 seconds until the window shows background $2, keeping that picture as OUT/$3.
wait_for_background() {
  "$watch" until "$window" $TOP_STRIP "$OUT/$2.ppm" near 0.01 "$1" "$OUT/$3" || fail "no $2 within $1s"
}


# Whether the picture OUT/$1 shows, left and right of the save/load window, the stage of the picture OUT/$2
# (the pictures, the speaker's name, the text's start), dimmed by a veil or not.
shows_stage_of() {
  local region
  for region in 300x700+0+0 300x700+980+0; do
    awk -v c="$("$watch" likeness "$OUT/$1" "$OUT/$2" $region)" 'BEGIN { exit !(c > 0.9) }' || return 1
  done
}

# Waits up to $1 seconds until the chapter waits for a click with nothing left running: the dialog box stands
# still for three seconds, longer than the chapter's timed waits. Keeps that picture as OUT/$2.
wait_for_click_wait() { wait_settled "$1" $DIALOG "$2" 3000; }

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

# Clicks at $1 $2, with the hand parked in between, until region $4 of the window begins to change, then
# waits up to $3 seconds until it stands still again and keeps that picture as OUT/$5. Before the first click
# the region must stand still: OUT/$6 is a picture of it standing still just now, or, without $6, the region
# is watched until it does. A click that a still-fading screen dropped is given again.
click_for_change() {
  local x=$1 y=$2 seconds=$3 region=$4 picture=$5 before=${6:-}
  park_hand
  if [ -n "$before" ]; then
    cp "$OUT/$before" "$OUT/before-click.ppm"
  else
    wait_settled 120 "$region" before-click.ppm
  fi
  for _ in 1 2 3 4 5 6; do
    click_at $x $y
    park_hand
    wait_changed "$seconds" before-click.ppm "$region" "$picture" && return 0
  done
  fail "clicking at $x,$y never changed the window for $picture"
}

# One step of the chapter: clicks the page spot, with the hand parked in between, until the dialog box moves
# (the rest of a line shows at once, or the page turns), and keeps the picture of that moment as OUT/page.ppm.
# A click while the text is still typed is a step too: it shows the line at once.
turn_page() {
  park_hand
  shot before-page.ppm
  for _ in 1 2 3 4 5 6; do
    click_at $PAGE_SPOT
    park_hand
    changes_after_input before-page.ppm $DIALOG 0.002 page.ppm 15 && return 0
  done
  fail "clicking the stage never moved the dialog box"
}

# A value of the StoryData of a save file.
saved_value() {
  grep -o "<$2 value=\"[^\"]*\"" "$1" | head -1 | sed 's/.*value="\(.*\)"/\1/'
}

# Picks slot $1 of the open save/load window and confirms with Yes until test $2 (with $3...) passes. The pick is
# given again only when frames drawn after Yes show the window as it was before it (the click was dropped while
# the window still faded in): once the window has closed, a click there would be one on the stage, taking the
# click that a page waits for.
pick_slot_until() {
  local slot=$1 test=$2 _
  shift 2
  PICK_TEST=("$test" "$@")
  for _ in 1 2 3 4; do
    # shellcheck disable=SC2046
    click_at $(slot_row "$slot")
    park_hand
    frame_after_input picked-slot.ppm
    click_at $YES_BUTTON
    park_hand
    if frames_after_input 10 pick_answered pick.ppm 15; then
      wait_for_test 120 "${PICK_TEST[@]}" || fail "slot $slot was taken but never had its effect"
      return 0
    fi
  done
  fail "picking slot $slot never took effect"
}

# Whether Yes was answered in the picture OUT/$1: the test passes, or the window has begun to close.
pick_answered() { "${PICK_TEST[@]}" || ! below "$(difference picked-slot.ppm "$1" $SL_WINDOW)" 0.002; }

# Runs test $2 (with $3...) until it passes, up to $1 seconds; false when it did not.
wait_for_test() {
  local deadline=$((SECONDS + $1))
  shift
  while ((SECONDS < deadline)); do
    "$@" && return 0
    sleep 0.2
  done
  return 1
}

file_written() { [ -s "$1" ]; }

# Saves into slot $1 from the stage's Save button and waits until the file is there and the window gone.
save_from_stage() {
  local file="$SAVES/save$1.xml"
  rm -f "$file"
  park_hand
  wait_settled 120 $SL_WINDOW stage-before-save.ppm
  OPENED_OVER=stage-before-save.ppm
  click_for_change $STAGE_SAVE 120 $SL_WINDOW save-window.ppm stage-before-save.ppm
  pick_slot_until "$1" file_written "$file"
  wait_back 120 stage-before-save.ppm $SL_WINDOW stage-after-save.ppm
}

# From the stage through the system menu's Exit to the main menu, its buttons awake; keeps its picture as
# OUT/$1.ppm.
leave_for_menu() {
  click_for_change $STAGE_SYSTEM 120 $SYSTEM_MENU system-menu.ppm
  local left=""
  # Exit is clicked again only when frames drawn after it show the system menu as it was.
  for _ in 1 2 3 4; do
    click_at $MENU_EXIT
    park_hand
    changes_after_input system-menu.ppm $SYSTEM_MENU 0.1 leaving.ppm 15 && left=yes && break
  done
  [ -n "$left" ] || fail "the system menu's Exit did not answer"
  look_for_menu 300 "$1.ppm" || fail "the system menu's Exit did not lead to the main menu"
  wait_settled 120 $WHOLE "$1.ppm"
}

# ---- New game: the chapter plays ------------------------------------------------------------------------

look_for_menu 600 menu.ppm || fail "no main menu within 600s"
park_hand
wait_settled 120 $WHOLE menu.ppm
keep menu
say "main menu"
click_for_change $NEW_BUTTON 120 $WHOLE leaving-menu.ppm
wait_for_background 120 bg_black title.ppm
keep title
say "the chapter's title card"

# The card waits for the click that clears it; then the card's box fades away, the story's box fades in, and
# the first page is typed. A click during the card's timed wait does nothing, so it is given again.
typed=""
for _ in 1 2 3 4 5 6; do
  wait_for_click_wait 120 card.ppm
  click_at $PAGE_SPOT
  park_hand
  shot typing-before.ppm
  deadline=$((SECONDS + 30))
  while ((SECONDS < deadline)); do
    sleep 0.3
    shot typing.ppm
    # The first line of text changes while the empty lower part of the box (shown in full) stays as it is.
    line=$(difference typing-before.ppm typing.ppm 1080x40+80+556)
    box=$(difference typing-before.ppm typing.ppm 1120x50+60+640)
    if ! below "$line" 0.002 && below "$box" 0.0005 && shows_background typing.ppm bg_black; then
      typed=yes
      break
    fi
    mv "$OUT/typing.ppm" "$OUT/typing-before.ppm"
  done
  [ -n "$typed" ] && break
done
[ -n "$typed" ] || fail "no text was typed into the dialog box"
keep typing
say "text is typed"

# Clicks turn the pages until the village shows.
for _ in $(seq 1 80); do
  turn_page
  shot now.ppm
  shows_background now.ppm bg_village_dawn && break
done
wait_for_background 120 bg_village_dawn village.ppm
keep village
say "clicks turned the pages and the pictures changed"

# A few more pages, then the game waits for a click with nothing left running.
for _ in $(seq 1 12); do
  turn_page
done
park_hand
wait_for_click_wait 120 saved.ppm
save_from_stage 1
saved_line=$(saved_value "$SAVES/save1.xml" ScriptLine)
[ "$(saved_value "$SAVES/save1.xml" ScriptName)" = "Chapter1.lua" ] || fail "slot 1 does not hold the first chapter"
say "saved into slot 1 at statement $saved_line"

# ---- Back to the main menu and load ---------------------------------------------------------------------

leave_for_menu menu-again
say "the system menu's Exit led to the main menu"
OPENED_OVER=menu-again.ppm
click_for_change $LOAD_BUTTON 120 $SL_WINDOW load-window.ppm
# The stage behind the closing window, dimmed by its veil, against the stage as it was saved.
restored() { shot restored.ppm && shows_stage_of restored.ppm saved.ppm; }
pick_slot_until 1 restored
keep restored
keep saved
say "the loaded stage shows the saved pictures, speaker and text"

# A page that was waiting for the click that clears it waits for that click again once the window has closed,
# as it waited when the game was saved; the click clears it.
if [ "$(saved_value "$SAVES/save1.xml" TextClearPending)" = 1 ]; then
  wait_for_click_wait 120 still-waiting.ppm
  below "$(difference saved.ppm still-waiting.ppm $DIALOG)" 0.01 ||
    fail "the loaded page that waited for its click did not wait for it again"
  keep still-waiting
  say "the loaded page waits for its click again"
  turn_page
fi

# The chapter goes on once the window has closed, up to its next click wait.
wait_for_click_wait 120 resumed.ppm
save_from_stage 2
keep resumed
lua5.1 "$HERE/story_resume_check.lua" "$MEDIA/scripts" "$SAVES/save1.xml" "$SAVES/save2.xml" ||
  fail "the loaded chapter did not go on with the statement after the saved one"

# ---- Left Ctrl held runs the chapter through into the next one ---------------------------------------------

# A key pressed while a screen still fades may be dropped: when the dialog box has not moved for a while,
# the key is let go and pressed again.
park_hand
xdotool keydown Control_L
seen_battlefield=""
reached=""
shot last-move.ppm
last_move=$SECONDS
last_change=$SECONDS
# The skip takes some five thousand frames: no time is set for it, only for a dialog box that stops moving.
deadline=$((SECONDS + SKIP_SECONDS))
while ((SECONDS < deadline)) && ((SECONDS - last_change < SKIP_STILL_SECONDS)); do
  kill -0 $pid 2>/dev/null || fail "the game ended while skipping"
  shot chapter2.ppm
  if [ -z "$seen_battlefield" ]; then
    shows_background chapter2.ppm bg_battlefield && seen_battlefield=yes && say "skipping reached the border"
  elif shows_background chapter2.ppm bg_castle_hall; then
    reached=yes
    break
  fi
  if below "$(difference last-move.ppm chapter2.ppm $DIALOG)" 0.0005; then
    if ((SECONDS - last_move > 10)); then
      xdotool keyup Control_L
      xdotool keydown Control_L
      last_move=$SECONDS
    fi
  else
    mv "$OUT/chapter2.ppm" "$OUT/last-move.ppm"
    last_move=$SECONDS
    last_change=$SECONDS
  fi
  # Looking less often leaves the machine to the game, which runs the chapter at one character a frame.
  sleep 1
done
xdotool keyup Control_L
[ -n "$reached" ] ||
  fail "holding left Ctrl did not run the chapter through into the next one (the dialog box last moved $((SECONDS - last_change))s ago)"
keep chapter2
wait_for_click_wait 120 chapter2-end.ppm
save_from_stage 3
keep chapter2-end
[ "$(saved_value "$SAVES/save3.xml" ScriptName)" = "Chapter2.lua" ] || fail "slot 3 does not hold the second chapter"
say "the first chapter led into Chapter2.lua"

# ---- Leave ------------------------------------------------------------------------------------------------

leave_for_menu menu-last
exit_from_menu $EXIT_BUTTON
say "new game, pages, save, exit to the menu, load, resumed chapter, skip into the next chapter, exit: code 0"
