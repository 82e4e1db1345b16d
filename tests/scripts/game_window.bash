# Shared steps of the whole-program tests (source it; it defines functions only). Each function reports a
# failure through the caller's own `fail` function.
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
#   build_window_helper OUT      builds window_close_request into OUT; sets $helper
#   keep_display_up              starts one idle X client for the test's length (Xvfb resets itself whenever
#                                its last client leaves, and a connection made during the reset fails); sets
#                                $keeper
#   start_game OUT               starts ./Kestrion in the working directory, output in OUT/stdout.txt and
#                                OUT/stderr.txt; sets $pid and a trap that kills the game and the keeper
#   find_game_window TITLE       waits up to 2 minutes for the game's window titled TITLE; sets $window
#   hand_ready                   lets the game see the pointer (after find_game_window)
#   click_at X Y                 moves the pointer to X,Y of the game's window in a few steps, as a hand
#                                does, and clicks the left button
#   pixel FILE X Y               "r g b" (0-255) of the point X,Y of the picture FILE
#   wait_for_game_end SECONDS    waits for the game to end; sets $status, and once it has ended stops the
#                                keeper and clears the trap ($status empty and both kept when it has not)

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
  [ -f "$OUT/stderr.txt" ] && sed 's/^/  game stderr: /' "$OUT/stderr.txt" >&2
  [ -f "$OUT/game/bin/log.txt" ] && grep -i "critical\|error\|exception" "$OUT/game/bin/log.txt" | head -20 | sed 's/^/  game log: /' >&2
  exit 1
}

build_window_helper() {
  helper="$1/window_close_request"
  c++ -std=c++17 -O1 -o "$helper" "$GAME_WINDOW_SCRIPTS/window_close_request.cpp" -lX11 ||
    fail "cannot build the X11 helper"
}

keep_display_up() {
  xprop -root -spy >/dev/null 2>&1 &
  keeper=$!
  sleep 0.2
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
  sleep 0.3
}

click_at() {
  local x=$(($1 + POINTER_OFFSET)) y=$(($2 + POINTER_OFFSET))
  local from_x from_y step
  eval "$(xdotool getmouselocation --shell)"
  from_x=$X
  from_y=$Y
  for step in 1 2 3 4; do
    xdotool mousemove --window "$window" $((from_x + (x - from_x) * step / 4)) $((from_y + (y - from_y) * step / 4))
    sleep 0.05
  done
  sleep 0.2
  xdotool click 1
  sleep 0.2
}

pixel() {
  convert "$1" -crop "1x1+$2+$3" +repage -format "%[fx:int(255*r)] %[fx:int(255*g)] %[fx:int(255*b)]" info:
}
