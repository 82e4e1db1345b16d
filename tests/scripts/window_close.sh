#!/usr/bin/env bash
# The whole game program, started from its game folder's bin/ on the display it is given: its window must
# come up at 1280 x 720 and render; the window manager's close request must end it normally (exit code 0)
# with "log.txt" written. Arguments: the game folder and a folder for this test's output.
set -euo pipefail

# The window's title (the string table's "gamename" text once the data files carry it).
WINDOW_TITLE="凯斯特里昂战记"

GAME_DIR=$(cd "$1" && pwd)
OUT=$2
HERE=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$OUT"

fail() { echo "window_close: $*" >&2; [ -f "$OUT/stderr.txt" ] && sed 's/^/  game stderr: /' "$OUT/stderr.txt" >&2; exit 1; }

[ -n "${DISPLAY:-}" ] || fail "needs an X display (run it under xvfb-run)"
[ -x "$GAME_DIR/bin/Kestrion" ] || fail "no program at $GAME_DIR/bin/Kestrion"

# Neither xdotool nor xprop can send a window manager's close request; this small helper can.
helper="$OUT/window_close_request"
c++ -std=c++17 -O1 -o "$helper" "$HERE/window_close_request.cpp" -lX11 || fail "cannot build the X11 helper"

# Xvfb resets itself whenever its last client leaves, and a connection made during the reset fails; one
# idle client for the length of the test keeps it up.
xprop -root -spy >/dev/null 2>&1 &
keeper=$!
sleep 0.2

cd "$GAME_DIR/bin"
rm -f log.txt
./Kestrion >"$OUT/stdout.txt" 2>"$OUT/stderr.txt" &
pid=$!
trap 'kill -9 $pid 2>/dev/null || true; kill $keeper 2>/dev/null || true' EXIT

window=""
for _ in $(seq 1 1200); do
  window=$("$helper" find "$WINDOW_TITLE" $pid || true)
  [ -n "$window" ] && break
  kill -0 $pid 2>/dev/null || fail "the game ended before its window appeared"
  sleep 0.1
done
[ -n "$window" ] || fail "no window titled \"$WINDOW_TITLE\" appeared"

size=$("$helper" size "$window")
[ "$size" = "1280x720" ] || fail "the window is $size, not 1280x720"

# Let it run a little, and keep a picture of the screen for whoever looks at this test's output.
sleep 2
kill -0 $pid 2>/dev/null || fail "the game ended on its own"
if command -v import >/dev/null; then
  import -window root "$OUT/screen.png" 2>/dev/null || true
fi

"$helper" close "$window" || fail "cannot send the close request"
status=""
for _ in $(seq 1 600); do
  if ! kill -0 $pid 2>/dev/null; then
    set +e; wait $pid; status=$?; set -e
    break
  fi
  sleep 0.1
done
trap - EXIT
kill $keeper 2>/dev/null || true
[ -n "$status" ] || { kill -9 $pid 2>/dev/null || true; fail "the game did not end after the close request"; }
[ "$status" -eq 0 ] || fail "the game ended with exit code $status, not 0"
[ -s log.txt ] || fail "log.txt was not written"
! grep -q "crash report" "$OUT/stderr.txt" || fail "the game wrote a crash report"
echo "window_close: window $window at $size closed normally; log.txt written"
