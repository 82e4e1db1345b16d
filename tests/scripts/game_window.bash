# Shared steps of the whole-program tests (source it; it defines functions only). Each function reports a
# failure through the caller's own `fail` function.
#
# Nothing here waits for a fixed time: every wait polls for a condition (a window, a file, a picture) up to a
# generous deadline, because a busy machine stretches everything the game does; a short pause between two
# polls only keeps the poll from spinning. An input that the game may drop (a screen still fading in takes no
# clicks) is repeated until its effect shows.
#
#   on_own_display SCRIPT ARGS   runs SCRIPT ARGS again on an X server of its own, unless this already is that
#                                run: on the display the whole test suite shares, other tests' windows come
#                                and go over the game's window and take both its pictures and the clicks
#                                meant for it
#   begin_walkthrough NAME GAME_DIR OUT TOOLS...
#                                sets $GAME_DIR and $OUT (emptied) and defines `fail` (naming the test NAME,
#                                with the game's standard error and the log's error lines); checks the game
#                                program and TOOLS; lays out a game folder of this run's own in OUT/game
#                                (programs and media linked from GAME_DIR, an empty save folder), so saves in
#                                the game folder do not matter and none are left behind
#   build_window_helper OUT      builds window_close_request and window_watch (see their sources) into OUT;
#                                sets $helper and $watch
#   keep_display_up              starts one idle X client for the test's length (Xvfb resets itself whenever
#                                its last client leaves, and a connection made during the reset fails) and
#                                waits until it is connected; sets $keeper
#   start_game OUT               starts ./Kestrion in the working directory, output in OUT/stdout.txt and
#                                OUT/stderr.txt; sets $pid and a trap that kills the game and the keeper
#   find_game_window TITLE       waits up to 2 minutes for the game's window titled TITLE; sets $window
#   hand_ready                   puts the pointer into the game's window (after find_game_window)
#   click_at X Y                 moves the pointer to X,Y of the game's window in a few steps, as a hand
#                                does, and clicks the left button
#   park_hand                    moves the pointer to a spot of the window that no test looks at and no click
#                                reaches, so that pictures taken before and after a step compare alike
#
# Pictures of the window (window_watch, fast enough to poll on a busy machine) are binary PPM files in OUT,
# named by the caller; `keep NAME` turns OUT/NAME.ppm into OUT/NAME.png for whoever looks at the output.
#   shot NAME                    a picture of the window as OUT/NAME
#   difference A B REGION        how far (0 = the same, 1 = opposite) the region WxH+X+Y of picture OUT/A is
#                                from the same region of picture OUT/B
#   below DISTANCE LIMIT         whether DISTANCE is below LIMIT
#   wait_settled SECONDS REGION PICTURE [MILLISECONDS]
#                                waits until REGION of the window has not changed for MILLISECONDS (1500 by
#                                default: a fade or typing is over) and keeps that picture as OUT/PICTURE
#   wait_changed SECONDS BEFORE REGION PICTURE
#                                after an input: false when REGION of the window has not begun to change from
#                                the picture OUT/BEFORE within 15 seconds (the input was dropped); otherwise
#                                waits up to SECONDS until the region stands still, keeps that picture as
#                                OUT/PICTURE and checks that it plainly differs from BEFORE
#   wait_back SECONDS BEFORE REGION PICTURE
#                                waits until REGION of the window stands still and looks again as in the
#                                picture OUT/BEFORE (a window has closed); keeps it as OUT/PICTURE
#   pixel PICTURE X Y            "r g b" (0-255) of the point X,Y of the picture OUT/PICTURE
#   wait_for_game_end SECONDS    waits for the game to end; sets $status, and once it has ended stops the
#                                keeper and clears the trap ($status empty and both kept when it has not)
#   exit_from_menu X Y           clicks the main menu's Exit at X,Y until the game ends (a click while the menu
#                                still fades in is dropped); checks that it ended with exit code 0 and no
#                                crash report

GAME_WINDOW_SCRIPTS=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# The input library counts the pointer's window position from motion alone, starting as if the pointer had
# been at 6,6 (and, without a grab, never clamping), so the game's pointer stays 6 pixels up and left of the
# real one: the hand aims 6 pixels further.
POINTER_OFFSET=6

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
  [ -x "$GAME_DIR/bin/Kestrion" ] || fail "no program at $GAME_DIR/bin/Kestrion"
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || fail "needs $tool"
  done
  mkdir -p "$OUT/game/bin" "$OUT/game/save"
  local file
  for file in "$GAME_DIR"/bin/*; do ln -s "$file" "$OUT/game/bin/"; done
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
  [ -f "$OUT/game/bin/log.txt" ] && grep -i "critical\|error\|exception" "$OUT/game/bin/log.txt" | grep -v "_EXTENSIONS =" | head -20 | sed 's/^/  game log: /' >&2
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
  ./Kestrion >"$1/stdout.txt" 2>"$1/stderr.txt" &
  pid=$!
  trap 'kill -9 $pid 2>/dev/null || true; kill ${keeper:-} 2>/dev/null || true' EXIT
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
click_at() {
  local x=$(($1 + POINTER_OFFSET)) y=$(($2 + POINTER_OFFSET))
  local from_x from_y step
  eval "$(xdotool getmouselocation --shell)"
  from_x=$X
  from_y=$Y
  for step in 1 2 3 4; do
    xdotool mousemove --window "$window" $((from_x + (x - from_x) * step / 4)) $((from_y + (y - from_y) * step / 4))
  done
  xdotool click 1
}

# A spot near the top edge, left of the middle: outside every screen's windows and buttons, and outside the
# regions the walks compare (the top strip right of x 440, the strips of the edges, the middle, the dialog
# box), pointer picture included.
park_hand() {
  xdotool mousemove --window "$window" $((304 + POINTER_OFFSET)) $((4 + POINTER_OFFSET))
}

shot() { "$watch" shot "$window" "$OUT/$1" || fail "cannot take a picture of the window"; }

keep() { convert "$OUT/$1.ppm" "$OUT/$1.png" && rm -f "$OUT/$1.ppm"; }

difference() { "$watch" distance "$OUT/$1" "$OUT/$2" "$3"; }

below() { awk -v d="$1" -v limit="$2" 'BEGIN { exit !(d < limit) }'; }

wait_settled() {
  kill -0 $pid 2>/dev/null || fail "the game ended before $3"
  "$watch" still "$window" "$2" "${4:-1500}" "$1" "$OUT/$3" || fail "the window never stood still for $3"
}

wait_changed() {
  local before=$2 region=$3 picture=$4
  "$watch" until "$window" "$region" "$OUT/$before" far 0.002 15 "$OUT/$picture" || return 1
  wait_settled "$1" "$region" "$picture"
  below "$(difference "$before" "$picture" "$region")" 0.02 &&
    fail "$picture: the window moved a little and came back to what it showed before"
  return 0
}

wait_back() {
  local before=$2 region=$3 picture=$4
  local deadline=$((SECONDS + $1))
  while ((SECONDS < deadline)); do
    wait_settled $((deadline - SECONDS + 1)) "$region" "$picture"
    below "$(difference "$before" "$picture" "$region")" 0.01 && return 0
  done
  fail "$picture: the window did not come back to what it showed in $before"
}

pixel() { "$watch" pixel "$OUT/$1" "$2" "$3"; }

exit_from_menu() {
  for _ in 1 2 3 4 5 6; do
    click_at "$1" "$2"
    wait_for_game_end 20
    [ -n "$status" ] && break
  done
  rm -f "$OUT"/*.ppm
  [ -n "$status" ] || fail "the game did not end after Exit"
  [ "$status" -eq 0 ] || fail "the game ended with exit code $status, not 0"
  ! grep -q "crash report" "$OUT/stderr.txt" || fail "the game wrote a crash report"
}

# Looks up to $2 seconds for screen $1 in the window, as the script's own `classify` names what a picture
# shows, and keeps that picture as $3.png; false when it did not come (`seen` then tells what showed last).
# The game steps its fades at most once a frame, so a busy machine stretches every wait.
look_for() {
  local wanted=$1 seconds=$2 picture=$3
  local deadline=$((SECONDS + seconds))
  seen=""
  while ((SECONDS < deadline)); do
    kill -0 $pid 2>/dev/null || fail "the game ended while waiting for the $wanted screen"
    shot now.ppm
    seen=$(classify now.ppm)
    if [ "$seen" = "$wanted" ]; then
      mv "$OUT/now.ppm" "$OUT/$picture.ppm"
      keep "$picture"
      echo "$TEST_NAME: $wanted screen after ${SECONDS}s"
      return 0
    fi
    sleep 0.2
  done
  return 1
}

# The game folder's media with a first chapter of the test's own that goes straight into the first battle:
# it gives the player a squad, starts the battle on the beacon hill map and, one statement later (already in
# the battle), writes the game state it finds into bin/battle_entered.txt ($MARKER).
use_battle_chapter() {
  rm "$OUT/game/media"
  mkdir -p "$OUT/game/media/scripts"
  local entry file
  for entry in "$GAME_DIR"/media/*; do
    [ "$(basename "$entry")" = scripts ] || ln -s "$entry" "$OUT/game/media/"
  done
  for file in "$GAME_DIR"/media/scripts/*; do
    [ "$(basename "$file")" = Chapter1.lua ] || ln -s "$file" "$OUT/game/media/scripts/"
  done
  cat >"$OUT/game/media/scripts/Chapter1.lua" <<'LUA'
-- Straight into the first battle, with one squad of the player's.
AVGLib.SetPlayerFaction('Kestrion');
AVGLib.AddSquad('Allen', 'GreyrockKnight');
StateLib.BattleState('BeaconHill.map');
(function()
    local note = assert(io.open('battle_entered.txt', 'w'))
    note:write(DataLib.GetData('GameData/StoryData/GameState', 'S'))
    note:close()
end)()
LUA
  MARKER="$OUT/game/bin/battle_entered.txt"
}

# Clicks the main menu's "New" (at $1 $2) until the battle chapter has started the battle: "New" answers once
# the logo is over and the menu has faded in, and a player whose click did nothing clicks again.
enter_battle() {
  local entered="" deadline=$((SECONDS + 300))
  while [ -z "$entered" ] && ((SECONDS < deadline)); do
    kill -0 $pid 2>/dev/null || fail "the game ended before the battle began"
    click_at "$1" "$2"
    for _ in $(seq 1 50); do
      if [ -s "$MARKER" ]; then
        entered=$(cat "$MARKER")
        break
      fi
      sleep 0.2
    done
  done
  [ -n "$entered" ] || fail "the chapter never started the battle"
  [ "$entered" = "Battle" ] || fail "the chapter's battle left the game in state \"$entered\", not \"Battle\""
}
