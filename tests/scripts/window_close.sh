#!/usr/bin/env bash
# The whole game program, started from its game folder's bin/: its window must come up at 1280 x 720 and
# render; the window manager's close request must end it normally (exit code 0) with "log.txt" written.
# Arguments: the game folder and a folder for this test's output. The test starts an X server of its own.
set -euo pipefail

HERE=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=game_window.bash
source "$HERE/game_window.bash"
on_own_display "$0" "$@"

# The window's title (the string table's "gamename" text).
WINDOW_TITLE="凯斯特里昂战记"

begin_walkthrough window_close "$1" "$2" convert c++

# Neither xdotool nor xprop can send a window manager's close request; this small helper can.
build_window_helper "$OUT"
keep_display_up
cd "$OUT/game/bin"
start_game "$OUT"
find_game_window "$WINDOW_TITLE"

size=$("$helper" size "$window")
[ "$size" = "1280x720" ] || fail "the window is $size, not 1280x720"

# It renders: the studio logo comes up in the middle of the black window. The picture is kept for whoever
# looks at this test's output.
rendered=""
for _ in $(seq 1 1500); do
  kill -0 $pid 2>/dev/null || fail "the game ended on its own"
  shot screen.ppm
  read -r -a middle <<<"$(pixel screen.ppm 640 300)"
  ((middle[0] + middle[1] + middle[2] > 150)) && rendered=yes && break
  sleep 0.2
done
[ -n "$rendered" ] || fail "the window never showed a picture"
keep screen

"$helper" close "$window" || fail "cannot send the close request"
wait_for_game_end 60
[ -n "$status" ] || fail "the game did not end after the close request"
[ "$status" -eq 0 ] || fail "the game ended with exit code $status, not 0"
[ -s log.txt ] || fail "log.txt was not written"
! grep -q "crash report" "$OUT/stderr.txt" || fail "the game wrote a crash report"
echo "window_close: window $window at $size rendered and closed normally; log.txt written"
