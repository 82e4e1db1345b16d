#!/usr/bin/env bash
# Deployment played with the mouse, as the player does: each of the three squads the chapter brought is picked
# in the deploy panel's list and put on a cell of the deploy area with a left click on it; a right click on a
# neighbouring cell turns two of them; a click on a squad's cell and one outside the area place nobody; the
# confirm button "部署完毕" ends the deployment. What the battle made of it is read from the state that the
# walk's own copy of the map script writes at "FinishDeploy" (see battle_probe.lua): every squad on the cell
# clicked, facing the way it was turned, the turn counters still those of a new battle. Then the turn
# rotation must start the player's turn 1 ("Ture" 1, "CurTeam" 1 in the game's turn dump). Closing the window
# ends the game with code 0.
#
# The camera looks at the deploy area's middle, cell (12, 7): the probe's "SetCamera" at the battle's start. The
# cell locator says where each cell shows; the pictures of every step are kept in the output folder.
# Arguments: the game folder and a folder for this test's output. The test starts an X server of its own.
set -euo pipefail

HERE=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=game_window.bash
source "$HERE/game_window.bash"
on_own_display "$0" "$@"

WINDOW_TITLE="凯斯特里昂战记"

begin_walkthrough battle_deploy_clicks "$1" "$2" xdotool import c++ convert xmllint
say() { echo "battle_deploy_clicks: $* (${SECONDS}s)"; }

use_battle_chapter Allen:GreyrockKnight Lia:LiaMage GreyrockArchers:GarrisonArcher
use_battle_probe 12 7

build_window_helper "$OUT"
keep_display_up
cd "$OUT/game/bin"
start_game "$OUT"
find_game_window "$WINDOW_TITLE"
hand_ready

enter_battle
reach_deployment
wait_for_state initmap 60
[ "$(state_value camera)" = "12 7" ] || fail "the probe did not look at the deploy area: $(state_value camera)"
[ "$(squad_field Allen x) $(squad_field Allen y)" = "-10 -10" ] || fail "Allen is not waiting for deployment"
say "deployment shown, the camera on cell 12,7"

# The deploy panel's parts where Battle.layout puts them: the list (its header 24 high, a frame of 3, rows of
# 22; the status column the last 95 of its width) and the confirm button.
read -r -a DEPLOY <<<"$(layout_window DeployWindow)"
read -r -a LIST <<<"$(layout_widget DeployList)"
row_at() { echo "$((LIST[2] + 64)) $((LIST[3] + 38 + $1 * 22))"; }
STATUS_COLUMN="95x66+$((LIST[2] + LIST[4] - 106))+$((LIST[3] + 27))"
LIST_REGION="${LIST[4]}x${LIST[5]}+${LIST[2]}+${LIST[3]}"

HAND_AWAY=rest_hand

# Picks row $1 of the deploy list (0 first), once a frame shows the list at rest; the frames after the click must
# show the row picked (the list changes).
pick_row() {
  # shellcheck disable=SC2046
  click_when_ready $(row_at "$1") "$LIST_REGION" 0.002 "picked_row_$1.ppm" "the click on row $1 of the deploy list" true
}

# Clicks cell $2,$3 for the squad of row $1, picked; the row's status must change in the frames after the click,
# and the picture once it stands still is kept as $4.
place() {
  local row=$1 x=$2 y=$3 picture=$4
  pick_row "$row"
  wait_settled 0 "$STATUS_COLUMN" "before_$picture.ppm"
  click_cell "$x" "$y"
  rest_hand
  changes_after_input "before_$picture.ppm" "$STATUS_COLUMN" 0.002 "$picture.ppm" ||
    dropped "the click that puts row $row's squad on cell $x,$y"
  wait_settled 0 "$STATUS_COLUMN" "$picture.ppm"
  keep "$picture"
}

# Clicks cell $1,$2 with the right button for the squad just placed: the squad panel shows the new facing.
# The picture after it is kept as $3.
read -r -a SQUAD_PANEL <<<"$(layout_window SquadWindow)"
SQUAD_PANEL_REGION="${SQUAD_PANEL[2]}x${SQUAD_PANEL[3]}+${SQUAD_PANEL[0]}+${SQUAD_PANEL[1]}"
turn_toward() {
  wait_settled 0 "$SQUAD_PANEL_REGION" "before_$3.ppm"
  click_cell "$1" "$2" 3
  rest_hand
  changes_after_input "before_$3.ppm" "$SQUAD_PANEL_REGION" 0.002 "$3.ppm" ||
    dropped "the right click that turns the squad toward cell $1,$2"
  wait_settled 0 "$SQUAD_PANEL_REGION" "$3.ppm"
  keep "$3"
}

place 0 12 7 allen_placed
turn_toward 12 8 allen_turned # a cell south of it
place 1 13 6 lia_placed
turn_toward 12 6 lia_turned # a cell west of it

# The archers: picked (the list shows it), then a click on Allen's cell and one on a free cell outside the deploy
# area place nobody; the archers, still picked, then go where a free cell of the area is clicked, with no new
# pick: so the two clicks were refused with the archers picked.
pick_row 2
wait_settled 0 "$STATUS_COLUMN" archers_picked.ppm
click_cell 12 7
click_cell 11 5
rest_hand
frame_after_input archers_refused.ppm
wait_settled 0 "$STATUS_COLUMN" archers_refused.ppm
below "$(difference archers_picked.ppm archers_refused.ppm "$STATUS_COLUMN")" 0.01 ||
  fail "a click on an occupied cell or outside the deploy area placed the archers"
click_cell 11 7
rest_hand
changes_after_input archers_refused.ppm "$STATUS_COLUMN" 0.002 archers_placed.ppm ||
  fail "the archers were not picked when the refused clicks came: a click on a free cell placed nobody"
keep archers_refused
wait_settled 0 "$STATUS_COLUMN" archers_placed.ppm
keep archers_placed
say "three squads placed and two turned"

# The confirm button answers once every squad stands.
click_for_next_state DeployConfirm
wait_for_state FinishDeploy 60
wait_settled 60 "${DEPLOY[2]}x${DEPLOY[3]}+${DEPLOY[0]}+${DEPLOY[1]}" confirmed.ppm
keep confirmed

expect_squad() {
  local id=$1 expected=$2 found
  found="$(squad_field "$id" x) $(squad_field "$id" y) $(squad_field "$id" direction) $(squad_field "$id" dead)"
  [ "$found" = "$expected" ] || fail "$id after the deployment: cell, facing, dead \"$found\", not \"$expected\""
}
expect_squad Allen "12 7 1 0"           # turned South
expect_squad Lia "13 6 2 0"             # turned West
expect_squad GreyrockArchers "11 7 0 0" # never turned: North, as every squad enters
expect_squad GlenGuard "10 5 0 0"       # the map's own squad of the player stays where it stood
[ "$(state_value Ture) $(state_value CurTeam)" = "0 4" ] ||
  fail "the deployment ended with Ture, CurTeam $(state_value Ture) $(state_value CurTeam), not those of a new battle"
say "deployment confirmed: every squad on its cell, facing its way"

# The rotation ends team 4's turn 0 and starts the player's turn 1.
deadline=$((SECONDS + STUCK_SECONDS))
rotation=""
while ((SECONDS < deadline)); do
  if [ "$(turn_dump_value Ture) $(turn_dump_value CurTeam)" = "1 1" ]; then
    rotation=started
    break
  fi
  kill -0 $pid 2>/dev/null || fail "the game ended after the deployment"
  sleep 0.5
done
case $rotation in
  started)
    wait_for_state TurnStart 60
    [ "$(state_value camera)" = "12 7" ] || fail "the player's turn began without the probe's camera"
    expect_squad Allen "12 7 1 0"
    say "the player's turn 1 began"
    ;;
  *) fail "after the deployment the rotation did not start the player's turn 1" ;;
esac

"$helper" close "$window" || fail "cannot send the close request"
wait_for_game_end 60
[ -n "$status" ] || fail "the game did not end after the close request"
[ "$status" -eq 0 ] || fail "the game ended with exit code $status, not 0"
! grep -q "crash report" "$OUT/stderr.txt" || fail "the game wrote a crash report"
! grep -q "Script .*, function " log.txt || fail "a script failed: $(grep -m1 "Script .*, function " log.txt)"
rm -f "$OUT"/*.ppm
say "closed: ended with code 0"
