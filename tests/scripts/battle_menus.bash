# The menus a walk saves and loads a battle through, and what a save file holds (source it after
# game_window.bash; it defines functions and the places of the windows only). The layouts are those of
# media/layout: the main menu's buttons, the system menu's panel and the save/load window.

# ---- The system menu and the save/load window -----------------------------------------------------------------

# The system menu's panel and the save/load window as their layouts place them (a window of the "WindowPanel"
# skin has its inside 8 pixels in from its frame).
SYSTEM_MENU=300x420+490+150
MENU_BUTTONS=220x300+530+246
MENU_SAVE="640 333"
MENU_EXIT="640 519"
SL_WINDOW=640x604+320+58
slot_row() { echo "640 $((58 + 8 + 86 + 22 + ($1 - 1) * 50))"; }
SL_YES="550 598"

# The battlefield moves under the menus' veil: a window opening over it is seen by a plain change of the
# region (far), and stands still once it covers it.
# A window's fade takes one step a frame, about a hundred frames, and a battle on a small machine under load
# draws only a few frames a second: on a run in a fresh system the save window was still fading in (its
# buttons grey) a minute after it opened. The walks give its fades this long.
MENU_FADE_SECONDS=300
# Opens the system menu with Escape; a key the game dropped is pressed again.
open_system_menu() {
  local _
  rest_hand
  shot before_menu.ppm
  for _ in 1 2 3 4 5 6; do
    xdotool key Escape
    # Escape also closes the menu: it is pressed again only when frames drawn after it show no menu.
    if changes_after_input before_menu.ppm $SYSTEM_MENU 0.1 system_menu.ppm 10; then
      wait_settled $MENU_FADE_SECONDS $MENU_BUTTONS system_menu.ppm
      return 0
    fi
  done
  fail "Escape never opened the system menu"
}

# Clicks at $1 $2 until region $3 of the window changes plainly from what it shows now (a window opens over it);
# keeps the picture once the region stands still as $4.
click_until_changed() {
  local _
  rest_hand
  shot before_click.ppm
  for _ in 1 2 3 4 5 6; do
    click_at "$1" "$2"
    rest_hand
    if changes_after_input before_click.ppm "$3" 0.1 "$4" 15; then
      wait_settled $MENU_FADE_SECONDS "$3" "$4"
      return 0
    fi
  done
  fail "clicking at $1,$2 never changed the window for $4"
}

# Picks slot $1 of the open save/load window and clicks Yes until the file $2 (save) is written anew or, with
# $2 empty, until the window has closed.
pick_slot() {
  local _ row
  row=$(slot_row "$1")
  for _ in 1 2 3 4; do
    # shellcheck disable=SC2086
    click_at $row
    # shellcheck disable=SC2086
    click_at $SL_YES
    rest_hand
    # Yes is given again only when frames drawn after it show no effect: the slot written, or the window closing.
    if [ -n "$2" ]; then
      SAVED_FILE=$2
      frames_after_input 10 saved_file_written sl_saving.ppm 15 && return 0
    else
      changes_after_input sl_window.ppm $SL_WINDOW 0.05 sl_closing.ppm 15 && return 0
    fi
  done
  fail "picking slot $1 never took effect"
}

saved_file_written() { [ -s "$SAVED_FILE" ]; }

# ---- A value of a saved game ----------------------------------------------------------------------------------

saved_value() { xmllint --xpath "string($2/@value)" "$1"; }

# Every squad of $STATE as the save file $1 holds it: "ID X Y SOLDIERS DEAD" per line, as the probe writes it (a
# squad that fell, with no soldier left, on -1,-1; its record keeps the cell it fell on).
saved_squads() {
  local id record soldiers
  while read -r id; do
    record="/GameData/BattleData/SquadList/$id"
    soldiers=$(saved_value "$1" "$record/UnitNumber")
    if [ "$soldiers" = 0 ]; then
      echo "$id -1 -1 0 1"
    else
      echo "$id $(saved_value "$1" "$record/GridX") $(saved_value "$1" "$record/GridY") $soldiers 0"
    fi
  done < <(awk '$1 == "squad" { print $2 }' "$STATE")
}

# Every squad of the state file $1: "ID X Y SOLDIERS DEAD" per line; with $2, leaving that squad out.
state_squads() { awk -v skip="${2:-}" '$1 == "squad" && $2 != skip { print $2, $4, $5, $8, $9 }' "$1"; }

# ---- A battle saved, left and loaded --------------------------------------------------------------------------

# In the player's turn $1, begun (its TurnStart state in $STATE, the turn panel remembered): saves into slot 2
# from the system menu and checks the file against the state, leaves for the main menu with the system menu's
# Exit, loads slot 2 from there and checks that the battle comes back in the player's turn, without the deploy
# panel, with no trigger fired by the load and its music played again. The main menu's Load button is $2.
# Pictures: save_window.png (the battle's save window, faded in), saved.png (the slot written), menu_left.png, loaded.png (the loading screen of the saved battle),
# resumed.png.
save_leave_and_load() {
  local turn=$1 load_button=$2 saves="$OUT/game/save" save music_before menu _ deadline
  open_system_menu
  click_until_changed $MENU_SAVE $SL_WINDOW sl_window.ppm
  cp "$OUT/sl_window.ppm" "$OUT/save_window.ppm"
  keep save_window
  pick_slot 2 "$saves/save2.xml"
  wait_settled $MENU_FADE_SECONDS $MENU_BUTTONS saved.ppm
  cp "$OUT/saved.ppm" "$OUT/menu_after_save.ppm"
  keep saved
  save="$saves/save2.xml"
  [ "$(saved_value "$save" /GameData/StoryData/GameState)" = Battle ] || fail "the save does not hold a battle"
  [ "$(saved_value "$save" /GameData/BattleData/BattleState/Ture)" = "$turn" ] ||
    fail "the save's Ture is $(saved_value "$save" /GameData/BattleData/BattleState/Ture), not $turn"
  [ "$(saved_value "$save" /GameData/BattleData/BattleState/CurTeam)" = 1 ] ||
    fail "the save's CurTeam is $(saved_value "$save" /GameData/BattleData/BattleState/CurTeam), not 1"
  [ "$(saved_squads "$save")" = "$(state_squads "$STATE")" ] ||
    fail "the save's squads differ from the turn's start: $(diff <(state_squads "$STATE") <(saved_squads "$save") | tr '\n' ' ')"
  echo "$TEST_NAME: saved in turn $turn: counters and squads as the turn began (${SECONDS}s)"

  music_before=$(grep -c "Music: battle_hill.mp3" log.txt || true)
  # The save window's fade-out may still veil the menu on a slow machine (a still second is not the end of a
  # fade whose steps come seconds apart): Exit is clicked again while frames drawn after it show the menu as it
  # was.
  local left=""
  for _ in 1 2 3 4 5 6; do
    # shellcheck disable=SC2086
    click_at $MENU_EXIT
    rest_hand
    changes_after_input menu_after_save.ppm $SYSTEM_MENU 0.1 leaving.ppm 15 && left=yes && break
  done
  [ -n "$left" ] || fail "the system menu's Exit did not answer"
  look_for_menu 300 menu_left.ppm || fail "the system menu's Exit did not lead to the main menu"
  park_hand
  wait_settled 120 1280x720+0+0 menu_left.ppm
  keep menu_left
  echo "$TEST_NAME: left the battle for the main menu (${SECONDS}s)"

  # shellcheck disable=SC2086
  click_until_changed $load_button $SL_WINDOW sl_window.ppm
  pick_slot 2 ""
  look_for loaded 300 loaded classify_battle_entry || fail "the saved battle never loaded (last seen: ${seen:-nothing})"
  # The loading screen takes the click that goes on once the load window over it has faded out, which on a slow
  # machine is long after the bar is full: until then the window's veil takes the clicks.
  # A click that lands once the battle has come back would be one in the player's turn: the click is given again
  # only when frames drawn after it still show the loading screen.
  deadline=$((SECONDS + MENU_FADE_SECONDS))
  while ((SECONDS < deadline)); do
    click_at 640 360
    rest_hand
    frames_after_input 5 left_loaded_screen resumed.ppm 2 && break
  done
  [ "$(classify_battle_entry resumed.ppm)" = deploy ] && fail "the loaded battle shows the deploy panel"
  rest_hand
  wait_settled 60 "$NEXT_TURN_REGION" resumed.ppm 1500 "$TURN_PANEL_STILL"
  turn_panel_ready resumed.ppm || fail "the loaded battle did not come back in the player's turn"
  keep resumed
  ((STATE_SEEN == $(ls "$STATE_PREFIX"*.txt | wc -l))) || fail "loading the battle wrote a state: a trigger fired"
  (($(grep -c "Music: battle_hill.mp3" log.txt || true) > music_before)) ||
    fail "the loaded battle did not play its music again"
  echo "$TEST_NAME: loaded: the player's turn $turn goes on, without the deploy panel, the battle's music playing (${SECONDS}s)"
  # A battle rebuilt from a save looks where the new battlefield looks; the edges bring the probe's cell back
  # into the window's middle.
  # shellcheck disable=SC2046
  scroll_to_cell $(state_value camera)
}

# After the player's turn $1 that was saved and loaded has ended ($STATE: its TurnEnd), checks that every squad
# the turn's orders do not move ($3, or none) stands as it stood at the save ($2, the state of the turn's start),
# with as many soldiers, the dead dead, in the same turn of the same side.
check_loaded_turn_end() {
  [ "$(state_value Ture) $(state_value team)" = "$1 1" ] ||
    fail "the loaded turn ended as turn $(state_value Ture) of team $(state_value team)"
  [ "$(state_squads "$STATE" "${3:-}")" = "$(state_squads "$2" "${3:-}")" ] ||
    fail "the loaded turn's end differs from its start: $(diff <(state_squads "$2" "${3:-}") <(state_squads "$STATE" "${3:-}") | tr '\n' ' ')"
  echo "$TEST_NAME: the loaded turn ended with the squads as they were saved (${SECONDS}s)"
}
