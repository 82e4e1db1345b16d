# Shared steps of the whole-program tests (source it; it defines functions only). Each function reports a
# failure through the caller's own `fail` function.
#
# The walks judge the game only from frames it is known to have drawn after their inputs: the game, started by
# start_game, publishes the count of frames it has drawn, and every picture taken here (but the pointer's, which
# proves itself) is of a frame drawn after every input sent before it (window_watch.cpp says how). "At rest",
# "no effect" and "ready" are read over such frames; wall-clock time only stops a stuck game. A control is used
# once a frame shows it ready, and an input is given once: one that a frame showed ready for it and that then had
# no effect over the frames after it fails the walk (`dropped`); one given again for a reason of its own is said
# and counted (`again`). With KESTRION_WALK_STALLS=1 the game is stopped for two seconds at random moments, as a
# busy small machine stops it (start_stalls).
#
#   on_own_display SCRIPT ARGS   runs SCRIPT ARGS again on an X server of its own, unless this already is that
#                                run: on the display the whole test suite shares, other tests' windows come
#                                and go over the game's window and take both its pictures and the clicks
#                                meant for it
#   begin_walkthrough NAME GAME_DIR OUT TOOLS...
#                                sets $GAME_DIR and $OUT (emptied) and defines `fail` (naming the test NAME,
#                                with the game's standard error and the log's error lines); checks the game
#                                program and TOOLS; lays out a game folder of this run's own in OUT/game
#                                (programs, their configuration and media linked from GAME_DIR, an empty save
#                                folder, logs of its own), so saves and logs in the game folder do not matter
#                                and none are left behind
#   build_window_helper OUT      builds window_close_request and window_watch (see their sources) into OUT;
#                                sets $helper and $watch
#   keep_display_up              starts one idle X client for the test's length (Xvfb resets itself whenever
#                                its last client leaves, and a connection made during the reset fails) and
#                                waits until it is connected; sets $keeper
#   start_game OUT               starts ./Kestrion in the working directory, publishing its frames, output in
#                                OUT/stdout.txt and OUT/stderr.txt; sets $pid and a trap that kills the game and
#                                the keeper
#   find_game_window TITLE       waits up to 2 minutes for the game's window titled TITLE; sets $window
#   hand_ready                   puts the pointer into the game's window (after find_game_window)
#   click_at X Y                 moves the pointer to X,Y of the game's window in a few steps, as a hand
#                                does, and clicks the left button
#   point_and_see X Y PICTURE    moves the pointer to X,Y and waits for a frame the game drew after that motion
#                                (it shows the game's own pointer there), kept as OUT/PICTURE: what the panels
#                                show in it answers the pointer's place, not a place on its way
#   frames_after_input N CHECK PICTURE
#                                whether CHECK comes true in one of the N frames drawn after the inputs so far
#   frame_after_input PICTURE    the first frame drawn after every input sent so far, kept as OUT/PICTURE
#   park_hand / hand_away        moves the pointer to a spot of the window that no test looks at and no click
#                                reaches, so that pictures taken before and after a step compare alike
#
# Pictures of the window (window_watch, fast enough to poll on a busy machine) are binary PPM files in OUT,
# named by the caller; `keep NAME` turns OUT/NAME.ppm into OUT/NAME.png for whoever looks at the output.
#   shot NAME                    a picture of a frame drawn after the inputs so far, as OUT/NAME
#   difference A B REGION        how far (0 = the same, 1 = opposite) the region WxH+X+Y of picture OUT/A is
#                                from the same region of picture OUT/B
#   below DISTANCE LIMIT         whether DISTANCE is below LIMIT
#   wait_settled SECONDS REGION PICTURE [MILLISECONDS [LIMIT]]
#                                waits until REGION of the window has not changed over STILL_FRAMES frames and
#                                MILLISECONDS (1500 by default: a fade or typing is over) and keeps that picture
#                                as OUT/PICTURE
#   changes_after_input BEFORE REGION LIMIT PICTURE
#                                whether REGION comes to differ by more than LIMIT from OUT/BEFORE (a picture at
#                                rest from before the input) in the frames drawn after the input
#   wait_changed SECONDS BEFORE REGION PICTURE
#                                changes_after_input, then waits until the region stands still, keeps that
#                                picture as OUT/PICTURE and checks that it plainly differs from BEFORE
#   wait_back SECONDS BEFORE REGION PICTURE
#                                waits until REGION of the window stands still and looks again as in the
#                                picture OUT/BEFORE (a window has closed); keeps it as OUT/PICTURE
#   pixel PICTURE X Y            "r g b" (0-255) of the point X,Y of the picture OUT/PICTURE
#   wait_for_game_end SECONDS    waits for the game to end; sets $status, and once it has ended stops the
#                                keeper and clears the trap ($status empty and both kept when it has not)
#   wait_for_menu PICTURE        waits for the main menu with its buttons awake
#   exit_from_menu X Y           clicks the main menu's Exit at X,Y once the menu is ready; checks that the game
#                                ended with exit code 0 and no crash report
#
# Screens and their controls (media/gui/layouts):
#   layout_box / layout_region / layout_middle LAYOUT NAME
#                                where a widget of a layout stands in the window
#   button_ready PICTURE LAYOUT NAME [SKIN]
#                                whether the picture shows that button awake
#   press_button LAYOUT NAME REGION LIMIT PICTURE
#                                clicks the button once a frame shows it awake and REGION at rest; the frames
#                                after it must show REGION changed
#   click_when_ready X Y REGION LIMIT PICTURE WHAT CHECK [ARGS]
#                                the same for any place, ready when CHECK says so
#   page_asks PICTURE / turn_page / click_pages_until CHECK / wait_for_click_wait SECONDS PICTURE
#                                the story stage's pages that ask for a click, and the clicks that turn them
#   skip_story DONE [NOTE]       left Ctrl held until DONE
#
# Battles (see the functions' comments below for the details):
#   use_battle_chapter [ID:TEMPLATE ...]
#                                a first chapter that gives the player these squads (Allen:GreyrockKnight by
#                                default) and goes straight into the battle on $BATTLE_MAP (the beacon hill)
#   enter_battle                 clicks the menu's "New" once the menu is ready, and waits until that chapter
#                                has started the battle
#   reach_deployment             waits for the loading screen's full bar, clicks it, waits for deployment
#   use_battle_probe CX CY       the run's map script also looks at cell CX,CY when the battle starts and at
#                                each of the player's turns, and writes the battle's state at its events
#   locate X Y ...               "X Y WX WY" (or "X Y off") per cell: where the game's pointer picks it now
#   look_at_cell X Y             the walk's note that the camera now looks at cell X,Y ("SetCamera")
#   look_after_walk X Y D F      the note that a walk's replay ended on cell X,Y facing D in formation F
#   hover_cell X Y / click_cell X Y [BUTTON]
#                                points at cell X,Y (and clicks: 1 left, 3 right), clear of the panels
#   avoid_panels NAME...         the HUD's panels (Battle.layout's names) that cover the battlefield now
#   layout_window NAME           "X Y W H" of a HUD panel
#   layout_widget NAME           "CX CY X Y W H" of a widget of the HUD
#   press_at X Y BUTTON          click_at with any mouse button
#   rest_hand                    the pointer to the battlefield's top middle, away from the edges and panels
#   click_for_next_state BUTTON  clicks a HUD button that ends a stage of the battle, once it is awake
#   wait_for_state EVENT SECONDS the next state the probe wrote at EVENT, kept as $STATE
#   state_value KEY / squad_state ID / squad_field ID FIELD
#                                what $STATE says
#   turn_dump_value KEY          a battle counter ("Ture", "CurTeam") in the game's own turn dump

GAME_WINDOW_SCRIPTS=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# The input library counts the pointer's window position from motion alone, starting as if the pointer had
# been at 6,6 (and, without a grab, never clamping), so the game's pointer stays 6 pixels up and left of the
# real one: the hand aims 6 pixels further.
POINTER_OFFSET=6

# How the walks judge the game, from frames it is known to have drawn after their inputs (window_watch.cpp):
#   at rest      a region unchanged over STILL_FRAMES such frames (and a minimum time, 1.5 s by default: the
#                typing of a line, or a fade that steps by time, can stand still for a few frames of a fast machine)
#   an answer    an input's effect shows within ANSWER_FRAMES frames drawn after it; the game answers an input
#                in the frame that takes it, or starts a fade there that changes the window every frame
#   stuck        wall-clock time only stops a game that draws nothing or never gets where the walk waits for:
#                STUCK_SECONDS at least for any wait
# A control is used only once such a frame shows it ready (a button awake, a page asking for its click); one that
# then does not answer fails the walk, naming the input the game dropped (`dropped`). An input given again for
# a reason of its own is said in the output and counted (`again`).
STILL_FRAMES=10
ANSWER_FRAMES=10
STUCK_SECONDS=600

# The outer limit of a wait the caller would give $1 seconds: never less than STUCK_SECONDS.
stuck_limit() { echo $(($1 > STUCK_SECONDS ? $1 : STUCK_SECONDS)); }

# Says that the input $1 is given again, and why ($2), in the output and in OUT/inputs_again.txt, which the end of
# ./test counts per walk.
again() {
  echo "$TEST_NAME: input again: $1 ($2)"
  echo "$1 ($2)" >>"$OUT/inputs_again.txt"
}

# Fails the walk on input $1 that a frame showed the game ready to take and that had no effect over the frames
# drawn after it.
dropped() {
  fail "the game dropped $1: a frame showed it ready, and the $ANSWER_FRAMES frames drawn after the input showed no effect"
}

# Left Ctrl held runs a chapter through at a character a frame: a skip fails once the dialog box has stood still
# over SKIP_STILL_FRAMES frames with no page asking for a click, or the whole skip took SKIP_SECONDS. Held Ctrl
# does not hasten the dialog box's fades (a step a frame, 101 frames each), and between one chapter's end card
# and the next one's title card four of them run back to back with nothing in the box but the stage's buttons
# dimmed, awake for only the few frames between two fades, which a look every half second can miss: some 410
# frames of a box at rest while the story moves. The limit leaves room above that.
SKIP_STILL_FRAMES=1000
SKIP_SECONDS=3600

on_own_display() {
  if [ -z "${KESTRION_OWN_DISPLAY:-}" ]; then
    command -v xvfb-run >/dev/null || { echo "$(basename "$1"): needs xvfb-run" >&2; exit 1; }
    KESTRION_OWN_DISPLAY=1 exec xvfb-run -a -s "-screen 0 1280x800x24" bash "$@"
  fi
}

begin_walkthrough() {
  TEST_NAME=$1
  GAME_DIR=$(cd "$2" && pwd)
  OUT=$3
  shift 3
  rm -rf "$OUT"
  mkdir -p "$OUT"
  : >"$OUT/inputs_again.txt"
  [ -x "$GAME_DIR/bin/Kestrion" ] || fail "no program at $GAME_DIR/bin/Kestrion"
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || fail "needs $tool"
  done
  mkdir -p "$OUT/game/bin" "$OUT/game/save"
  # Only what the game reads: its programs and their configuration. What a run writes into bin/ (log.txt,
  # MyGUI.log, the turn dump test.xml) stays this walk's own, also when a game has run in GAME_DIR before
  # (./play does): walks running side by side would otherwise write and read one log.
  local file
  for file in Kestrion launcher Plugins.cfg resources.cfg launcher.ini; do
    [ -e "$GAME_DIR/bin/$file" ] && ln -s "$GAME_DIR/bin/$file" "$OUT/game/bin/"
  done
  ln -s "$GAME_DIR/media" "$OUT/game/media"
}

fail() {
  echo "${TEST_NAME:-whole-program test}: $*" >&2
  # The pictures of the failed step, readable for whoever looks into the output.
  local picture
  for picture in "$OUT"/*.ppm; do
    [ -f "$picture" ] && convert "$picture" "${picture%.ppm}.png" 2>/dev/null && rm -f "$picture"
  done
  [ -f "$OUT/stderr.txt" ] && sed 's/^/  game stderr: /' "$OUT/stderr.txt" >&2
  if [ -f "$OUT/game/bin/log.txt" ]; then
    grep -i "critical\|error\|exception" "$OUT/game/bin/log.txt" | grep -v "_EXTENSIONS =" | head -20 | sed 's/^/  game log: /' >&2
    # Where the game stood: still in a frame, or stuck in its shutdown.
    tail -n 3 "$OUT/game/bin/log.txt" | sed 's/^/  game log ends: /' >&2
  fi
  # A failure inside a command substitution ends the walk, not only the subshell that reads its output.
  [ "$BASHPID" = "$$" ] || kill -TERM $$ 2>/dev/null
  exit 1
}

build_window_helper() {
  helper="$1/window_close_request"
  watch="$1/window_watch"
  c++ -std=c++17 -O1 -o "$helper" "$GAME_WINDOW_SCRIPTS/window_close_request.cpp" -lX11 ||
    fail "cannot build the X11 helper"
  c++ -std=c++17 -O2 -o "$watch" "$GAME_WINDOW_SCRIPTS/window_watch.cpp" -lX11 ||
    fail "cannot build the window watcher"
}

keep_display_up() {
  local said="$OUT/display_keeper.txt"
  rm -f "$said"
  # xprop prints the root window's properties as soon as it is connected, then stays to spy on them.
  xprop -root -spy >"$said" 2>&1 &
  keeper=$!
  for _ in $(seq 1 600); do
    [ -s "$said" ] && return 0
    kill -0 $keeper 2>/dev/null || fail "the X client that keeps the display up could not connect"
    sleep 0.1
  done
  fail "the X client that keeps the display up never connected"
}

start_game() {
  # The game publishes the count of frames it has drawn (see window_watch.cpp): every picture the walk judges
  # the game by is of a frame known to be drawn after the inputs before it.
  KESTRION_PUBLISH_FRAMES=1 ./Kestrion >"$1/stdout.txt" 2>"$1/stderr.txt" &
  pid=$!
  trap 'stop_stalls; kill -9 $pid 2>/dev/null || true; kill ${keeper:-} 2>/dev/null || true' EXIT
  start_stalls
}

# With KESTRION_WALK_STALLS=1 the game is stopped (SIGSTOP) for STALL_SECONDS at a random moment every few seconds
# and then let go on (SIGCONT), as a small machine busy with other work stops it: a walk must pass that way too.
# Each stop is counted in OUT/stalls.txt.
STALL_SECONDS=2
start_stalls() {
  staller=""
  [ "${KESTRION_WALK_STALLS:-0}" = 1 ] || return 0
  : >"$OUT/stalls.txt"
  (
    trap 'kill -CONT $pid 2>/dev/null; exit 0' TERM
    while kill -0 $pid 2>/dev/null; do
      sleep "$((2 + RANDOM % 5)).$((RANDOM % 10))"
      kill -STOP $pid 2>/dev/null || break
      echo stop >>"$OUT/stalls.txt"
      sleep $STALL_SECONDS
      kill -CONT $pid 2>/dev/null || break
    done
  ) &
  staller=$!
}

stop_stalls() {
  [ -n "${staller:-}" ] || return 0
  kill -TERM "$staller" 2>/dev/null || true
  wait "$staller" 2>/dev/null || true
  kill -CONT $pid 2>/dev/null || true
  staller=""
  echo "${TEST_NAME:-walk}: the game was stopped $(wc -l <"$OUT/stalls.txt") times for $STALL_SECONDS s"
}

find_game_window() {
  window=""
  for _ in $(seq 1 1200); do
    window=$("$helper" find "$1" $pid || true)
    [ -n "$window" ] && return 0
    kill -0 $pid 2>/dev/null || fail "the game ended before its window appeared"
    sleep 0.1
  done
  fail "no window titled \"$1\" appeared"
}

wait_for_game_end() {
  status=""
  for _ in $(seq 1 $(($1 * 10))); do
    if ! kill -0 $pid 2>/dev/null; then
      stop_stalls
      set +e
      wait $pid
      status=$?
      set -e
      trap - EXIT
      kill ${keeper:-} 2>/dev/null || true
      return 0
    fi
    sleep 0.1
  done
}

hand_ready() {
  xdotool mousemove --window "$window" 100 100
}

# X delivers the motion before the click in order, and the input library reads the pointer's position from
# the motion, so the click lands where the last step went without any pause.
click_at() { press_at "$1" "$2" 1; }

press_at() {
  point_at "$1" "$2"
  xdotool click "$3"
}

# Moves the pointer in a few steps, as a hand does, until the game's own pointer stands at X,Y.
point_at() {
  local x=$(($1 + POINTER_OFFSET)) y=$(($2 + POINTER_OFFSET))
  local from_x from_y step
  eval "$(xdotool getmouselocation --shell)"
  from_x=$X
  from_y=$Y
  for step in 1 2 3 4; do
    xdotool mousemove --window "$window" $((from_x + (x - from_x) * step / 4)) $((from_y + (y - from_y) * step / 4))
  done
}

# A spot near the top edge, left of the middle: outside every screen's windows and buttons, and outside the
# regions the walks compare (the top strip right of x 440, the strips of the edges, the middle, the dialog
# box), pointer picture included.
park_hand() {
  xdotool mousemove --window "$window" $((304 + POINTER_OFFSET)) $((4 + POINTER_OFFSET))
}

shot() {
  "$watch" shot "$window" "$OUT/$1" >/dev/null ||
    fail "the game drew no frame for the picture $1 within ten minutes (or its window is gone)"
}
keep() { convert "$OUT/$1.ppm" "$OUT/$1.png" && rm -f "$OUT/$1.ppm"; }

difference() { "$watch" distance "$OUT/$1" "$OUT/$2" "$3"; }

# An empty distance (a picture that could not be read) fails the walk rather than pass as 0.
below() {
  [[ $1 =~ ^[0-9.]+(e[-+]?[0-9]+)?$ ]] || fail "no distance to compare with $2 (a picture missing?): \"$1\""
  awk -v d="$1" -v limit="$2" 'BEGIN { exit !(d < limit) }'
}

# wait_settled SECONDS REGION PICTURE [MILLISECONDS [LIMIT]]: the region kept still for MILLISECONDS (1500).
wait_settled() {
  kill -0 $pid 2>/dev/null || fail "the game ended before $3"
  # shellcheck disable=SC2086
  "$watch" still "$window" "$2" $STILL_FRAMES "${4:-1500}" "$(stuck_limit "$1")" "$OUT/$3" ${5:-} ||
    fail "the window never stood still for $3"
}

wait_changed() {
  local before=$2 region=$3 picture=$4
  changes_after_input "$before" "$region" 0.002 "$picture" || return 1
  wait_settled "$1" "$region" "$picture"
  below "$(difference "$before" "$picture" "$region")" 0.02 &&
    fail "$picture: the window moved a little and came back to what it showed before"
  return 0
}

# changes_after_input BEFORE REGION LIMIT PICTURE [SECONDS]
# Whether REGION of the window comes to differ by more than LIMIT from the picture OUT/BEFORE in one of ten frames
# drawn after the inputs sent so far or within SECONDS (see frames_after_input); keeps that picture as
# OUT/PICTURE.
changes_after_input() {
  CHANGED_FROM=$1
  CHANGED_REGION=$2
  CHANGED_LIMIT=$3
  frames_after_input $ANSWER_FRAMES region_changed "$4"
}
region_changed() { ! below "$(difference "$CHANGED_FROM" "$1" "$CHANGED_REGION")" "$CHANGED_LIMIT"; }

wait_back() {
  local before=$2 region=$3 picture=$4
  local deadline=$((SECONDS + $(stuck_limit "$1")))
  while ((SECONDS < deadline)); do
    wait_settled $((deadline - SECONDS + 1)) "$region" "$picture"
    below "$(difference "$before" "$picture" "$region")" 0.01 && return 0
  done
  fail "$picture: the window did not come back to what it showed in $before"
}
pixel() { "$watch" pixel "$OUT/$1" "$2" "$3"; }

exit_from_menu() {
  wait_for_menu menu_before_exit.ppm
  click_at "$1" "$2"
  park_hand
  # The menu fades out before the program ends; a click the ready menu dropped leaves it as it was.
  frames_after_input $ANSWER_FRAMES menu_left_for_exit menu_exit.ppm || dropped "the click on the main menu's Exit"
  wait_for_game_end $STUCK_SECONDS
  rm -f "$OUT"/*.ppm
  [ -n "$status" ] || fail "the game did not end after Exit"
  [ "$status" -eq 0 ] || fail "the game ended with exit code $status, not 0"
  ! grep -q "crash report" "$OUT/stderr.txt" || fail "the game wrote a crash report"
}
menu_left_for_exit() { ! kill -0 $pid 2>/dev/null || ! menu_ready "$1"; }
# Whether the main menu is up in picture OUT/$1: its setting sun is bright.
shows_menu() {
  local sun
  read -r -a sun <<<"$(pixel "$1" 780 400)"
  ((sun[0] > 200 && sun[1] > 200 && sun[2] > 200))
}

# Whether the main menu takes clicks in picture OUT/$1: it is up, and its buttons show that they are awake (they
# wake once the menu has faded in).
menu_ready() {
  shows_menu "$1" || return 1
  local button
  for button in New Load Exit; do
    button_ready "$1" MainMenu.layout "$button" || return 1
  done
}

# Looks up to $1 seconds for the main menu, keeping its picture as OUT/$2; false when it did not come.
look_for_menu() {
  local deadline=$((SECONDS + $(stuck_limit "$1")))
  while ((SECONDS < deadline)); do
    kill -0 $pid 2>/dev/null || fail "the game ended while waiting for the main menu"
    shot "$2"
    menu_ready "$2" && return 0
  done
  return 1
}

# Waits for the main menu, ready for a click, and keeps that picture as OUT/$1.
wait_for_menu() { look_for_menu $STUCK_SECONDS "$1" || fail "the main menu never came back ready"; }
# Looks up to $2 seconds for screen $1 in the window, as the script's own `classify` (or the function named by
# $4) names what a picture shows, and keeps that picture as $3.png; false when it did not come (`seen` then
# tells what showed last). The game steps its fades at most once a frame, so a busy machine stretches every
# wait.
look_for() {
  local wanted=$1 seconds=$2 picture=$3 classifier=${4:-classify}
  local deadline=$((SECONDS + $(stuck_limit "$seconds")))
  seen=""
  while ((SECONDS < deadline)); do
    kill -0 $pid 2>/dev/null || fail "the game ended while waiting for the $wanted screen"
    shot now.ppm
    seen=$("$classifier" now.ppm)
    if [ "$seen" = "$wanted" ]; then
      mv "$OUT/now.ppm" "$OUT/$picture.ppm"
      keep "$picture"
      echo "$TEST_NAME: $wanted screen after ${SECONDS}s"
      return 0
    fi
  done
  return 1
}

# ---- The story stage ---------------------------------------------------------------------------------------------
# A page asks for its click with a mark after its last character: ▼ turns the page, ⌄ clears the box. The stage
# draws it once the page is at rest and takes a click on the picture then (and not during a timed wait or a fade,
# when there is no mark); the click takes the mark away.

STAGE_DIALOG=1200x240+40+470
STAGE_PAGE_SPOT="640 300"

# Whether the picture OUT/$1 shows a page asking for its click.
page_asks() {
  local mark
  if [ -z "${PAGE_MARKS:-}" ]; then
    for mark in cursor_page cursor_line; do
      convert "$GAME_DIR/media/textures/story/$mark.png" -alpha on "pam:$OUT/$mark.pam" ||
        fail "cannot read the stage's mark $mark.png"
    done
    PAGE_MARKS=yes
  fi
  # Anywhere in the window: a title card's text stands in the middle of the picture, not in the dialog box.
  "$watch" find "$OUT/$1" 1280x720+0+0 "$OUT/cursor_page.pam" "$OUT/cursor_line.pam" >/dev/null
}
page_answered() { ! page_asks "$1"; }

# Waits up to $1 seconds (STUCK_SECONDS at least) for a frame of the stage at rest with a page asking for its
# click, kept as OUT/$2.
wait_for_click_wait() {
  local deadline=$((SECONDS + $(stuck_limit "$1")))
  park_hand
  while ((SECONDS < deadline)); do
    wait_settled 0 1280x720+0+0 "$2"
    page_asks "$2" && return 0
  done
  fail "the story never stood still asking for a click ($2)"
}

# Clicks the picture once the page asks for it; the frames after the click must show the mark gone.
turn_page() {
  park_hand
  wait_for_frame page_asks page_asks.ppm "a page asking for its click"
  answer_page
}

# Clicks the picture, which a frame has shown asking for it; the frames after the click must show the mark gone.
answer_page() {
  # shellcheck disable=SC2086
  click_at $STAGE_PAGE_SPOT
  park_hand
  frames_after_input $ANSWER_FRAMES page_answered page.ppm || dropped "the click on a page that asked for it"
}

# Turns the story's pages, each once a frame shows it asking for its click, until CHECK PICTURE ($1) is true of a
# frame (OUT/pages.ppm); up to $2 seconds, STUCK_SECONDS at least.
click_pages_until() {
  local check=$1 deadline=$((SECONDS + $(stuck_limit "${2:-0}")))
  park_hand
  while ((SECONDS < deadline)); do
    kill -0 $pid 2>/dev/null || fail "the game ended while the walk turned the pages"
    shot pages.ppm
    "$check" pages.ppm && return 0
    page_asks pages.ppm && answer_page
  done
  fail "turning the pages never led where the walk wanted ($check)"
}

# skip_story DONE [NOTE]
# Holds left Ctrl (the story runs through at a character a frame, passing over waits and clicks) until DONE
# PICTURE is true of a frame drawn since, calling NOTE PICTURE on each frame looked at; the picture is OUT/skip.ppm.
# The caller presses it while the stage waits for a click at rest, so the stage takes the key. The skip fails
# once the dialog box has stood still over SKIP_STILL_FRAMES frames and ten seconds (the story stopped though
# the key is held), or after SKIP_SECONDS.
skip_story() {
  local done=$1 note=${2:-true} seen last_change still_since=$SECONDS deadline=$((SECONDS + SKIP_SECONDS))
  xdotool keydown Control_L
  last_change=$(input_frame)
  shot skip_last.ppm
  while :; do
    kill -0 $pid 2>/dev/null || { xdotool keyup Control_L; fail "the game ended while the story was skipped"; }
    # Looking less often leaves the machine to the game.
    sleep 0.5
    seen=$("$watch" shot "$window" "$OUT/skip.ppm") || { xdotool keyup Control_L; fail "the game drew no frame while the story was skipped"; }
    "$done" skip.ppm && break
    "$note" skip.ppm
    if ! below "$(difference skip_last.ppm skip.ppm $STAGE_DIALOG)" 0.0005; then
      mv "$OUT/skip.ppm" "$OUT/skip_last.ppm"
      last_change=$seen
      still_since=$SECONDS
    elif ((seen - last_change >= SKIP_STILL_FRAMES && SECONDS - still_since >= 10)); then
      xdotool keyup Control_L
      fail "skipping stopped with left Ctrl held: the dialog box stood still over $((seen - last_change)) frames ($(page_asks skip.ppm && echo "a page asking for its click" || echo "no page asking for a click"))"
    fi
    ((SECONDS < deadline)) || { xdotool keyup Control_L; fail "skipping took more than $SKIP_SECONDS s"; }
  done
  xdotool keyup Control_L
}

# The game folder's media with a first chapter of the test's own that goes straight into the first battle:
# it gives the player the squads named as ID:TEMPLATE (Allen:GreyrockKnight when none is named; their ids
# land in $CHAPTER_SQUADS), starts the battle on the beacon hill map ($BATTLE_MAP) and, one statement later
# (already in the battle), writes the game state it finds into bin/battle_entered.txt ($MARKER). The media's
# scripts folder becomes the run's own, its files linked one by one, so a walk may replace one of them.
use_battle_chapter() {
  own_scripts_folder Chapter1.lua
  local squad
  battle_map BeaconHill.map
  CHAPTER_SQUADS=()
  [ $# -gt 0 ] || set -- Allen:GreyrockKnight
  {
    echo "-- Straight into the first battle, with the player's squads."
    echo "AVGLib.SetPlayerFaction('Kestrion');"
    for squad in "$@"; do
      echo "AVGLib.AddSquad('${squad%%:*}', '${squad#*:}');"
      CHAPTER_SQUADS+=("${squad%%:*}")
    done
    echo "StateLib.BattleState('$BATTLE_MAP');"
    cat <<'LUA'
(function()
    local note = assert(io.open('battle_entered.txt', 'w'))
    note:write(DataLib.GetData('GameData/StoryData/GameState', 'S'))
    note:close()
end)()
LUA
  } >"$OUT/game/media/scripts/Chapter1.lua"
  MARKER="$OUT/game/bin/battle_entered.txt"
}

# The game folder's media with a scripts folder of the run's own: the shipped scripts linked one by one, but for
# the names given, which the walk writes itself (use_battle_probe replaces the map's script the same way).
own_scripts_folder() {
  [ -L "$OUT/game/media" ] || return 0
  rm "$OUT/game/media"
  mkdir -p "$OUT/game/media/scripts"
  local entry file
  for entry in "$GAME_DIR"/media/*; do
    [ "$(basename "$entry")" = scripts ] || ln -s "$entry" "$OUT/game/media/"
  done
  for file in "$GAME_DIR"/media/scripts/*; do
    [[ " $* " == *" $(basename "$file") "* ]] || ln -s "$file" "$OUT/game/media/scripts/"
  done
}

# The battle's map (a file of media/Map): $BATTLE_MAP, and its size $MAP_SIZE.
battle_map() {
  BATTLE_MAP=$1
  MAP_SIZE=$(sed -n 's:.*<MapSize>\([0-9]*\)</MapSize>.*:\1:p' "$GAME_DIR/media/Map/$1")
  [ -n "$MAP_SIZE" ] || fail "the map $1 has no size"
}

# Clicks the main menu's "New" once the menu is ready, and waits until the battle chapter has started the battle.
enter_battle() {
  local entered="" deadline=$((SECONDS + 900))
  wait_for_menu menu.ppm
  # shellcheck disable=SC2046
  click_at $(layout_middle MainMenu.layout New)
  park_hand
  frames_after_input $ANSWER_FRAMES left_menu leaving_menu.ppm || dropped "the click on the main menu's New"
  while [ -z "$entered" ] && ((SECONDS < deadline)); do
    kill -0 $pid 2>/dev/null || fail "the game ended before the battle began"
    [ -s "$MARKER" ] && entered=$(cat "$MARKER") && break
    sleep 0.2
  done
  [ -n "$entered" ] || fail "the chapter never started the battle"
  [ "$entered" = "Battle" ] || fail "the chapter's battle left the game in state \"$entered\", not \"Battle\""
}

# Whether the main menu has stopped taking clicks in picture OUT/$1: its buttons sleep once one of them was
# clicked, and it fades out.
left_menu() { ! menu_ready "$1"; }
# What the window shows on the way into a battle: loading (the sunset over the camps, bar not full), loaded
# (the bar full), deploy (the battlefield with the navy deploy panel on the left) or other.
classify_battle_entry() {
  local sky bar panel
  read -r -a sky <<<"$(pixel "$1" 640 200)"
  read -r -a bar <<<"$(pixel "$1" 1110 678)"
  read -r -a panel <<<"$(pixel "$1" 170 300)"
  if ((sky[0] > 120 && sky[0] > sky[2] + 40)); then
    if ((bar[0] > 150 && bar[1] > 110)); then echo loaded; else echo loading; fi
  elif ((panel[2] > panel[0] + 10 && panel[0] < 70)); then
    echo deploy
  else
    echo other
  fi
}

# After enter_battle: waits for the loading screen's full bar, clicks it once nothing else moves over it and waits
# for the deployment (deploy.png).
reach_deployment() {
  continue_loaded_battle loaded
  look_for deploy 300 deploy classify_battle_entry ||
    fail "clicking the loaded battle never brought deployment (last seen: ${seen:-nothing})"
}

# Waits for the loading screen's full bar (OUT/$1.png) and clicks it, once a frame shows it at rest: the screen
# takes the click that goes on once the battle has loaded, and a window over it (a load window fading out) takes
# clicks until it is gone. The frames after the click must show the screen going.
continue_loaded_battle() {
  look_for loaded 300 "$1" classify_battle_entry ||
    fail "the loading screen never finished (last seen: ${seen:-nothing})"
  local deadline=$((SECONDS + STUCK_SECONDS))
  while ((SECONDS < deadline)); do
    wait_settled 0 1280x720+0+0 loaded_still.ppm
    [ "$(classify_battle_entry loaded_still.ppm)" = loaded ] && break
  done
  [ "$(classify_battle_entry loaded_still.ppm)" = loaded ] || fail "the loaded battle's screen never came to rest"
  click_at 640 360
  rest_hand
  frames_after_input $ANSWER_FRAMES left_loaded_screen leaving_loaded.ppm ||
    dropped "the click on the loaded battle's screen"
}
left_loaded_screen() { [ "$(classify_battle_entry "$1")" != loaded ]; }

# The cell locator (tests/scripts/cell_locator.cpp, built by the test build; KESTRION_CELL_LOCATOR names it)
# run on the battle's map in the run's game folder.
cell_locator() {
  local locator=${KESTRION_CELL_LOCATOR:-$GAME_DIR/../tests/cell_locator}
  [ -x "$locator" ] || fail "no cell locator at $locator (the test build makes it)"
  (cd "$OUT/game/bin" && "$locator" "$BATTLE_MAP" "$@") || fail "the cell locator failed: cell_locator $BATTLE_MAP $*"
}

# After use_battle_chapter (or battle_map): the run's copy of the battle map's script gets battle_probe.lua
# appended (see there), with the squads of the map file and of the chapter ($CHAPTER_SQUADS). When the battle
# starts, the camera looks at cell $1,$2, and again at each start of the player's turn (or at the cell the walk
# chose with look_next_turn_at); the probe writes the battle's state into bin/battle_state_N.txt at initmap,
# FinishDeploy, TurnEnd and TurnStart, which wait_for_state reads.
use_battle_probe() {
  own_scripts_folder
  local script squads="" id map_squads
  script=$(sed -n 's:.*<MapScript>\(.*\)</MapScript>.*:\1:p' "$OUT/game/media/Map/$BATTLE_MAP")
  [ -n "$script" ] || fail "the map $BATTLE_MAP names no script"
  map_squads=$(cell_locator squads | cut -d' ' -f1)
  [ -n "$map_squads" ] || fail "the cell locator found no squads in $BATTLE_MAP"
  for id in $map_squads "${CHAPTER_SQUADS[@]}"; do
    squads+="'$id', "
  done
  rm -f "$OUT/game/media/scripts/$script"
  {
    cat "$GAME_DIR/media/scripts/$script"
    echo
    echo "WalkProbe = {prefix = 'battle_state_', camera = {$1, $2}, cameraFile = 'walk_camera.txt',"
    echo "             squads = {${squads%, }}}"
    cat "$GAME_WINDOW_SCRIPTS/battle_probe.lua"
  } >"$OUT/game/media/scripts/$script"
  STATE_PREFIX="$OUT/game/bin/battle_state_"
  rm -f "$OUT/game/bin/walk_camera.txt"
  STATE_SEEN=0
  STATE=""
  look_at_cell "$1" "$2"
}

# From the next start of the player's turn on, the probe looks at cell $1,$2.
look_next_turn_at() { echo "$1 $2" >"$OUT/game/bin/walk_camera.txt"; }

# The walk keeps the camera's look-at point in $VIEW, as the game moves it: "SetCamera" looks at a cell's
# centre (the probe does so when the battle starts and at each of the player's turns); a walk's replay follows
# the walker's leader, so after it the camera looks at the leader's place on the cell the walk ended on. Edge
# scrolling moves it too, but only while the pointer is near the window's edges, where no function here puts it.
look_at_cell() { set_views "cell $1 $2"; }
look_after_walk() { set_views "leader $1 $2 $3 $4"; }

# "X Y WX WY" for each cell X Y given, where the game's pointer must stand to pick it with the camera at
# $VIEW, or "X Y off" when it does not show.
locate() {
  # shellcheck disable=SC2086
  cell_locator $VIEW "$@"
}

# "X Y W H" of the battle HUD's panel $1 as Battle.layout places it in the window.
layout_window() {
  local place
  place=$(grep "type=\"Window\".*name=\"$1\"" "$GAME_DIR/media/gui/layouts/Battle.layout" |
    sed -n 's/.*position="\([0-9 ]*\)".*/\1/p')
  [ -n "$place" ] || fail "Battle.layout has no panel $1"
  echo "$place"
}

# "X Y W H" of widget $2 of the layout $1 (a file of media/gui/layouts) in the window: its position added to those
# of the widgets it stands in, and to where each of their skins (Kestrion_Templates.xml) places its inside.
#
# "MessageBox.layout Notice" is the box's one button when it tells rather than asks: its Yes, which the game moves
# to the middle of the box's inside.
layout_box() {
  local gui="$GAME_DIR/media/gui" positions skins x=0 y=0 i client box
  if [ "$1 $2" = "MessageBox.layout Notice" ]; then
    local window yes
    read -r -a window <<<"$(layout_box MessageBox.layout Window)"
    read -r -a yes <<<"$(layout_box MessageBox.layout Yes)"
    client=$(xmllint --xpath "string(//Resource[@name='WindowPanel']/Widget/Widget[@name='Client']/@position)" \
      "$gui/Kestrion_Templates.xml")
    read -r -a client <<<"$client"
    echo "$((window[0] + client[0] + (window[2] - 2 * client[0] - yes[2]) / 2)) ${yes[1]} ${yes[2]} ${yes[3]}"
    return 0
  fi
  positions=$(xmllint --xpath "//Widget[@name='$2']/ancestor-or-self::Widget/@position" "$gui/layouts/$1" 2>/dev/null |
    sed 's/ *position="\([-0-9 ]*\)"/\1\n/g' | sed '/^$/d')
  [ -n "$positions" ] || fail "$1 has no widget $2"
  skins=$(xmllint --xpath "//Widget[@name='$2']/ancestor::Widget/@skin" "$gui/layouts/$1" 2>/dev/null |
    sed 's/ *skin="\([^"]*\)"/\1\n/g' | sed '/^$/d')
  mapfile -t positions <<<"$positions"
  mapfile -t skins <<<"$skins"
  for ((i = 0; i < ${#positions[@]}; i++)); do
    read -r -a box <<<"${positions[$i]}"
    x=$((x + box[0]))
    y=$((y + box[1]))
    ((i < ${#positions[@]} - 1)) || continue
    client=$(xmllint --xpath "string(//Resource[@name='${skins[$i]}']/Widget/Widget[@name='Client']/@position)" \
      "$gui/Kestrion_Templates.xml")
    [ -n "$client" ] || continue
    read -r -a client <<<"$client"
    x=$((x + client[0]))
    y=$((y + client[1]))
  done
  echo "$x $y ${box[2]} ${box[3]}"
}

# "CX CY X Y W H" of widget $1 of the battle HUD in the window: its centre and its box. For the widgets the walks
# use: the buttons of the command panel ("Skill1" ...), the turn panel's "NextTurnButton", the deploy panel's
# "DeployConfirm" and "DeployList", the fields of the terrain and squad panels.
layout_widget() {
  local box
  read -r -a box <<<"$(layout_box Battle.layout "$1")"
  echo "$((box[0] + box[2] / 2)) $((box[1] + box[3] / 2)) ${box[*]}"
}

# "WxH+X+Y" of widget $2 of layout $1: its box as a region of the window's pictures.
layout_region() {
  local box
  read -r -a box <<<"$(layout_box "$1" "$2")"
  echo "${box[2]}x${box[3]}+${box[0]}+${box[1]}"
}

# "CX CY" of widget $2 of layout $1: where a click on it goes.
layout_middle() {
  local box
  read -r -a box <<<"$(layout_box "$1" "$2")"
  echo "$((box[0] + box[2] / 2)) $((box[1] + box[3] / 2))"
}

# ---- Buttons ----------------------------------------------------------------------------------------------------
# A button sleeps (takes no click) while its screen fades, during a replay and the like, and shows it: its frame is
# drawn in the skin's "disabled" look, and during a fade at the screen's alpha. Its top left corner is drawn as the
# skin atlas has it (the frame is cut in nine and only the middle stretches), so a picture shows the button awake
# when that corner shows the atlas's "normal" look (or "highlighted", under the pointer).

# OUT/button_<skin>_<state>.pam: the corner of skin $1 ("Kestrion.Button") in state $2, cut from the atlas.
button_corner() {
  local sprite="$OUT/button_$1_$2.pam" offset
  [ -f "$sprite" ] && echo "$sprite" && return 0
  offset=$(awk -v skin="$1" -v state="$2" '
    $0 ~ "name=\"" skin "\"" { found = 1 }
    found && $0 ~ "<State name=\"" state "\"" { match($0, /offset="[0-9 ]*"/); print substr($0, RSTART + 8, RLENGTH - 9); exit }
  ' "$GAME_DIR/media/gui/skins/Kestrion_Skins.xml")
  read -r -a offset <<<"$offset"
  [ ${#offset[@]} -eq 4 ] || fail "the skin atlas has no $2 look of $1"
  convert "$GAME_DIR/media/gui/skins/Kestrion_Skins.png" -crop "${offset[2]}x${offset[3]}+${offset[0]}+${offset[1]}" \
    +repage -alpha on "pam:$sprite" || fail "cannot cut the $2 corner of $1 out of the skin atlas"
  echo "$sprite"
}

# Whether the picture OUT/$1 shows button $3 of layout $2 awake; $4 is its skin (Kestrion.Button by default).
button_ready() {
  local box state skin=${4:-Kestrion.Button}
  read -r -a box <<<"$(layout_box "$2" "$3")"
  for state in normal highlighted; do
    "$watch" shows "$OUT/$1" "$(button_corner "$skin" $state)" "${box[0]}" "${box[1]}" && return 0
  done
  return 1
}

# Waits for a frame that shows button $2 of layout $1 awake, kept as OUT/$3.
wait_button_ready() { wait_for_frame button_ready "$3" "the button $2 of $1 awake" "$1" "$2"; }

# wait_for_frame CHECK PICTURE WHAT [ARGS...]
# Waits for a frame drawn after the inputs so far of which CHECK PICTURE ARGS... is true, kept as OUT/PICTURE; fails
# on WHAT once STUCK_SECONDS have gone by without it.
wait_for_frame() {
  local check=$1 picture=$2 what=$3 deadline=$((SECONDS + STUCK_SECONDS))
  shift 3
  while :; do
    kill -0 $pid 2>/dev/null || fail "the game ended while the walk waited for $what"
    shot "$picture"
    "$check" "$picture" "$@" && return 0
    ((SECONDS < deadline)) || fail "no frame showed $what"
  done
}

# Clicks button $2 of layout $1 once a frame shows it awake (OUT/$3).
click_button() {
  wait_button_ready "$1" "$2" "$3"
  # shellcheck disable=SC2046
  click_at $(layout_middle "$1" "$2")
}

# Where the hand goes between inputs, so that it neither hovers what a walk looks at nor scrolls a battlefield:
# park_hand by default, rest_hand in a battle (HAND_AWAY=rest_hand).
hand_away() { "${HAND_AWAY:-park_hand}"; }

# click_when_ready X Y REGION LIMIT PICTURE WHAT CHECK [ARGS...]
# Clicks at X,Y once a frame, the hand away, shows REGION at rest and CHECK BEFORE ARGS... true of it (a control
# there awake: see press_button), and takes the hand away again. Frames drawn after the click must show REGION
# changed by more than LIMIT from that frame (the one that answers is kept as OUT/PICTURE), or the walk fails on
# the dropped input WHAT. Comparing with a frame at rest, a fade that was running is never taken for the click's
# effect.
click_when_ready() {
  local x=$1 y=$2 region=$3 limit=$4 picture=$5 what=$6 check=$7 deadline=$((SECONDS + STUCK_SECONDS))
  shift 7
  hand_away
  while :; do
    wait_settled 0 "$region" before_click.ppm
    "$check" before_click.ppm "$@" && break
    ((SECONDS < deadline)) || fail "$what: never ready"
  done
  click_at "$x" "$y"
  hand_away
  changes_after_input before_click.ppm "$region" "$limit" "$picture" || dropped "$what"
}

# press_button LAYOUT BUTTON REGION LIMIT PICTURE: click_when_ready on the button awake.
press_button() {
  # shellcheck disable=SC2046
  click_when_ready $(layout_middle "$1" "$2") "$3" "$4" "$5" "the click on $2 ($1)" button_ready "$1" "$2"
}

# The HUD's panels that cover the battlefield now, by name, which point_at_cell keeps clear of: those that
# deployment shows, until the walk says otherwise.
avoid_panels() { AVOIDED_PANELS=("$@"); }
AVOIDED_PANELS=(DeployWindow SquadWindow TargetWindow Terrain)

# The parts of the window the pointer keeps out of, as the cell locator takes them: the panels of
# avoid_panels, and the strips along the edges where the pointer would scroll the camera (20 pixels, and some to
# spare; 40 at the bottom).
#
# A panel takes the pointer on its right and bottom edges too (a panel at 0 0 360 96 takes x 360), and the
# locator's place is rounded to whole pixels, so each panel is kept out of with one pixel more on every side. The
# terrain panel shows the cell under the pointer even over the HUD, so its reading cannot tell such a place from a
# clear one: a click there goes to the panel.
avoided_areas() {
  local panel box
  for panel in "${AVOIDED_PANELS[@]}"; do
    read -r -a box <<<"$(layout_window "$panel")"
    echo "--avoid=$((box[0] - 1)),$((box[1] - 1)),$((box[2] + 2)),$((box[3] + 2))"
  done
  echo "--avoid=0,0,30,720 --avoid=1250,0,30,720 --avoid=0,0,1280,30 --avoid=0,670,1280,50"
}

# "X Y WX WY" of cell $1,$2 where the pointer picks it clear of the avoided areas with the camera at $VIEW (its
# centre, or the point of it nearest the centre that shows beside a panel); fails when no point of it does.
clear_point() {
  local where
  # shellcheck disable=SC2046
  read -r -a where <<<"$(cell_locator_avoiding $(avoided_areas) -- $VIEW "$1" "$2")"
  [ ${#where[@]} -ge 3 ] || fail "the cell locator gave no place for cell $1,$2"
  [ "${where[2]}" != off ] || fail "cell $1,$2 does not show clear of the panels ${AVOIDED_PANELS[*]} (camera: $VIEW)"
  echo "${where[*]}"
}

# The cell locator with parts of the window to keep out of: options before "--", the view and cells after it.
cell_locator_avoiding() {
  local options=()
  while [ "$1" != -- ]; do
    options+=("$1")
    shift
  done
  shift
  local locator=${KESTRION_CELL_LOCATOR:-$GAME_DIR/../tests/cell_locator}
  [ -x "$locator" ] || fail "no cell locator at $locator (the test build makes it)"
  (cd "$OUT/game/bin" && "$locator" "${options[@]}" "$BATTLE_MAP" "$@") ||
    fail "the cell locator failed: cell_locator ${options[*]} $BATTLE_MAP $*"
}

# The game's pointer to cell $1,$2, clear of the panels of avoid_panels and of the window's scrolling edges.
point_at_cell() {
  local where
  read -r -a where <<<"$(clear_point "$1" "$2")"
  point_at "${where[2]}" "${where[3]}"
}

hover_cell() { point_at_cell "$1" "$2"; }

click_cell() {
  point_at_cell "$1" "$2"
  xdotool click "${3:-1}"
}

# Over the battlefield near the top middle of the window: below the edge where the camera scrolls, above the
# panels, and away from the middle of the window, where the cells a walk clicks usually show.
REST_SPOT="640 40"
# shellcheck disable=SC2086
rest_hand() { point_at $REST_SPOT; }

# ---- Frames drawn after an input -----------------------------------------------------------------------------
# The game draws its own pointer ("arrow" of MyGUI_Pointers.xml, painted into the skin atlas) where its last
# capture of the input put it, and in the same frame answers that capture: the terrain panel shows the cell picked
# under the pointer, a click has selected or ordered. So a picture that shows the pointer where the hand went is
# a frame drawn after the hand's last motion and after every input sent before it. Without that proof a panel
# may be read from a frame drawn between two steps of the hand's motion: on a slow machine the campaign walk read
# its cell in the terrain panel while the pointer was still on its way, and clicked the cell beside it.

# The pointer's picture as the game draws it (OUT/pointer.pam, with its alpha) and its hot spot, POINTER_POINT.
pointer_sprite() {
  [ -z "${POINTER_SPRITE:-}" ] || return 0
  local gui="$GAME_DIR/media/gui" frame size
  frame=$(awk '/"Kestrion.PointerImage.arrow"/ { found = 1 }
    found && /<Group / { match($0, /size="[0-9 ]*"/); size = substr($0, RSTART + 6, RLENGTH - 7) }
    found && /<Frame / { match($0, /point="[0-9 ]*"/); print substr($0, RSTART + 7, RLENGTH - 8), size; exit }' \
    "$gui/skins/Kestrion_PointerImages.xml")
  read -r -a size <<<"$frame"
  [ ${#size[@]} -eq 4 ] || fail "the skin atlas has no arrow pointer"
  read -r -a POINTER_POINT <<<"$(awk '/name="arrow"/ { found = 1 }
    found && /key="Point"/ { match($0, /value="[0-9 ]*"/); print substr($0, RSTART + 7, RLENGTH - 8); exit }' \
    "$gui/MyGUI_Pointers.xml")"
  [ ${#POINTER_POINT[@]} -eq 2 ] || fail "MyGUI_Pointers.xml gives the arrow no point"
  convert "$gui/skins/Kestrion_Skins.png" -crop "${size[2]}x${size[3]}+${size[0]}+${size[1]}" +repage \
    -alpha on "pam:$OUT/pointer.pam" || fail "cannot cut the pointer out of the skin atlas"
  POINTER_SPRITE="$OUT/pointer.pam"
}

# Waits until the window shows the game's pointer at X,Y (up to $4 seconds, ten minutes by default: only a stuck
# game takes so long to draw a frame) and keeps that picture as OUT/$3; false when it did not come.
pointer_seen_at() {
  pointer_sprite
  "$watch" pointer "$window" "$POINTER_SPRITE" $(($1 - POINTER_POINT[0])) $(($2 - POINTER_POINT[1])) "${4:-600}" \
    "$OUT/$3"
}

# Where the game's pointer goes for where the hand is now.
hand_place() {
  local x y
  read -r x y <<<"$(xdotool getmouselocation | sed -n 's/^x:\([0-9-]*\) y:\([0-9-]*\) .*/\1 \2/p')"
  echo "$((x - POINTER_OFFSET)) $((y - POINTER_OFFSET))"
}

# The game picks what is under the pointer when it takes a motion: a pointer already standing at X,Y (seen at
# its place long ago, perhaps under another camera) first goes a little aside.
point_and_see() {
  if [ "$(hand_place)" = "$1 $2" ]; then
    point_at $(($1 + 9)) "$2"
    pointer_seen_at $(($1 + 9)) "$2" "$3" || return 1
  fi
  point_at "$1" "$2"
  pointer_seen_at "$1" "$2" "$3"
}

# frames_after_input FRAMES CHECK PICTURE
# Whether CHECK PICTURE (a function given a picture's name) comes true in a frame drawn after the inputs sent so
# far, kept as OUT/PICTURE. False only once a picture of the FRAMES-th frame drawn after them (or a later one) has
# been looked at without it, and ANSWER_MS have gone by: the game's fades step by time as well as by frames (at
# most a step a frame), so on a quick machine a fade that an input started may take some frames to show. A busy
# machine makes the frames slow, not fewer: what the game does within a few frames of an input it does in them,
# however long they take. So an input that the game dropped is found out no sooner on a quick machine than before,
# and never while its effect is merely late.
ANSWER_MS=500
frames_after_input() {
  local frames=$1 check=$2 picture=$3 from last seen started=${EPOCHREALTIME/./}
  from=$(input_frame)
  last=$((from + frames - 1))
  while :; do
    seen=$("$watch" after "$window" "$from" "$OUT/$picture") ||
      fail "the game drew no frame after frame $from within ten minutes (or its window is gone)"
    "$check" "$picture" && return 0
    ((seen < last || ${EPOCHREALTIME/./} - started < ANSWER_MS * 1000)) || return 1
    from=$((seen + 1))
  done
}

# The number of the first frame drawn after the inputs sent so far.
input_frame() { "$watch" input-frame "$window" || fail "the game's window is gone"; }

# The first frame drawn after the inputs sent so far.
frame_after_input() { frames_after_input 1 true "$1"; }

# The same in a battle, from the rest spot.
within_frames() {
  rest_hand
  frames_after_input "$@"
}

# Waits up to $2 seconds for the next state the probe wrote at event $1 (those of other events written
# before it are passed over); keeps it as $STATE (OUT/state_N_EVENT.txt). After a TurnStart, the camera looks
# at the cell the probe looked at.
wait_for_state() {
  local event=$1 deadline=$((SECONDS + $(stuck_limit "$2"))) next file
  while ((SECONDS < deadline)); do
    next=$((STATE_SEEN + 1))
    file="$STATE_PREFIX$next.txt"
    if [ -f "$file" ]; then
      STATE_SEEN=$next
      if [ "$(sed -n 's/^event //p' "$file")" = "$event" ]; then
        STATE="$OUT/state_${next}_$event.txt"
        cp "$file" "$STATE"
        if [ "$event" = TurnStart ]; then
          # shellcheck disable=SC2046
          look_at_cell $(state_value camera)
        fi
        return 0
      fi
      continue
    fi
    kill -0 $pid 2>/dev/null || fail "the game ended while waiting for the battle's $event"
    sleep 0.2
  done
  fail "the battle's state at $event never came (last state read: ${STATE:-none})"
}

# Clicks the battle HUD's button $1 (the deploy panel's confirm, the end-turn button: a click that ends a stage of
# the battle) once a frame shows it awake, and waits until the probe writes its next state. The frames after the
# click must show the button asleep or the state written.
click_for_next_state() {
  NEXT_STATE="${STATE_PREFIX}$((STATE_SEEN + 1)).txt"
  NEXT_BUTTON=$1
  rest_hand
  click_button Battle.layout "$1" "$1_ready.ppm"
  rest_hand
  frames_after_input $ANSWER_FRAMES state_or_button_asleep next_state.ppm || dropped "the click on $1"
  local deadline=$((SECONDS + STUCK_SECONDS))
  while ((SECONDS < deadline)); do
    next_state_written && return 0
    kill -0 $pid 2>/dev/null || fail "the game ended after the click on $1"
    sleep 0.2
  done
  fail "the click on $1 never led to the battle's next state"
}
state_or_button_asleep() { next_state_written || ! button_ready "$1" Battle.layout "$NEXT_BUTTON"; }
next_state_written() { [ -f "$NEXT_STATE" ]; }

# The rest of the line KEY in $STATE ("Ture", "CurTeam", "camera", "GameState", ...).
state_value() { sed -n "s/^$1 //p" "$STATE"; }

# "TEAM X Y DIRECTION FORMATION SOLDIERS DEAD AP" of squad $1 in $STATE; empty when it has no line.
squad_state() { awk -v id="$1" '$1 == "squad" && $2 == id { $1 = ""; $2 = ""; sub(/^  /, ""); print }' "$STATE"; }

# One of the fields of squad_state by name: team, x, y, direction, formation, soldiers, dead or ap.
squad_field() {
  local fields
  read -r -a fields <<<"$(squad_state "$1")"
  [ ${#fields[@]} -eq 8 ] || fail "the battle's state has no squad $1"
  case $2 in
    team) echo "${fields[0]}" ;; x) echo "${fields[1]}" ;; y) echo "${fields[2]}" ;;
    direction) echo "${fields[3]}" ;; formation) echo "${fields[4]}" ;; soldiers) echo "${fields[5]}" ;;
    dead) echo "${fields[6]}" ;; ap) echo "${fields[7]}" ;;
    *) fail "a squad has no field $2" ;;
  esac
}

# A battle counter ("Ture", "CurTeam") in the dump the game writes each time a side's turn begins, after the
# rotation has counted it (bin/test.xml); empty while there is none.
turn_dump_value() {
  [ -f "$OUT/game/bin/test.xml" ] || return 0
  grep -o "<$1 [^>]*" "$OUT/game/bin/test.xml" | head -1 | sed -n 's/.*value="\([^"]*\)".*/\1/p'
}


# ---- What the HUD says: the cell under the pointer, the selected squad's cell ----------------------------------
# The terrain panel shows the coordinates of the cell under the game's pointer ("TerrainGridX", "TerrainGridY"),
# the squad panel those of the selected squad ("SquadGridX", "SquadGridY"): all four in the same font, left
# aligned. While the walk knows the camera it learns how each number looks there (learn_numbers); afterwards it
# reads which cell the pointer picks (cell_at) or where the selected squad stands (selected_cell), and makes
# sure that the pointer picks the cell it means before it clicks (click_cell_checked), whatever small doubt it
# has about the camera (VIEWS).

# FIELDS[name]: the region of each field wide enough for two digits; NUMBERS: the learnt pictures, N.ppm.
declare -A FIELDS=()
number_fields() {
  local name box
  for name in TerrainGridX TerrainGridY SquadGridX SquadGridY; do
    read -r -a box <<<"$(layout_widget $name)"
    FIELDS[$name]="24x${box[5]}+${box[2]}+${box[3]}"
  done
  NUMBERS="$OUT/numbers"
  mkdir -p "$NUMBERS"
}

# A field that shows the same number as a learnt picture differs from it only by what shows through the panel
# (about 0.015); another number differs by 0.13 and more.
NUMBER_CHANGE=0.05

# Hovers each cell X Y given, with the camera at $VIEW, and learns how its coordinates look in the terrain
# panel. After the first, each cell must differ from the one before it in both coordinates, so that both fields
# are seen to change.
learn_numbers() {
  [ ${#FIELDS[@]} -gt 0 ] || number_fields
  local first=yes field where
  while [ $# -ge 2 ]; do
    read -r -a where <<<"$(clear_point "$1" "$2")"
    point_and_see "${where[2]}" "${where[3]}" learnt.ppm || fail "the game's pointer never showed on cell $1,$2"
    if [ -z "$first" ]; then
      for field in TerrainGridX TerrainGridY; do
        below "$(difference learnt_before.ppm learnt.ppm "${FIELDS[$field]}")" $NUMBER_CHANGE &&
          fail "the terrain panel did not follow the pointer to cell $1,$2"
      done
    fi
    [ -f "$NUMBERS/$1.ppm" ] || "$watch" cut "$OUT/learnt.ppm" "${FIELDS[TerrainGridX]}" "$NUMBERS/$1.ppm"
    [ -f "$NUMBERS/$2.ppm" ] || "$watch" cut "$OUT/learnt.ppm" "${FIELDS[TerrainGridY]}" "$NUMBERS/$2.ppm"
    mv "$OUT/learnt.ppm" "$OUT/learnt_before.ppm"
    first=""
    shift 2
  done
}

# The number that field $2 shows in the picture OUT/$1, "?" when the walk has not learnt its look.
number_in() {
  local found
  found=$("$watch" match "$OUT/$1" "${FIELDS[$2]}" "$NUMBERS"/*.ppm) || fail "cannot read the field $2 in $1"
  found=${found##*/}
  echo "${found%.ppm}" | sed 's/^none$/?/'
}

# "X Y" of the cell the terrain panel shows in the picture OUT/$1, and of the selected squad in the squad panel.
cell_in() { echo "$(number_in "$1" TerrainGridX) $(number_in "$1" TerrainGridY)"; }
selected_in() { echo "$(number_in "$1" SquadGridX) $(number_in "$1" SquadGridY)"; }

# "X Y" of the cell the game picks at the window's point $1,$2 (after the pointer went there).
cell_at() {
  point_and_see "$1" "$2" picked.ppm || fail "the game's pointer never showed at $1,$2"
  cell_in picked.ppm
}

# The cell the window's middle shows: the one the camera looks into.
middle_cell() { cell_at 640 360; }

# Where the selected squad stands, as a frame drawn after every input so far shows it.
selected_cell() {
  rest_hand
  frame_after_input selected.ppm
  selected_in selected.ppm
}

# The camera may be in one of several places: VIEWS lists them as the cell locator takes a view ("cell X Y",
# "leader X Y DIRECTION FORMATION", "at WX WZ"), likeliest first; VIEW is the likeliest. look_at_cell and
# look_after_walk set one of them.
VIEWS=()
set_views() {
  VIEWS=("$@")
  VIEW=$1
}

prefer_view() {
  local view rest=()
  for view in "${VIEWS[@]}"; do
    [ "$view" = "$1" ] || rest+=("$view")
  done
  set_views "$1" "${rest[@]}"
}

# After a walk that ended on cell $1,$2 in formation $3 with a facing the walk does not know: the leader stands
# off the cell's centre by the formation's place for one of the four facings (in a loose formation on it).
look_after_walk_any_facing() {
  if [ "$3" = 2 ]; then
    set_views "leader $1 $2 0 2"
  else
    set_views "leader $1 $2 0 $3" "leader $1 $2 1 $3" "leader $1 $2 2 $3" "leader $1 $2 3 $3"
  fi
}

# The world coordinate of the low edge of map cell $1 (CellSize 24, the map centred on 0).
cell_low() { echo $(($1 * 24 - MAP_SIZE * 12)); }

# After the edges scrolled the camera to look somewhere into cell $1,$2: a grid of look-at points over the cell,
# its middle first.
look_into_cell() {
  local x0 z0 dx dz views=()
  x0=$(cell_low "$1")
  z0=$(cell_low "$2")
  for dx in 12 6 18 3 21; do
    for dz in 12 6 18 3 21; do
      views+=("at $((x0 + dx)) $((z0 + dz))")
    done
  done
  set_views "${views[@]}"
}

# Points the game's pointer at cell $1,$2, clear of the avoided panels and edges, and makes sure it picks that
# cell: the terrain panel must come to show its coordinates. Tries the cell's place for each view of VIEWS in
# turn; the view that worked becomes the likeliest. When none does, the camera is not where the walk thought
# (a step of the plan took a turn the walk did not foresee): the cell the window's middle shows tells where it
# looks, and the cell's places for look-at points all over that cell are tried; when it does not show from there,
# the walk scrolls to it. Needs the look of both coordinates learnt.
point_at_cell_checked() {
  local x=$1 y=$2 middle
  [ ${#VIEWS[@]} -gt 0 ] || set_views "$VIEW"
  [ -f "$NUMBERS/$x.ppm" ] && [ -f "$NUMBERS/$y.ppm" ] || fail "the walk has not learnt how the numbers $x and $y look"
  point_from_views "$x" "$y" && return 0
  read -r -a middle <<<"$(middle_cell)"
  if [ "${middle[0]}" != "?" ] && [ "${middle[1]}" != "?" ]; then
    echo "$TEST_NAME: the camera was not at ${VIEWS[0]}: the window's middle shows cell ${middle[*]}" >&2
    look_into_cell "${middle[0]}" "${middle[1]}"
    point_from_views "$x" "$y" && return 0
    # The camera went further than the cell shows from there (on a slow machine a touch of the edge can carry
    # it a few cells): the edges bring the cell itself to the middle.
    echo "$TEST_NAME: cell $x,$y does not show from cell ${middle[*]}: scrolling to it" >&2
    scroll_to_cell "$x" "$y"
    point_from_views "$x" "$y" && return 0
  fi
  fail "no place in the window picked cell $x,$y (camera: ${VIEWS[*]})"
}

# The trials of point_at_cell_checked for the views of VIEWS; false when none picked cell $1,$2. Each place is
# judged by a frame drawn after the pointer got there (point_and_see), so the click that follows lands where
# the terrain panel was seen to show the cell.
point_from_views() {
  local x=$1 y=$2 view where tried="" point aside=""
  # A place off the map picks nothing and leaves the panel showing the cell picked before: first a place where the
  # panel is seen to show another cell.
  for point in "640 40" "150 250" "1130 250" "640 420"; do
    # shellcheck disable=SC2086
    [ "$(cell_at $point)" != "$x $y" ] && aside=yes && break
  done
  [ -n "$aside" ] || fail "no place of the window picks a cell other than $x,$y"
  for view in "${VIEWS[@]}"; do
    # shellcheck disable=SC2046
    read -r -a where <<<"$(cell_locator_avoiding $(avoided_areas) -- $view "$x" "$y")"
    [ "${where[2]:-off}" != off ] || continue
    # A place within a few pixels of one tried already picks what that one picked.
    point=$((where[2] / 8))_$((where[3] / 8))
    [[ " $tried " == *" $point "* ]] && continue
    tried+=" $point"
    if [ "$(cell_at "${where[2]}" "${where[3]}")" = "$x $y" ]; then
      cp "$OUT/picked.ppm" "$OUT/checked.ppm"
      prefer_view "$view"
      return 0
    fi
  done
  return 1
}

click_cell_checked() {
  point_at_cell_checked "$1" "$2"
  xdotool click "${3:-1}"
}

# ---- Scrolling the battlefield ----------------------------------------------------------------------------------
# The pointer at the window's edges scrolls the camera as long as it stays there, by an amount that depends on
# the game's frames. A corner moves the look-at point along one axis of the map, an edge along a diagonal:
#   top-left -x, bottom-right +x, top-right -y, bottom-left +y, top -x-y, bottom +x+y, left -x+y, right +x-y.
# scroll_to_cell gives the edges short touches, reading after each which cell the window's middle (the look-at
# point) shows, until it is the cell wanted; then VIEWS holds look-at points all over that cell.
#
# On a slow machine one frame with the pointer at the edge can be long enough to carry the camera past the cells
# whose coordinates the walk has learnt: then the window's middle shows numbers it cannot read, and the edge
# opposite to the last one touched brings the camera back, a touch at a time.
#
# Such a frame also carries the camera a few cells at a touch, so that near the cell wanted it may only jump
# from one side of it to the other. After three touches that moved it but brought it no closer, a middle within
# two cells of the one wanted will do: VIEWS then holds look-at points over the cell the middle shows, from which
# the cells around show as well (the cell locator places them for any look-at point).
scroll_to_cell() {
  local want_x=$1 want_y=$2 at dx dy edge="" back="" pause unread=0 deadline=$((SECONDS + STUCK_SECONDS))
  local distance last_distance=-1 last_at="" misses=0 path=""
  while ((SECONDS < deadline)); do
    read -r -a at <<<"$(middle_cell)"
    path="$path ${at[0]},${at[1]}"
    if [ "${at[0]}" = "?" ] || [ "${at[1]}" = "?" ]; then
      if [ -z "$back" ]; then
        # Not scrolled yet: the panel may have been caught changing; it is read again, a few times, each after
        # some frames more.
        ((++unread < 3)) ||
          fail "scrolling lost the way: the window's middle shows a cell whose coordinates the walk has not learnt"
        frames_after_input $STILL_FRAMES false unread.ppm || true
        continue
      fi
      echo "$TEST_NAME: scrolling went past the cells the walk can read; back from the edge at $edge" >&2
      # shellcheck disable=SC2086
      xdotool mousemove --window "$window" $back
      xdotool mousemove --window "$window" $((640 + POINTER_OFFSET)) $((360 + POINTER_OFFSET))
      continue
    fi
    dx=$((want_x - at[0]))
    dy=$((want_y - at[1]))
    distance=$((dx * dx + dy * dy))
    # A touch the game saw no frame of moves nothing, and is no miss.
    [ "${at[*]}" != "$last_at" ] && ((last_distance >= 0 && distance >= last_distance)) && ((++misses))
    if ((distance == 0)) || ((misses >= 3 && dx * dx <= 4 && dy * dy <= 4)); then
      # Where to stop is seen once more, from a motion of its own: the camera must have come to rest there.
      if [ "$(middle_cell)" = "${at[*]}" ]; then
        ((distance == 0)) ||
          echo "$TEST_NAME: scrolling stops at cell ${at[0]},${at[1]} beside $want_x,$want_y: a touch of the edge moves the camera past it (${path# })" >&2
        look_into_cell "${at[0]}" "${at[1]}"
        return 0
      fi
      last_at=""
      continue
    fi
    last_distance=$distance
    last_at="${at[*]}"
    case "$(sign $dx)$(sign $dy)" in
      -0) edge="5 5" ;; +0) edge="1275 715" ;; 0-) edge="1275 5" ;; 0+) edge="5 715" ;;
      --) edge="640 5" ;; ++) edge="640 715" ;; -+) edge="5 360" ;; +-) edge="1275 360" ;;
    esac
    back=$(opposite_edge $edge)
    # Far off, the pointer rests at the edge a tenth of a second; near, it only touches it, for a frame or none
    # (a touch no frame took moves nothing, and is no miss). The camera moves by the length of the frames that
    # see the pointer there, so a rest counted in frames would carry it cells too far on a slow machine; what the
    # touch did is read in a frame drawn after it.
    pause=0
    ((distance > 2)) && pause=0.1
    # shellcheck disable=SC2086
    xdotool mousemove --window "$window" $edge
    sleep $pause
    xdotool mousemove --window "$window" $((640 + POINTER_OFFSET)) $((360 + POINTER_OFFSET))
  done
  fail "scrolling never brought cell $want_x,$want_y to the window's middle (the last cells it showed:$(tail -c 400 <<<"$path"))"
}

sign() { if (($1 < 0)); then echo -; elif (($1 > 0)); then echo +; else echo 0; fi; }

# The point of the window's edge across from the edge point $1,$2 (the window is 1280 x 720).
opposite_edge() { echo "$((1280 - $1)) $((720 - $2))"; }

# ---- Orders ---------------------------------------------------------------------------------------------------
# While an order plays its replay the turn panel's end-turn button sleeps, and it wakes when the player can give
# the next order; a question asked on the way (the continue question) dims the whole window under its box.
# remember_turn_panel waits at the start of the player's turn for a frame with the button awake and the panel at
# rest (the pointer away from it), against which window_dimmed compares.
remember_turn_panel() {
  local box
  read -r -a box <<<"$(layout_widget NextTurnButton)"
  NEXT_TURN_BUTTON="${box[0]} ${box[1]}"
  NEXT_TURN_REGION="${box[4]}x${box[5]}+${box[2]}+${box[3]}"
  read -r -a box <<<"$(layout_widget SquadAp)"
  SQUAD_AP_REGION="${box[4]}x${box[5]}+${box[2]}+${box[3]}"
  read -r -a box <<<"$(layout_window GameState)"
  # The faction's line of the panel, left of the button: the same all through the player's turn.
  TURN_LABEL_REGION="190x30+10+$((box[1] + 48))"
  rest_hand
  local deadline=$((SECONDS + STUCK_SECONDS))
  while ((SECONDS < deadline)); do
    wait_settled 0 "$TURN_LABEL_REGION" turn_panel.ppm 1500 "$TURN_PANEL_STILL"
    turn_panel_ready turn_panel.ppm && return 0
  done
  fail "the player's turn never showed its end-turn button awake"
}

# The panel and its button let a little of the battlefield through (their skins are not wholly opaque): a
# squad's idle motion behind the button's rim moves some of the region's pixels by a level or two on every
# frame, which the default limit of a still window counts as movement, so that with figures behind the panel
# it never stood still. The button turning off or on, or a veil over it, moves it far more than this.
TURN_PANEL_STILL=0.004

# Whether the window shows the player's turn panel with its button on (no replay, no question), and whether a box
# dims the window (a question, the system menu), in the picture OUT/$1.
turn_panel_ready() { button_ready "$1" Battle.layout NextTurnButton; }
order_shows() { ! turn_panel_ready "$1" || squad_ap_changed "$ORDER_BEFORE" "$1"; }
# Whether the squad panel's AP differs between the pictures OUT/$1 and OUT/$2: an order was given in between.
squad_ap_changed() { ! below "$(difference "$1" "$2" "$SQUAD_AP_REGION")" "$NUMBER_CHANGE"; }
window_dimmed() { ! below "$(difference turn_panel.ppm "$1" "$TURN_LABEL_REGION")" 0.1; }

# After a click that gives an order with a replay: waits until the order shows within ten frames drawn after the
# click (false when it does not: the click gave no order), then until its replay is over, up to $2 seconds (300
# by default). The order shows by its replay (the end-turn button goes off, or a box dims the window) or, once a
# short replay is over already, by the AP it took: the squad panel's AP differs from the picture OUT/$1, a frame
# seen before the click. Sets ORDER_END to "done", or to "question" when the order stopped on a question. The
# picture of that moment is OUT/order.ppm.
wait_order() {
  local deadline
  ORDER_BEFORE=$1
  within_frames $ANSWER_FRAMES order_shows order.ppm || return 1
  deadline=$((SECONDS + $(stuck_limit "${2:-0}")))
  while ((SECONDS < deadline)); do
    kill -0 $pid 2>/dev/null || fail "the game ended while an order played"
    if window_dimmed order.ppm; then
      ORDER_END=question
      return 0
    fi
    if turn_panel_ready order.ppm; then
      ORDER_END=done
      return 0
    fi
    shot order.ppm
  done
  fail "an order's replay never ended"
}

# The command panel's button ("Skill1" ...) that gives squad $1 the order $2 ("move" or a skill's id), as the
# panel fills itself from the game's data: Move first, then for a squad of type 0 the two formations it is not
# in, then the squad's skills in the order of its skill table, leaving out the passive ones (type 0); nine
# buttons at most. Reads the squad from the game's turn dump (bin/test.xml, written at each turn's start) and
# the skills' types from the data file. Empty when the squad has no such button.
command_button() {
  local dump="$OUT/game/bin/test.xml" data="$GAME_DIR/media/data/datafile.xml" squad="/GameData/BattleData/SquadList/$1"
  local k=1 count i skill
  if [ "$2" = move ]; then
    echo Skill1
    return 0
  fi
  [ "$(xmllint --xpath "string($squad/Type/@value)" "$dump")" = 0 ] && k=3
  count=$(xmllint --xpath "count($squad/SkillTable/*)" "$dump")
  for i in $(seq 1 "$count"); do
    skill=$(xmllint --xpath "name($squad/SkillTable/*[$i])" "$dump")
    [ "$(xmllint --xpath "string(//SkillData/$skill/Type/@value)" "$data")" = 0 ] && continue
    k=$((k + 1))
    ((k <= 9)) || return 0
    if [ "$skill" = "$2" ]; then
      echo "Skill$k"
      return 0
    fi
  done
}

# The cool-down left on skill $2 of squad $1 at the start of this turn (the turn dump), 0 when none.
skill_cooldown() {
  local left
  left=$(xmllint --xpath "string(/GameData/BattleData/SquadList/$1/SkillTable/$2/CoolDown/@value)" "$OUT/game/bin/test.xml")
  echo "${left:-0}"
}
