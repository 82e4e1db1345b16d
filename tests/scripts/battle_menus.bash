# The menus a walk saves and loads a battle through, and what a save file holds (source it after
# game_window.bash; it defines functions and the places of the windows only). The layouts are those of
# media/layout: the main menu's buttons, the system menu's panel and the save/load window.

# ---- The system menu and the save/load window -----------------------------------------------------------------

# The system menu's panel and the save/load window as their layouts place them (a window of the "WindowPanel"
# skin has its inside 8 pixels in from its frame).
SYSTEM_MENU=300x420+490+150
MENU_BUTTONS=220x300+530+246
SL_WINDOW=640x604+320+58
slot_row() { echo "640 $((58 + 8 + 86 + 22 + ($1 - 1) * 50))"; }

# The battlefield moves under the menus' veil (the squads' idle motion), so a window is judged by its own panel:
# the system menu's buttons, the save/load window's slot rows.
SL_ROWS=576x344+352+152

# Opens the system menu with Escape, pressed once a frame shows the player's turn ready for orders; the frames
# after it must show the menu opening (Escape also closes it: it is not pressed again).
open_system_menu() {
  rest_hand
  wait_for_frame turn_panel_ready before_menu.ppm "the player's turn ready for the system menu"
  xdotool key Escape
  changes_after_input before_menu.ppm $SYSTEM_MENU 0.1 system_menu.ppm || dropped "Escape in the player's turn"
  wait_settled 0 $MENU_BUTTONS system_menu.ppm
}

# Opens the save/load window with the system menu's or the main menu's button $2 of layout $1 and waits until it
# has faded in with its buttons awake (OUT/sl_window.ppm). The window opens over region $3, which stands still
# before (the system menu's buttons, not the battlefield around them).
open_sl_window() {
  press_button "$1" "$2" "$3" 0.002 sl_opening.ppm
  wait_button_ready SLWindow.layout YesButton sl_window.ppm
  wait_settled 0 $SL_ROWS sl_window.ppm
}

# Picks slot $1 of the open save/load window and clicks Yes: the frames after it must show the file $2 (save)
# written anew or, with $2 empty, the window closing.
pick_slot() {
  local region
  region=$(layout_region SLWindow.layout "SlotRow$1")
  # shellcheck disable=SC2046
  click_when_ready $(slot_row "$1") "$region" 0.002 sl_picked.ppm "the click on slot $1" \
    button_ready SLWindow.layout YesButton
  SAVED_FILE=$2
  # shellcheck disable=SC2046
  click_when_ready $(layout_middle SLWindow.layout YesButton) $SL_ROWS 0.002 sl_yes.ppm "Yes with slot $1 chosen" \
    button_ready SLWindow.layout YesButton
  [ -z "$2" ] || saved_file_written || fail "Yes with slot $1 chosen wrote no $2"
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
# panel, with no trigger fired by the load and its music played again.
# Pictures: save_window.png (the battle's save window, faded in), saved.png (the slot written), menu_left.png,
# loaded.png (the loading screen of the saved battle), resumed.png.
save_leave_and_load() {
  local turn=$1 saves="$OUT/game/save" save music_before
  HAND_AWAY=rest_hand
  open_system_menu
  open_sl_window SystemMenu.layout MenuSaveButton $MENU_BUTTONS
  cp "$OUT/sl_window.ppm" "$OUT/save_window.ppm"
  keep save_window
  pick_slot 2 "$saves/save2.xml"
  wait_for_file_written 120 "$saves/save2.xml"
  # The window fades out over the system menu, which wakes again.
  wait_button_ready SystemMenu.layout MenuExitButton saved.ppm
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
  press_button SystemMenu.layout MenuExitButton $MENU_BUTTONS 0.002 leaving.ppm
  HAND_AWAY=park_hand
  wait_for_menu menu_left.ppm
  keep menu_left
  echo "$TEST_NAME: left the battle for the main menu (${SECONDS}s)"

  open_sl_window MainMenu.layout Load $SL_ROWS
  pick_slot 2 ""
  # The loading screen takes the click that goes on once the load window over it has faded out.
  HAND_AWAY=rest_hand
  continue_loaded_battle loaded
  [ "$(classify_battle_entry leaving_loaded.ppm)" = deploy ] && fail "the loaded battle shows the deploy panel"
  rest_hand
  wait_for_frame resumed_in_turn resumed.ppm "the loaded battle back in the player's turn"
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

# Whether the picture OUT/$1 shows the loaded battle in the player's turn; fails on the deploy panel.
resumed_in_turn() {
  [ "$(classify_battle_entry "$1")" != deploy ] || fail "the loaded battle shows the deploy panel"
  turn_panel_ready "$1"
}

# Waits up to $1 seconds (STUCK_SECONDS at least) for the file $2.
wait_for_file_written() {
  local deadline=$((SECONDS + $(stuck_limit "$1")))
  until [ -s "$2" ]; do
    ((SECONDS < deadline)) || fail "$2 was never written"
    sleep 0.2
  done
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
