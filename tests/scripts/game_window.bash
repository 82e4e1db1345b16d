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
#
# Battles (see the functions' comments below for the details):
#   use_battle_chapter [ID:TEMPLATE ...]
#                                a first chapter that gives the player these squads (Allen:GreyrockKnight by
#                                default) and goes straight into the battle on $BATTLE_MAP (the beacon hill)
#   enter_battle X Y             clicks the menu's "New" at X,Y until that chapter has started the battle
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
#   layout_widget NAME           "CX CY X Y W H" of a button or list right inside a HUD panel
#   press_at X Y BUTTON          click_at with any mouse button
#   rest_hand                    the pointer to the battlefield's top middle, away from the edges and panels
#   wait_for_state EVENT SECONDS the next state the probe wrote at EVENT, kept as $STATE
#   state_value KEY / squad_state ID / squad_field ID FIELD
#                                what $STATE says
#   turn_dump_value KEY          a battle counter ("Ture", "CurTeam") in the game's own turn dump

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

# Looks up to $2 seconds for screen $1 in the window, as the script's own `classify` (or the function named by
# $4) names what a picture shows, and keeps that picture as $3.png; false when it did not come (`seen` then
# tells what showed last). The game steps its fades at most once a frame, so a busy machine stretches every
# wait.
look_for() {
  local wanted=$1 seconds=$2 picture=$3 classifier=${4:-classify}
  local deadline=$((SECONDS + seconds))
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
    sleep 0.2
  done
  return 1
}

# The game folder's media with a first chapter of the test's own that goes straight into the first battle:
# it gives the player the squads named as ID:TEMPLATE (Allen:GreyrockKnight when none is named; their ids
# land in $CHAPTER_SQUADS), starts the battle on the beacon hill map ($BATTLE_MAP) and, one statement later
# (already in the battle), writes the game state it finds into bin/battle_entered.txt ($MARKER). The media's
# scripts folder becomes the run's own, its files linked one by one, so a walk may replace one of them.
use_battle_chapter() {
  rm "$OUT/game/media"
  mkdir -p "$OUT/game/media/scripts"
  local entry file squad
  for entry in "$GAME_DIR"/media/*; do
    [ "$(basename "$entry")" = scripts ] || ln -s "$entry" "$OUT/game/media/"
  done
  for file in "$GAME_DIR"/media/scripts/*; do
    [ "$(basename "$file")" = Chapter1.lua ] || ln -s "$file" "$OUT/game/media/scripts/"
  done
  BATTLE_MAP=BeaconHill.map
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

# After enter_battle: waits for the loading screen's full bar (loaded.png), clicks it and waits for the
# deployment (deploy.png). Until the battle is loaded a click is ignored; once it is, one click goes on, and a
# player whose click did nothing clicks again.
reach_deployment() {
  look_for loaded 300 loaded classify_battle_entry ||
    fail "the loading screen never finished (last seen: ${seen:-nothing})"
  local _
  for _ in 1 2 3 4 5 6; do
    click_at 640 360
    look_for deploy 20 deploy classify_battle_entry && return 0
  done
  fail "clicking the loaded battle never brought deployment (last seen: ${seen:-nothing})"
}

# The cell locator (tests/scripts/cell_locator.cpp, built by the test build; KESTRION_CELL_LOCATOR names it)
# run on the battle's map in the run's game folder.
cell_locator() {
  local locator=${KESTRION_CELL_LOCATOR:-$GAME_DIR/../tests/cell_locator}
  [ -x "$locator" ] || fail "no cell locator at $locator (the test build makes it)"
  (cd "$OUT/game/bin" && "$locator" "$BATTLE_MAP" "$@") || fail "the cell locator failed: cell_locator $BATTLE_MAP $*"
}

# After use_battle_chapter: the run's copy of the battle map's script gets battle_probe.lua appended (see there),
# with the squads of the map file and of the chapter. When the battle starts, the camera looks at cell $1,$2,
# and again at each start of the player's turn; the probe writes the battle's state into
# bin/battle_state_N.txt at initmap, FinishDeploy, TurnEnd and TurnStart, which wait_for_state reads.
use_battle_probe() {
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
    echo "WalkProbe = {prefix = 'battle_state_', camera = {$1, $2}, squads = {${squads%, }}}"
    cat "$GAME_WINDOW_SCRIPTS/battle_probe.lua"
  } >"$OUT/game/media/scripts/$script"
  STATE_PREFIX="$OUT/game/bin/battle_state_"
  STATE_SEEN=0
  STATE=""
  look_at_cell "$1" "$2"
}

# The walk keeps the camera's look-at point in $VIEW, as the game moves it: "SetCamera" looks at a cell's
# centre (the probe does so when the battle starts and at each of the player's turns); a walk's replay follows
# the walker's leader, so after it the camera looks at the leader's place on the cell the walk ended on. Edge
# scrolling moves it too, but only while the pointer is near the window's edges, where no function here puts it.
look_at_cell() { VIEW="cell $1 $2"; }
look_after_walk() { VIEW="leader $1 $2 $3 $4"; }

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

# "CX CY X Y W H" of widget $1 of the battle HUD in the window: its centre and its box, as Battle.layout places
# it in its panel and the panel's skin (Kestrion_Templates.xml) places the panel's inside. For the widgets
# that stand right inside a panel: the buttons of the command panel ("Skill1" ...), the turn panel's
# "NextTurnButton", the deploy panel's "DeployConfirm" and "DeployList".
layout_widget() {
  local gui="$GAME_DIR/media/gui" place
  place=$(awk -v name="$1" '
    /type="Window"/ {
      match($0, /position="[0-9 ]*"/); split(substr($0, RSTART + 10, RLENGTH - 11), window, " ")
      match($0, /skin="[^"]*"/); skin = substr($0, RSTART + 6, RLENGTH - 7)
    }
    $0 ~ "name=\"" name "\"" && !/type="Window"/ {
      match($0, /position="[0-9 ]*"/); split(substr($0, RSTART + 10, RLENGTH - 11), box, " ")
      print skin, window[1] + box[1], window[2] + box[2], box[3], box[4]; exit
    }' "$gui/layouts/Battle.layout")
  [ -n "$place" ] || fail "Battle.layout has no widget $1 inside a panel"
  local skin x y w h client
  read -r skin x y w h <<<"$place"
  client=$(awk -v skin="$skin" '
    $0 ~ "ResourceLayout\" name=\"" skin "\"" { inside = 1 }
    inside && /name="Client"/ { match($0, /position="[0-9 ]*"/); print substr($0, RSTART + 10, RLENGTH - 11); exit }
  ' "$gui/Kestrion_Templates.xml")
  [ -n "$client" ] || fail "the skin $skin has no inside"
  read -r -a client <<<"$client"
  x=$((x + client[0]))
  y=$((y + client[1]))
  echo "$((x + w / 2)) $((y + h / 2)) $x $y $w $h"
}

# The HUD's panels that cover the battlefield now, by name, which point_at_cell keeps clear of: those that
# deployment shows, until the walk says otherwise.
avoid_panels() { AVOIDED_PANELS=("$@"); }
AVOIDED_PANELS=(DeployWindow SquadWindow TargetWindow Terrain)

# The game's pointer to cell $1,$2: fails when the cell does not show, shows under one of the panels of
# avoid_panels, or so near the window's edges that the pointer there would scroll the camera (20 pixels, and
# some to spare).
point_at_cell() {
  local where panel box
  read -r -a where <<<"$(locate "$1" "$2")"
  [ ${#where[@]} -ge 3 ] || fail "the cell locator gave no place for cell $1,$2"
  [ "${where[2]}" != off ] || fail "cell $1,$2 does not show in the window (camera: $VIEW)"
  ((where[2] >= 30 && where[2] <= 1250 && where[3] >= 30 && where[3] <= 690)) ||
    fail "cell $1,$2 shows at ${where[2]},${where[3]}, too near the window's edges (camera: $VIEW)"
  for panel in "${AVOIDED_PANELS[@]}"; do
    read -r -a box <<<"$(layout_window "$panel")"
    if ((where[2] >= box[0] && where[2] < box[0] + box[2] && where[3] >= box[1] && where[3] < box[1] + box[3])); then
      fail "cell $1,$2 shows at ${where[2]},${where[3]}, under the panel $panel (camera: $VIEW)"
    fi
  done
  point_at "${where[2]}" "${where[3]}"
}

hover_cell() { point_at_cell "$1" "$2"; }

click_cell() {
  point_at_cell "$1" "$2"
  xdotool click "${3:-1}"
}

# Over the battlefield near the top middle of the window: below the edge where the camera scrolls, above the
# panels, and away from the middle of the window, where the cells a walk clicks usually show.
rest_hand() { point_at 640 40; }

# Waits up to $2 seconds for the next state the probe wrote at event $1 (those of other events written
# before it are passed over); keeps it as $STATE (OUT/state_N_EVENT.txt). After a TurnStart, the camera looks
# at the cell the probe looked at.
wait_for_state() {
  local event=$1 deadline=$((SECONDS + $2)) next file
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
