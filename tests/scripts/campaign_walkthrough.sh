#!/usr/bin/env bash
# The whole campaign as a player plays it, through the game's real input path and its shipped content: the logo,
# "New" on the main menu, the first and second chapters run through with left Ctrl held (the second waits for
# a click before its battle), the battle on the beacon hill loaded (a click goes on), the deployment by clicks,
# the player's turns by the held plan (beacon_hill_plan.bash) with the computer's sides playing theirs between,
# the hill held to the end of turn 8, the third chapter played to its end (Ctrl held, and clicks), and the main
# menu again, whose Exit ends the program with exit code 0.
#
# On the way the battle is saved, left and loaded, as a player who stops for the night does: at the start of the
# first player's turn after a squad has fallen, the game is saved from the system menu (Escape, Save, slot 2,
# the name left as "NoName"), the system menu's Exit leads to the main menu, and Load of that slot brings the
# battle back in the player's turn, without the deploy panel, its music started again, the save holding the
# counters "Ture" and "CurTeam" and every squad's cell, soldiers and death as the turn's start had them. The
# loaded turn is played on, its end finds every squad its orders do not move as it was saved, and the hill is
# still held to the end: the map script's triggers came back from the save too.
#
# The walk's copy of the game folder has one change: battle_probe.lua appended to the map's script, which
# points the camera at a cell the walk chose at the battle's start and at each of the player's turns, and writes
# the battle's state at its events. At each start of the player's turn the walk checks that state: the four
# squads alive where the plan put them, the turn counters, and that the computer's sides acted (their squads
# moved, the log has their "AI:" lines). Pictures of the key moments are kept in the output folder:
# menu.png, chapter2.png, loaded.png, deploy.png, deployed.png, glen_range.png (a selected squad and the cells
# it can walk to), continue_question.png, firebolt.png, lookout.png, ai_turn.png (the wolves' turn), turn_N.png
# at each turn's start, saved.png, menu_left.png, resumed.png (the loaded battle), chapter3.png, chapter3_end.png
# (the story's last page) and menu_again.png.
# Arguments: the game folder and a folder for this test's output. The test starts an X server of its own.
set -euo pipefail

HERE=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=game_window.bash
source "$HERE/game_window.bash"
# shellcheck source=beacon_hill_plan.bash
source "$HERE/beacon_hill_plan.bash"
# shellcheck source=battle_menus.bash
source "$HERE/battle_menus.bash"
on_own_display "$0" "$@"

WINDOW_TITLE="凯斯特里昂战记"
TOP_STRIP=840x60+440+0
TURNS_TO_HOLD=8

begin_walkthrough campaign_walkthrough "$1" "$2" xdotool convert c++ xmllint
say() { echo "campaign_walkthrough: $* (${SECONDS}s)"; }
MEDIA="$GAME_DIR/media"

battle_map BeaconHill.map
# The squads the second chapter adds, as the probe is to know them.
CHAPTER_SQUADS=(Allen Lia GreyrockArchers)
use_battle_probe 12 8

build_window_helper "$OUT"
keep_display_up
cd "$OUT/game/bin"
start_game "$OUT"
find_game_window "$WINDOW_TITLE"
hand_ready

# ---- Looking at the window ------------------------------------------------------------------------------------

for background in bg_black bg_battlefield bg_village_dawn; do
  convert "$MEDIA/textures/story/$background.jpg" "$OUT/$background.ppm" || fail "cannot read $background.jpg"
done

# Whether the picture OUT/$1 shows the story background $2 (no cross-fade under way): the top strip, which no
# character, box or button reaches.
shows_background() { below "$(difference "$1" "$2.ppm" $TOP_STRIP)" 0.01; }

# ---- The story into the battle --------------------------------------------------------------------------------

wait_for_menu menu.ppm
keep menu
say "main menu"

press_button MainMenu.layout New 1280x720+0+0 0.002 leaving.ppm
say "New: the first chapter begins"

# Left Ctrl held runs both chapters through, pressed once the first chapter's title card asks for its click (the
# stage is there to take the key). The battle has begun when its map script has set it up (the probe's first
# state).
wait_for_click_wait 0 title_card.ppm
seen_border=""
battle_begun() { [ -f "${STATE_PREFIX}1.txt" ]; }
note_border() {
  if [ -z "$seen_border" ] && shows_background "$1" bg_battlefield; then
    seen_border=yes
    cp "$OUT/$1" "$OUT/chapter2.ppm"
    keep chapter2
    say "the second chapter reached the beacon hill"
  fi
}
skip_story battle_begun note_border
[ -n "$seen_border" ] || fail "the battle began before the second chapter reached the beacon hill"
say "the second chapter started the battle"

reach_deployment
wait_for_state initmap 120
[ "$(state_value camera)" = "12 8" ] || fail "the probe did not look at the deploy area: $(state_value camera)"
for squad in Allen Lia GreyrockArchers; do
  [ "$(squad_field $squad x) $(squad_field $squad y)" = "-10 -10" ] || fail "$squad is not waiting for deployment"
done
say "deployment: the chapter's three squads wait"

plan_deploy
say "deployed by clicks"

# ---- The turns ------------------------------------------------------------------------------------------------

# Where the plan puts the player's squads by the start of each turn, "ID X Y" a line (Lia's place after her
# heal is read then).
expected_cells() {
  case $1 in
    1) printf '%s\n' "GlenGuard 10 5" "Allen 12 8" "Lia 10 8" "GreyrockArchers 11 7" ;;
    2) printf '%s\n' "GlenGuard 9 7" "Allen 11 9" "Lia 13 8" "GreyrockArchers 11 7" ;;
    *) printf '%s\n' "GlenGuard 9 7" "Allen 11 9" "Lia $LIA_CELL" "GreyrockArchers 11 7" ;;
  esac
}

# The computer's squads as a state lists them: "ID X Y SOLDIERS" each.
enemy_squads() { awk '$1 == "squad" && $3 != 1 { print $2, $4, $5, $8 }' "$1"; }

ai_lines=0
previous_start=""
saved_turn=""
for turn in $(seq 1 $TURNS_TO_HOLD); do
  wait_for_state TurnStart 900
  [ "$(turn_dump_value Ture) $(turn_dump_value CurTeam)" = "$turn 1" ] || plan_wait_turn_dump "$turn"
  [ "$(state_value GameState)" = Battle ] || fail "turn $turn began outside the battle"
  plan_squads_alive
  while read -r id x y; do
    plan_expect_cell "$id" "$x" "$y"
  done < <(expected_cells "$turn")
  if [ -n "$previous_start" ]; then
    [ "$(enemy_squads "$previous_start")" != "$(enemy_squads "$STATE")" ] ||
      fail "the computer's squads stood still from turn $((turn - 1)) to turn $turn"
    now=$(grep -c "AI:" log.txt || true)
    ((now > ai_lines)) || fail "the log has no new lines of the computer's turns before turn $turn"
  fi
  ai_lines=$(grep -c "AI:" log.txt || true)
  previous_start=$STATE
  # The turn's banner may still be fading: the picture is taken once the turn panel stands still.
  plan_wait_turn_dump "$turn"
  remember_turn_panel
  shot "turn_$turn.ppm"
  keep "turn_$turn"
  say "turn $turn: the player's squads alive where the plan put them"

  # The first of the player's turns that begins after a squad has fallen is saved, left and loaded.
  if [ -z "$saved_turn" ] && grep -q '^squad .* 1 [-0-9.]*$' "$STATE"; then
    saved_turn=$turn
    at_save=$STATE
    say "fallen by turn $turn: $(awk '$1 == "squad" && $9 == 1 { print $2 }' "$STATE" | tr '\n' ' ')"
    save_leave_and_load "$turn"
  fi

  plan_turn "$turn"
  wait_for_state TurnEnd 120
  plan_check_turn_end "$turn"
  if [ "$saved_turn" = "$turn" ]; then
    # Lia's heal in turn 2 walks her; nobody else moves in the player's turns after the first.
    check_loaded_turn_end "$turn" "$at_save" "$([ "$turn" = 2 ] && echo Lia || echo "")"
  fi
  if [ "$turn" = 1 ]; then
    # The wolves move while the walk looks: a picture of their turn, some frames into their first order.
    deadline=$((SECONDS + STUCK_SECONDS))
    while ((SECONDS < deadline)) && ! grep -q "AI:WolfVanguard,Move" log.txt; do sleep 0.5; done
    "$watch" after "$window" $(($(input_frame) + 30)) "$OUT/ai_turn.ppm" >/dev/null || fail "no frame of the wolves' turn"
    keep ai_turn
  fi
done

[ -n "$saved_turn" ] || fail "no squad fell in $TURNS_TO_HOLD turns: nothing was saved and loaded"

# ---- Held: the third chapter ----------------------------------------------------------------------------------

# The round of turn 8 ends with the militia's turn, whose end lights the beacon: the map script returns to the
# story.
wait_for_state TurnEnd 900
while [ "$(state_value team)" != 4 ]; do wait_for_state TurnEnd 900; done
[ "$(state_value Ture)" = "$TURNS_TO_HOLD" ] || fail "the battle's last turn ended in turn $(state_value Ture)"
plan_squads_alive
say "turn $TURNS_TO_HOLD is over: the hill is held"

# Chapter 3 opens on its title card, which asks for a click, then the battlefield at dusk.
on_battlefield() { shows_background "$1" bg_battlefield; }
click_pages_until on_battlefield
cp "$OUT/pages.ppm" "$OUT/chapter3.ppm"
! [ -f "$OUT/game/bin/battle_state_$((STATE_SEEN + 1)).txt" ] || fail "the battle went on after it was won"
keep chapter3
say "the third chapter tells of the relief"

# Ctrl held runs the chapter through its scenes, pressed once a page asks for its click; the last scene is the
# village in the morning, whose last page the walk clicks through to the end cards, and the cards give way to the
# main menu.
wait_for_click_wait 0 chapter3_page.ppm
in_village() { shows_background "$1" bg_village_dawn || shows_menu "$1"; }
skip_story in_village
shows_background skip.ppm bg_village_dawn || fail "the third chapter never reached its last scene"
say "the last scene: the village in the morning"

# Click by click to the end cards on black.
on_black() { shows_background "$1" bg_black || shows_menu "$1"; }
click_pages_until on_black
shows_background pages.ppm bg_black || fail "the third chapter's end cards never showed"
wait_for_click_wait 0 chapter3_end.ppm
keep chapter3_end
say "the story's last page"

# The end cards wait for a click each; the last gives way to the main menu.
click_pages_until menu_ready
wait_for_menu menu_again.ppm
keep menu_again
say "back on the main menu"

exit_from_menu $(layout_middle MainMenu.layout Exit)
! grep -q "Script .*, function " log.txt || fail "a script failed: $(grep -m1 "Script .*, function " log.txt)"
rm -f "$OUT"/*.ppm
say "the campaign played through: ended with code 0"
