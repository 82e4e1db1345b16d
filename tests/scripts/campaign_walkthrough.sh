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
NEW_BUTTON="250 444"
LOAD_BUTTON="250 508"
EXIT_BUTTON="250 636"
PAGE_SPOT="640 300"
DIALOG=1200x240+40+470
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

look_for_menu 600 menu.ppm || fail "no main menu within 600s"
park_hand
wait_settled 120 1280x720+0+0 menu.ppm
keep menu
say "main menu"

# "New" answers once the menu has faded in; the first chapter's title card then darkens the sun.
# Clicked again only when frames drawn after the click still show the sun (the menu's buttons sleep once it
# leaves, so a click more is harmless).
left_menu() { ! shows_menu "$1"; }
left=""
for _ in 1 2 3 4 5 6; do
  # shellcheck disable=SC2086
  click_at $NEW_BUTTON
  park_hand
  frames_after_input 10 left_menu leaving.ppm 1 && left=yes && break
done
[ -n "$left" ] || fail "New never started the story"
say "New: the first chapter begins"

# Left Ctrl held runs both chapters through. A key pressed while a screen still fades may be dropped, and the
# second chapter waits for a click before its battle: when the dialog box has not moved for a while, the key is
# pressed again and the page clicked. The battle has begun when its map script has set it up (the probe's first
# state).
xdotool keydown Control_L
seen_border=""
shot last_move.ppm
last_move=$SECONDS
last_change=$SECONDS
# Some twelve thousand frames: no time is set for the skip, only for a dialog box that stops moving.
deadline=$((SECONDS + SKIP_SECONDS))
while ((SECONDS < deadline)) && ((SECONDS - last_change < SKIP_STILL_SECONDS)) && ! [ -f "${STATE_PREFIX}1.txt" ]; do
  kill -0 $pid 2>/dev/null || fail "the game ended while the story ran"
  shot story.ppm
  if [ -z "$seen_border" ] && shows_background story.ppm bg_battlefield; then
    seen_border=yes
    cp "$OUT/story.ppm" "$OUT/chapter2.ppm"
    keep chapter2
    say "the second chapter reached the beacon hill"
  fi
  if below "$(difference last_move.ppm story.ppm $DIALOG)" 0.0005; then
    # Not once the battle has begun loading: a click on its full bar would be taken for the player's.
    if ((SECONDS - last_move > 10)) && ! [ -f "${STATE_PREFIX}1.txt" ]; then
      xdotool keyup Control_L
      # shellcheck disable=SC2086
      click_at $PAGE_SPOT
      park_hand
      xdotool keydown Control_L
      last_move=$SECONDS
    fi
  else
    mv "$OUT/story.ppm" "$OUT/last_move.ppm"
    last_move=$SECONDS
    last_change=$SECONDS
  fi
  sleep 1
done
xdotool keyup Control_L
[ -f "${STATE_PREFIX}1.txt" ] ||
  fail "the story never led into the battle (the beacon hill reached: ${seen_border:-no}; the dialog box last moved $((SECONDS - last_change))s ago)"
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
    save_leave_and_load "$turn" "$LOAD_BUTTON"
  fi

  plan_turn "$turn"
  wait_for_state TurnEnd 120
  plan_check_turn_end "$turn"
  if [ "$saved_turn" = "$turn" ]; then
    # Lia's heal in turn 2 walks her; nobody else moves in the player's turns after the first.
    check_loaded_turn_end "$turn" "$at_save" "$([ "$turn" = 2 ] && echo Lia || echo "")"
  fi
  if [ "$turn" = 1 ]; then
    # The wolves move while the walk looks: a picture of their turn, once their first order has begun.
    deadline=$((SECONDS + 300))
    while ((SECONDS < deadline)) && ! grep -q "AI:WolfVanguard,Move" log.txt; do sleep 0.5; done
    sleep 2
    shot ai_turn.ppm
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

# Chapter 3 opens on its title card, then the battlefield at dusk.
chapter=""
deadline=$((SECONDS + 600))
while ((SECONDS < deadline)); do
  kill -0 $pid 2>/dev/null || fail "the game ended after the battle"
  shot chapter3.ppm
  if shows_background chapter3.ppm bg_battlefield; then
    chapter=yes
    break
  fi
  # The chapter's title card waits for a click.
  # shellcheck disable=SC2086
  click_at $PAGE_SPOT
  park_hand
  sleep 1
done
[ -n "$chapter" ] || fail "the held hill did not lead into the third chapter"
! [ -f "$OUT/game/bin/battle_state_$((STATE_SEEN + 1)).txt" ] || fail "the battle went on after it was won"
keep chapter3
say "the third chapter tells of the relief"

# Ctrl held runs the chapter through its scenes; the last scene is the village in the morning, whose last page
# the walk clicks through to the end cards, and the cards give way to the main menu.
park_hand
xdotool keydown Control_L
village=""
shot last_move.ppm
last_change=$SECONDS
deadline=$((SECONDS + SKIP_SECONDS))
while ((SECONDS < deadline)) && ((SECONDS - last_change < SKIP_STILL_SECONDS)); do
  kill -0 $pid 2>/dev/null || fail "the game ended in the third chapter"
  shot story.ppm
  if shows_background story.ppm bg_village_dawn; then
    village=yes
    break
  fi
  shows_menu story.ppm && break
  if ! below "$(difference last_move.ppm story.ppm $DIALOG)" 0.0005; then
    mv "$OUT/story.ppm" "$OUT/last_move.ppm"
    last_change=$SECONDS
  fi
  sleep 1
done
xdotool keyup Control_L
[ -n "$village" ] ||
  fail "the third chapter never reached its last scene (the dialog box last moved $((SECONDS - last_change))s ago)"
say "the last scene: the village in the morning"

# Click by click to the end cards on black.
ended=""
deadline=$((SECONDS + 900))
while ((SECONDS < deadline)); do
  kill -0 $pid 2>/dev/null || fail "the game ended in the third chapter's last scene"
  shot story.ppm
  if shows_background story.ppm bg_black; then
    ended=yes
    break
  fi
  shows_menu story.ppm && break
  # shellcheck disable=SC2086
  click_at $PAGE_SPOT
  park_hand
  sleep 1
done
[ -n "$ended" ] || fail "the third chapter's end cards never showed"
wait_settled 60 $DIALOG chapter3_end.ppm 1000
keep chapter3_end
say "the story's last page"

# The end cards wait for a click each; the last gives way to the main menu.
menu=""
deadline=$((SECONDS + 600))
while ((SECONDS < deadline)); do
  kill -0 $pid 2>/dev/null || fail "the game ended on the story's end cards"
  shot menu_again.ppm
  if shows_menu menu_again.ppm; then
    menu=yes
    break
  fi
  # shellcheck disable=SC2086
  click_at $PAGE_SPOT
  park_hand
  sleep 1
done
[ -n "$menu" ] || fail "the end of the story did not lead back to the main menu"
park_hand
wait_settled 120 1280x720+0+0 menu_again.ppm
keep menu_again
say "back on the main menu"

exit_from_menu $EXIT_BUTTON
! grep -q "Script .*, function " log.txt || fail "a script failed: $(grep -m1 "Script .*, function " log.txt)"
rm -f "$OUT"/*.ppm
say "the campaign played through: ended with code 0"
