# The held plan of the battle on the beacon hill, played with the mouse through the game's real input path (source
# it after game_window.bash; it defines functions only). The plan is the one the rules' test plays whatever the
# dice (tests/battle/BeaconHillBattleTest.cpp):
#   deployment  Allen's knights on (12,8), Lia on (10,8), the archers on (11,7); Glen's spearmen stand on (10,5).
#   turn 1      Glen gives his war cry, walks to the top of the western ramp (9,7), faces West and braces. Allen
#               rides to the top of the southern ramp (11,9), faces South and braces. Lia walks toward (13,8): the
#               scouts hidden in the grove come into view on her first step and the continue question is answered
#               Yes; at (13,8) she throws her fire bolt at the scouts on (15,8). The archers look out (the cells
#               they watch are shown, a click goes on) and volley at the scouts. Lia and the archers brace if they
#               have AP left.
#   turn 2      Lia heals Glen's wounded (she walks next to him first; a walk that stops on the way, blocked or
#               interrupted, uses no skill, as in the test); everyone braces.
#   later turns Glen gives his war cry when it is ready again; every squad braces on its own cell.
# The orders that need no walk may come in another order within a turn than the test gives them (a brace before
# a heal): none of them changes what another does, and the camera reaches them with fewer scrolls.
#
#   plan_deploy                 places the three squads by clicks and confirms; checks the FinishDeploy state
#   plan_turn N                 the player's turn N, from its TurnStart state to the click on the end-turn button
#   plan_check_turn_end N       checks the probe's TurnEnd state of the player's turn N ($STATE)
#   plan_squads_alive           fails unless the player's four squads are alive in $STATE
#
# Each order is checked as the game shows it: the selected squad's cell in the squad panel, the command panel
# hiding when an order needs a target, the end-turn button going off while a replay plays and on again after it.

PLAYER_SQUADS=(GlenGuard Allen Lia GreyrockArchers)

plan_say() { echo "$TEST_NAME: $* (${SECONDS}s)"; }

# The panels each kind of click keeps clear of (see avoid_panels): those that show at that moment, or may.
SELECTING=(GameState Terrain TargetWindow SquadWindow CommandWindow)
AIMING_AT_SQUAD=(GameState Terrain TargetWindow SquadWindow)
AIMING_AT_GROUND=(GameState Terrain SquadWindow)
TURNING=(GameState Terrain TargetWindow SquadWindow CommandWindow)

# ---- Deployment -----------------------------------------------------------------------------------------------

# The camera looks at (12,8) when the battle starts (use_battle_probe 12 8): the three cells show clear of the
# deploy panel.
plan_deploy() {
  local list deploy row=0 entry
  read -r -a list <<<"$(layout_widget DeployList)"
  read -r -a deploy <<<"$(layout_window DeployWindow)"
  local status="95x66+$((list[2] + list[4] - 106))+$((list[3] + 27))"
  list_region() { echo "${list[4]}x${list[5]}+${list[2]}+${list[3]}"; }
  # The numbers of the cells the turns' orders and scrolls go through, learnt while the camera is known.
  avoid_panels
  learn_numbers 11 4 12 5 13 6 14 7 13 8 12 9 11 10 10 9 9 8 10 7 9 6 10 5
  avoid_panels DeployWindow SquadWindow TargetWindow Terrain
  # The deploy list holds the chapter's squads in the order they were added. Each row is picked once a frame
  # shows the list at rest, and the squad placed once a frame shows the row picked.
  HAND_AWAY=rest_hand
  for entry in "Allen 12 8" "Lia 10 8" "GreyrockArchers 11 7"; do
    read -r -a entry <<<"$entry"
    click_when_ready $((list[2] + 64)) $((list[3] + 38 + row * 22)) "$(list_region)" 0.002 "picked_$row.ppm" \
      "the click on ${entry[0]}'s row of the deploy list" true
    wait_settled 0 "$status" "before_deploy_$row.ppm"
    click_cell "${entry[1]}" "${entry[2]}"
    rest_hand
    changes_after_input "before_deploy_$row.ppm" "$status" 0.002 "deployed_$row.ppm" ||
      dropped "the click that puts ${entry[0]} on cell ${entry[1]},${entry[2]}"
    row=$((row + 1))
  done
  shot deployed.ppm
  keep deployed
  # Turn 1 begins with Glen's orders: his cell and the western ramp's top.
  look_next_turn_at 10 7
  click_for_next_state DeployConfirm
  wait_for_state FinishDeploy 60
  plan_expect_cell Allen 12 8
  plan_expect_cell Lia 10 8
  plan_expect_cell GreyrockArchers 11 7
  plan_expect_cell GlenGuard 10 5
}

# Fails unless squad $1 stands alive on cell $2,$3 in $STATE.
plan_expect_cell() {
  local found
  found="$(squad_field "$1" x) $(squad_field "$1" y) $(squad_field "$1" dead)"
  [ "$found" = "$2 $3 0" ] || fail "$1 in the state at $(state_value event): cell and death \"$found\", not \"$2 $3 0\""
}

# The end of the player's turn $1 in $STATE (the probe's TurnEnd): the first turn's squads where the plan put
# them, facing its way (0 North, 1 South, 2 West, 3 East).
plan_check_turn_end() {
  [ "$(state_value team) $(state_value trun)" = "1 $1" ] ||
    fail "the turn that ended was turn $(state_value trun) of team $(state_value team), not the player's turn $1"
  [ "$1" = 1 ] || return 0
  local expected found
  for expected in "GlenGuard 9 7 2" "Allen 11 9 1" "Lia 13 8 3" "GreyrockArchers 11 7 3"; do
    read -r -a expected <<<"$expected"
    found="$(squad_field "${expected[0]}" x) $(squad_field "${expected[0]}" y) $(squad_field "${expected[0]}" direction)"
    [ "$found" = "${expected[*]:1}" ] ||
      fail "${expected[0]} at the end of turn 1: cell and facing \"$found\", not \"${expected[*]:1}\""
  done
}

plan_squads_alive() {
  local id
  for id in "${PLAYER_SQUADS[@]}"; do
    [ "$(squad_field "$id" dead)" = 0 ] || fail "$id fell (state at $(state_value event), turn $(state_value Ture))"
  done
}

# ---- Orders ---------------------------------------------------------------------------------------------------

# Selects squad $1 on cell $2,$3 once a frame shows the player's turn ready for orders: the squad panel must come
# to show that cell. The click goes where a frame drawn after the pointer's motion showed the cell, and the squad
# panel is read in the frames drawn after the click.
plan_select() {
  SELECTED_WANTED="$2 $3"
  wait_turn_ready
  avoid_panels "${SELECTING[@]}"
  click_cell_checked "$2" "$3"
  within_frames $ANSWER_FRAMES selected_as_wanted selected.ppm ||
    dropped "the click on $1's cell $2,$3 (the squad panel shows $(selected_in selected.ppm))"
}
selected_as_wanted() { [ "$(selected_in "$1")" = "$SELECTED_WANTED" ]; }

# Waits for a frame that shows the player's turn ready for orders: the end-turn button awake (no replay playing,
# no question asked).
wait_turn_ready() {
  rest_hand
  wait_for_frame turn_panel_ready turn_ready.ppm "the player's turn ready for an order"
}

# Whether the command panel shows (its navy face at its four corners) in the picture OUT/$1.
command_panel_shown() {
  local box corner point
  read -r -a box <<<"$(layout_window CommandWindow)"
  for point in "$((box[0] + 6)) $((box[1] + 41))" "$((box[0] + box[2] - 6)) $((box[1] + 41))" \
    "$((box[0] + 6)) $((box[1] + box[3] - 15))" "$((box[0] + box[2] - 6)) $((box[1] + box[3] - 15))"; do
    # shellcheck disable=SC2086
    read -r -a corner <<<"$(pixel "$1" $point)"
    ((corner[0] < 45 && corner[1] < 50 && corner[2] < 60 && corner[2] > corner[0])) || return 1
  done
}

# Clicks the command panel's button for order $2 of the selected squad $1: false when the squad has no such
# button, or the panel is not there (no AP left), or the button sleeps (its cost is more than the AP left, or it
# cools down); a button awake that does not answer fails the walk. A button that asks for a target hides the panel; one that acts at once (a type 1
# skill) starts its replay, which wait_order then follows. Such a replay hides the panel too, but a short one can
# be over between two frames the walk looks at (the war cry's, on a machine kept busy beside the game): the panel
# is back by then, and the AP the order took shows that the button answered.
plan_command() {
  local button place
  button=$(command_button "$1" "$2")
  [ -n "$button" ] || return 1
  # The panel comes with the selection, in the frame that answers its click, and stays away when the squad has no
  # AP; a button whose order costs more AP than are left, or that cools down, sleeps.
  within_frames $ANSWER_FRAMES command_panel_shown command.ppm || return 1
  button_ready command.ppm Battle.layout "$button" Kestrion.ButtonIcon || return 1
  place=$(layout_widget "$button" | cut -d' ' -f1,2)
  # shellcheck disable=SC2086
  click_at $place
  within_frames $ANSWER_FRAMES command_answered command_after.ppm || dropped "the click on $1's order $2 ($button)"
}

command_answered() {
  ! command_panel_shown "$1" || squad_ap_changed command.ppm "$1"
}

# Gives the selected squad $1 the order $2 on the squad at cell $3,$4 and waits for its replay; false when the
# button did not answer. ORDER_END tells how the replay ended (see wait_order). With $5, a picture of the aim
# (the range shown, the pointer on the target) is kept under that name.
plan_skill_on() {
  plan_command "$1" "$2" || return 1
  avoid_panels "${AIMING_AT_SQUAD[@]}"
  point_at_cell_checked "$3" "$4"
  plan_picture "${5:-}"
  xdotool click 1
  rest_hand
  wait_order checked.ppm || fail "$1's $2 on cell $3,$4 started no replay"
}

# Keeps a picture of the window as $1.png, when a name is given.
plan_picture() {
  [ -n "$1" ] || return 0
  shot "$1.ppm"
  keep "$1"
}

# The selected squad $1 braces on its own cell $2,$3, if it has the AP.
plan_brace() {
  plan_skill_on "$1" Defence "$2" "$3" || return 0
  [ "$ORDER_END" = done ] || fail "$1's brace ended on a question"
}

# Orders the selected squad $1 to walk to cell $2,$3; sets ORDER_END. With $4, a picture of the aim (the cells
# it can reach, the way shown to the one pointed at) is kept under that name.
plan_walk() {
  plan_command "$1" move || fail "$1 has no move order"
  avoid_panels "${AIMING_AT_GROUND[@]}"
  point_at_cell_checked "$2" "$3"
  plan_picture "${4:-}"
  xdotool click 1
  rest_hand
  wait_order checked.ppm || fail "$1's walk to $2,$3 started no replay"
}

# Answers the continue question: Yes ($1 = yes) or No, once a frame shows the message box's button awake; the
# frames after the click must show the box gone (answered.ppm).
plan_answer() {
  local button=No
  [ "$1" = yes ] && button=Yes
  wait_button_ready MessageBox.layout $button question_asked.ppm
  # shellcheck disable=SC2046
  click_at $(layout_middle MessageBox.layout $button)
  within_frames $ANSWER_FRAMES window_clear answered.ppm || dropped "the click on $button of the continue question"
}

window_clear() { ! window_dimmed "$1"; }

# Turns the selected squad (standing on $1,$2) toward cell $3,$4 with a right click. It may face that way
# already (its walk's last step went so): the facing is checked in the state at the turn's end
# (plan_check_turn_end).
plan_turn_toward() {
  avoid_panels "${TURNING[@]}"
  click_cell_checked "$3" "$4" 3
  rest_hand
}

# Ends the player's turn with the end-turn button: the probe must write the turn's end.
plan_end_turn() { click_for_next_state NextTurnButton; }

# ---- Turns ----------------------------------------------------------------------------------------------------

# Waits until the turn dump (bin/test.xml) is the one of the player's turn $1.
plan_wait_turn_dump() {
  local deadline=$((SECONDS + STUCK_SECONDS))
  while ((SECONDS < deadline)); do
    [ "$(turn_dump_value Ture) $(turn_dump_value CurTeam)" = "$1 1" ] && return 0
    sleep 0.2
  done
  fail "the game's turn dump never showed the player's turn $1"
}

# The player's turn $1, begun: its TurnStart state read (the camera at the probe's cell), up to the end-turn
# click. The camera cells of the turns: where the cells of the turn's first orders show.
plan_turn() {
  local turn=$1
  plan_wait_turn_dump "$turn"
  remember_turn_panel
  case $turn in
    1)
      plan_turn_one
      # Lia's heal reaches from her cell to Glen's, with Allen and the archers between.
      look_next_turn_at 12 8
      ;;
    2)
      plan_turn_two
      # shellcheck disable=SC2046
      plan_choose_camera $(plan_squad_cells)
      ;;
    *) plan_hold_turn ;;
  esac
  plan_end_turn
}

plan_turn_one() {
  plan_select GlenGuard 10 5
  plan_command GlenGuard WarCry || fail "Glen's war cry is not ready in turn 1"
  wait_order command.ppm || fail "Glen's war cry started no replay"
  plan_walk GlenGuard 9 7 glen_range
  [ "$ORDER_END" = done ] || fail "Glen's walk to the western ramp stopped on a question"
  look_after_walk_any_facing 9 7 0
  [ "$(selected_cell)" = "9 7" ] || fail "Glen's walk ended on $(selected_cell), not 9,7"
  plan_turn_toward 9 7 8 7
  plan_brace GlenGuard 9 7

  # Allen's cells lie beyond the window's right edge now.
  scroll_to_cell 11 9
  plan_select Allen 12 8
  plan_walk Allen 11 9
  [ "$ORDER_END" = done ] || fail "Allen's walk to the southern ramp stopped on a question"
  look_at_cell 11 9
  [ "$(selected_cell)" = "11 9" ] || fail "Allen's walk ended on $(selected_cell), not 11,9"
  plan_turn_toward 11 9 10 10 # South: the cell below the ramp's top, west of the ramp
  plan_brace Allen 11 9

  plan_select Lia 10 8
  plan_walk Lia 13 8
  [ "$ORDER_END" = question ] || fail "Lia's walk past the grove was not interrupted"
  shot continue_question.ppm
  keep continue_question
  plan_answer yes
  # The AP are read from a frame after the answer: under the box's veil the AP field looks other whatever it says.
  wait_order answered.ppm || fail "Lia's walk did not go on after the answer"
  look_at_cell 13 8
  [ "$(selected_cell)" = "13 8" ] || fail "Lia's walk ended on $(selected_cell), not 13,8"
  # The grove's column, seen from here.
  avoid_panels
  learn_numbers 15 7
  plan_skill_on Lia Firebolt 15 8 firebolt || fail "Lia could not throw her fire bolt"
  plan_brace Lia 13 8

  plan_select GreyrockArchers 11 7
  plan_command GreyrockArchers Lookout || fail "the archers cannot look out"
  shot lookout.ppm
  keep lookout
  avoid_panels "${AIMING_AT_GROUND[@]}"
  click_cell_checked 12 7
  rest_hand
  plan_skill_on GreyrockArchers Volley 15 8 || fail "the archers could not volley"
  plan_brace GreyrockArchers 11 7
}

# Where Lia stands after her heal (the cell next to Glen her walk ended on).
LIA_CELL="13 8"

plan_turn_two() {
  local glen_x glen_y
  glen_x=$(squad_field GlenGuard x)
  glen_y=$(squad_field GlenGuard y)
  plan_war_cry_if_ready
  plan_select Allen 11 9
  plan_brace Allen 11 9
  plan_select GreyrockArchers 11 7
  plan_brace GreyrockArchers 11 7

  plan_select Lia 13 8
  # The camera follows a walk to where it ended; a heal given back leaves it where it was.
  if plan_heal "$glen_x" "$glen_y"; then
    LIA_CELL=$(selected_cell)
    # shellcheck disable=SC2086
    look_at_cell $LIA_CELL
  fi
  # shellcheck disable=SC2086
  plan_brace Lia $LIA_CELL

  plan_select GlenGuard "$glen_x" "$glen_y"
  plan_brace GlenGuard "$glen_x" "$glen_y"
}

# Lia heals the squad on cell $1,$2, walking next to it first. A walk that the rules stop on the way uses no
# skill: a squad that comes into view asks the continue question, answered No; a squad in the way leaves the
# target out of reach, so the click does nothing and a right click takes the order back. False when no replay
# played (the camera stayed where it was).
#
# Neither passes on a misclick: each click lands where a frame drawn after the pointer's motion showed the target
# cell (click_cell_checked), the question can only come from a walk that click began, and a click is taken for
# the game's refusal only when a second one, aimed afresh, gives no order either and Lia is then seen to hold
# her AP (the command panel is offered to her again once the aim is taken back).
plan_heal() {
  plan_command Lia Heal || fail "Lia cannot heal"
  avoid_panels "${AIMING_AT_SQUAD[@]}"
  local try
  for try in 1 2; do
    click_cell_checked "$1" "$2"
    rest_hand
    if wait_order checked.ppm; then
      if [ "$ORDER_END" = question ]; then
        plan_say "Lia's walk toward $1,$2 was interrupted: no heal"
        plan_answer no
      fi
      return 0
    fi
    # The game rightly takes no heal on a squad its healer cannot reach; the second click, aimed afresh, tells
    # that from a click gone astray.
    ((try == 2)) || again "the click of Lia's heal on the squad on $1,$2" "it gave no order: aimed afresh, to tell a blocked way from a stray click"
  done
  click_cell_checked "$1" "$2" 3
  within_frames 3 command_panel_shown command.ppm ||
    fail "Lia's heal on $1,$2 played nothing, and the command panel did not come back to her after it was taken back"
  plan_say "Lia's way to the squad on $1,$2 is blocked: no heal"
  return 1
}

# Glen gives his war cry when it has cooled down (the turn dump's cool-down), whatever else is selected.
plan_war_cry_if_ready() {
  [ "$(skill_cooldown GlenGuard WarCry)" = 0 ] || return 0
  [ "$(squad_field GlenGuard dead)" = 0 ] || return 0
  plan_select GlenGuard "$(squad_field GlenGuard x)" "$(squad_field GlenGuard y)"
  plan_command GlenGuard WarCry || fail "Glen's war cry did not answer though it has cooled down"
  wait_order command.ppm || fail "Glen's war cry started no replay"
}

# The later turns: the war cry when ready, then every squad alive braces where it stands.
plan_hold_turn() {
  local id x y
  plan_war_cry_if_ready
  for id in "${PLAYER_SQUADS[@]}"; do
    [ "$(squad_field "$id" dead)" = 0 ] || continue
    x=$(squad_field "$id" x)
    y=$(squad_field "$id" y)
    plan_select "$id" "$x" "$y"
    plan_brace "$id" "$x" "$y"
  done
}

# The cells of the player's squads alive in $STATE, Lia's where her heal took her.
plan_squad_cells() {
  local id
  for id in "${PLAYER_SQUADS[@]}"; do
    [ "$(squad_field "$id" dead)" = 0 ] || continue
    if [ "$id" = Lia ]; then
      echo "$LIA_CELL"
    else
      echo "$(squad_field "$id" x) $(squad_field "$id" y)"
    fi
  done
}

# The cell the probe looks at from the next turn on: the first, nearest the squads' middle, from which every
# cell given shows clear of the panels a selection keeps clear of.
plan_choose_camera() {
  local cells=("$@") sum_x=0 sum_y=0 n=0 i cx cy distance candidates=() best
  for ((i = 0; i < ${#cells[@]}; i += 2)); do
    sum_x=$((sum_x + cells[i]))
    sum_y=$((sum_y + cells[i + 1]))
    n=$((n + 1))
  done
  for cx in $(seq $((sum_x / n - 3)) $((sum_x / n + 3))); do
    for cy in $(seq $((sum_y / n - 3)) $((sum_y / n + 3))); do
      distance=$(((cx * n - sum_x) ** 2 + (cy * n - sum_y) ** 2))
      candidates+=("$distance $cx $cy")
    done
  done
  avoid_panels "${SELECTING[@]}"
  while read -r _ cx cy; do
    # shellcheck disable=SC2046
    if ! cell_locator_avoiding $(avoided_areas) -- cell "$cx" "$cy" "${cells[@]}" | grep -q off; then
      best="$cx $cy"
      break
    fi
  done < <(printf '%s\n' "${candidates[@]}" | sort -n)
  [ -n "${best:-}" ] || fail "no camera cell shows all of ${cells[*]} clear of the panels"
  # shellcheck disable=SC2086
  look_next_turn_at $best
}
