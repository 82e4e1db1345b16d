#!/usr/bin/env bash
# The window closed in the middle of a battle: the game must end normally (exit code 0, no crash report), with
# its log written and free of framework errors. The program ends without leaving the battle: the battle
# state is deleted as it stands, after which the battle managers are freed.
#
# A chapter starts the battle, as the story does: the run's own game folder has the game's media but a first
# chapter that gives the player a squad, starts the battle on the beacon hill map and, one statement later
# (already in the battle), writes the game state it finds into bin/battle_entered.txt. "New" on the main
# menu starts that chapter; the test waits for the file, then sends the window manager's close request.
# Arguments: the game folder and a folder for this test's output. The test starts an X server of its own.
set -euo pipefail

HERE=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=game_window.bash
source "$HERE/game_window.bash"
on_own_display "$0" "$@"

WINDOW_TITLE="凯斯特里昂战记"

begin_walkthrough battle_window_close "$1" "$2" xdotool import c++ convert xmllint
say() { echo "battle_window_close: $* (${SECONDS}s)"; }

use_battle_chapter

build_window_helper "$OUT"
keep_display_up
cd "$OUT/game/bin"
start_game "$OUT"
find_game_window "$WINDOW_TITLE"
hand_ready

enter_battle
say "the battle runs"
import -window "$window" "$OUT/battle.png" 2>/dev/null || true

"$helper" close "$window" || fail "cannot send the close request"
wait_for_game_end 60
[ -n "$status" ] || fail "the game did not end after the close request during the battle"
[ "$status" -eq 0 ] || fail "the game ended with exit code $status during a battle, not 0"
! grep -q "crash report" "$OUT/stderr.txt" || fail "the game wrote a crash report"
[ -s log.txt ] || fail "log.txt was not written"
! grep -q "VxSingleton error" log.txt "$OUT/stderr.txt" || fail "a manager was missing or made twice at the end"
say "closed during the battle: ended with code 0"
