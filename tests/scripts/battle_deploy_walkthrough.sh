#!/usr/bin/env bash
# Into a battle as the player goes: the loading screen fills its bar while the battle loads, waits for a click,
# and then gives way to the battlefield with the deployment panel listing the player's squad. The window is
# then closed during deployment: the game ends normally, with nothing in its log about a missing step.
#
# A chapter starts the battle, as the story does: the run's own game folder has the game's media but a first
# chapter that gives the player a squad, starts the battle on the beacon hill map and, one statement later
# (already in the battle), writes the game state it finds into bin/battle_entered.txt. "New" on the main
# menu starts that chapter; the test waits for the file, then for the loading screen's full bar, clicks it
# and waits for the deployment panel.
# Arguments: the game folder and a folder for this test's output. The test starts an X server of its own.
set -euo pipefail

HERE=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=game_window.bash
source "$HERE/game_window.bash"
on_own_display "$0" "$@"

WINDOW_TITLE="凯斯特里昂战记"

begin_walkthrough battle_deploy_walkthrough "$1" "$2" xdotool import c++ convert xmllint
say() { echo "battle_deploy_walkthrough: $* (${SECONDS}s)"; }

use_battle_chapter

build_window_helper "$OUT"
keep_display_up
cd "$OUT/game/bin"
start_game "$OUT"
find_game_window "$WINDOW_TITLE"
hand_ready

enter_battle
say "the battle runs"

reach_deployment

"$helper" close "$window" || fail "cannot send the close request"
wait_for_game_end 60
[ -n "$status" ] || fail "the game did not end after the close request during deployment"
[ "$status" -eq 0 ] || fail "the game ended with exit code $status during deployment, not 0"
! grep -q "crash report" "$OUT/stderr.txt" || fail "the game wrote a crash report"
! grep -q "VxSingleton error" log.txt "$OUT/stderr.txt" || fail "a manager was missing or made twice at the end"
! grep -q "could not be loaded\|cannot be deployed" log.txt || fail "the battle did not load or deploy: $(grep -m1 "could not be loaded\|cannot be deployed" log.txt)"
say "loaded, clicked, deployment shown, closed: ended with code 0"
