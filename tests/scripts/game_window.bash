# Shared steps of the whole-program tests (source it; it defines functions only). Each function reports a
# failure through the caller's own `fail` function.
#
#   build_window_helper OUT      builds window_close_request into OUT; sets $helper
#   keep_display_up              starts one idle X client for the test's length (Xvfb resets itself whenever
#                                its last client leaves, and a connection made during the reset fails); sets
#                                $keeper
#   start_game OUT               starts ./Kestrion in the working directory, output in OUT/stdout.txt and
#                                OUT/stderr.txt; sets $pid and a trap that kills the game and the keeper
#   find_game_window TITLE       waits up to 2 minutes for the game's window titled TITLE; sets $window
#   wait_for_game_end SECONDS    waits for the game to end; sets $status, and once it has ended stops the
#                                keeper and clears the trap ($status empty and both kept when it has not)

GAME_WINDOW_SCRIPTS=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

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
