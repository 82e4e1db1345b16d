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

begin_walkthrough story_walkthrough "$1" "$2" xdotool convert lua5.1 c++ xmllint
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

# Waits until a frame drawn after the inputs shows background $2, keeping that picture as OUT/$3.
wait_for_background() {
  "$watch" until "$window" $TOP_STRIP "$OUT/$2.ppm" near 0.01 "$(stuck_limit "$1")" "$OUT/$3" || fail "no $2 within $1s"
}


# Whether the picture OUT/$1 shows, left and right of the save/load window, the stage of the picture OUT/$2
# (the pictures, the speaker's name, the text's start), dimmed by a veil or not.
shows_stage_of() {
  local region
  for region in 300x700+0+0 300x700+980+0; do
    awk -v c="$("$watch" likeness "$OUT/$1" "$OUT/$2" $region)" 'BEGIN { exit !(c > 0.9) }' || return 1
  done
}

# ---- The player's hand ------------------------------------------------------------------------------------

hand_ready

# The slot rows of the save/load window at 1280 x 720; the buttons are found in the layouts.
slot_row() { echo "632 $((166 + ($1 - 1) * 50))"; }

# A value of the StoryData of a save file.
saved_value() {
  grep -o "<$2 value=\"[^\"]*\"" "$1" | head -1 | sed 's/.*value="\(.*\)"/\1/'
}

# Picks slot $1 of the open save/load window (its buttons awake) and confirms with Yes, then waits until test $2
# (with $3...) passes. Yes is clicked once a frame shows the slot chosen and the window at rest; the frames after
# it must show the window begin to close or the test pass.
pick_slot_until() {
  local slot=$1
  shift
  PICK_TEST=("$@")
  # shellcheck disable=SC2046
  click_when_ready $(slot_row "$slot") "$(layout_region SLWindow.layout "SlotRow$slot")" 0.002 picked-slot.ppm \
    "the click on slot $slot" button_ready SLWindow.layout YesButton
  park_hand
  while :; do
    wait_settled 0 $SL_WINDOW picked-slot.ppm
    button_ready picked-slot.ppm SLWindow.layout YesButton && break
  done
  # shellcheck disable=SC2046
  click_at $(layout_middle SLWindow.layout YesButton)
  park_hand
  frames_after_input $ANSWER_FRAMES pick_answered pick.ppm || dropped "the click on Yes with slot $slot chosen"
  wait_for_test 120 "${PICK_TEST[@]}" || fail "slot $slot was taken but never had its effect"
}

# Whether Yes was answered in the picture OUT/$1: the test passes, or the window has begun to close.
pick_answered() { "${PICK_TEST[@]}" || ! below "$(difference picked-slot.ppm "$1" $SL_WINDOW)" 0.002; }

# Runs test $2 (with $3...) until it passes, up to $1 seconds (STUCK_SECONDS at least); false when it did not.
wait_for_test() {
  local deadline=$((SECONDS + $(stuck_limit "$1")))
  shift
  while ((SECONDS < deadline)); do
    "$@" && return 0
    sleep 0.2
  done
  return 1
}

file_written() { [ -s "$1" ]; }

# Saves into slot $1 from the stage's Save button, once the stage waits for a click at rest, and waits until the
# file is there and the window gone.
save_from_stage() {
  local file="$SAVES/save$1.xml"
  rm -f "$file"
  wait_for_click_wait 0 stage-before-save.ppm
  press_button Stage.layout SaveButton $SL_WINDOW 0.002 save-opening.ppm
  wait_button_ready SLWindow.layout YesButton save-window.ppm
  pick_slot_until "$1" file_written "$file"
  wait_back 120 stage-before-save.ppm $SL_WINDOW stage-after-save.ppm
}

# From the stage through the system menu's Exit to the main menu, its buttons awake; keeps its picture as
# OUT/$1.ppm.
leave_for_menu() {
  press_button Stage.layout SystemButton $SYSTEM_MENU 0.002 system-menu-opening.ppm
  press_button SystemMenu.layout MenuExitButton $SYSTEM_MENU 0.002 leaving.ppm
  wait_for_menu "$1.ppm"
}

# ---- New game: the chapter plays ------------------------------------------------------------------------

wait_for_menu menu.ppm
keep menu
say "main menu"
press_button MainMenu.layout New $WHOLE 0.002 leaving-menu.ppm
wait_for_background 120 bg_black title.ppm
keep title
say "the chapter's title card"

# The card waits for the click that clears it; then the card's box fades away, the story's box fades in, and
# the first page is typed: the first line of text changes while the empty lower part of the box (shown in full)
# stays as it is, over the black background.
turn_page
typed=""
shot typing-before.ppm
deadline=$((SECONDS + STUCK_SECONDS))
while ((SECONDS < deadline)); do
  shot typing.ppm
  line=$(difference typing-before.ppm typing.ppm 1080x40+80+556)
  box=$(difference typing-before.ppm typing.ppm 1120x50+60+640)
  if ! below "$line" 0.002 && below "$box" 0.0005 && shows_background typing.ppm bg_black; then
    typed=yes
    break
  fi
  mv "$OUT/typing.ppm" "$OUT/typing-before.ppm"
done
[ -n "$typed" ] || fail "no text was typed into the dialog box"
keep typing
say "text is typed"

# Clicks turn the pages until the village shows.
for _ in $(seq 1 80); do
  turn_page
  shows_background page.ppm bg_village_dawn && break
done
wait_for_background 120 bg_village_dawn village.ppm
keep village
say "clicks turned the pages and the pictures changed"

# A few more pages, then the game waits for a click with nothing left running.
for _ in $(seq 1 12); do
  turn_page
done
wait_for_click_wait 120 saved.ppm
save_from_stage 1
saved_line=$(saved_value "$SAVES/save1.xml" ScriptLine)
[ "$(saved_value "$SAVES/save1.xml" ScriptName)" = "Chapter1.lua" ] || fail "slot 1 does not hold the first chapter"
say "saved into slot 1 at statement $saved_line"

# ---- Back to the main menu and load ---------------------------------------------------------------------

leave_for_menu menu-again
say "the system menu's Exit led to the main menu"
press_button MainMenu.layout Load $SL_WINDOW 0.002 load-opening.ppm
wait_button_ready SLWindow.layout YesButton load-window.ppm
# The stage behind the closing window, dimmed by its veil, against the stage as it was saved.
restored() { shot restored.ppm && shows_stage_of restored.ppm saved.ppm; }
pick_slot_until 1 restored
keep restored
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

keep saved

# The chapter goes on once the window has closed, up to its next click wait.
wait_for_click_wait 120 resumed.ppm
save_from_stage 2
keep resumed
lua5.1 "$HERE/story_resume_check.lua" "$MEDIA/scripts" "$SAVES/save1.xml" "$SAVES/save2.xml" ||
  fail "the loaded chapter did not go on with the statement after the saved one"

# ---- Left Ctrl held runs the chapter through into the next one ---------------------------------------------

# Pressed while the stage waits for a click at rest: the key is the stage's from then on.
wait_for_click_wait 0 before-skip.ppm
seen_battlefield=""
skipped_to_hall() {
  [ -n "$seen_battlefield" ] && shows_background "$1" bg_castle_hall && cp "$OUT/$1" "$OUT/chapter2.ppm"
}
note_battlefield() {
  [ -z "$seen_battlefield" ] && shows_background "$1" bg_battlefield && seen_battlefield=yes && say "skipping reached the border"
  return 0
}
skip_story skipped_to_hall note_battlefield
keep chapter2
wait_for_click_wait 120 chapter2-end.ppm
save_from_stage 3
keep chapter2-end
[ "$(saved_value "$SAVES/save3.xml" ScriptName)" = "Chapter2.lua" ] || fail "slot 3 does not hold the second chapter"
say "the first chapter led into Chapter2.lua"

# ---- Leave ------------------------------------------------------------------------------------------------

leave_for_menu menu-last
exit_from_menu $(layout_middle MainMenu.layout Exit)
say "new game, pages, save, exit to the menu, load, resumed chapter, skip into the next chapter, exit: code 0"
