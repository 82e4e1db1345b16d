#!/usr/bin/env bash
# Checks of the content and of the code's layering that need no running game:
#   - every XML file and layout of the game folder's media is well-formed (xmllint);
#   - the Lua scripts, and the probe the walks add to a map script, pass luacheck for Lua 5.1 with the game's
#     libraries as known globals;
#   - the floors of the code point one way: platform/ <- core/ <- gui/ and states/ <- battle/ <- battle_scene/.
#     platform/ includes nothing of the game; core/ nothing above it but in the start-up (Core.h, Core.cpp),
#     which wires every floor together; gui/ and states/ nothing of the battle; battle/ nothing of
#     battle_scene/; and the battle's rules build without the engine: a battle/ file includes neither OGRE,
#     MyGUI nor OIS, not even through headers of ours, unless engine_battle_files.txt names it;
#   - inside battle/ and battle_scene/ the rooms point one way too: a file includes files of its own room and
#     of the rooms below it, never of one above (the order is BATTLE_ROOMS and SCENE_ROOMS below), and the
#     check sees an include planted to reach up;
#   - the audio maker makes the same files on every run (two runs of a few of its sounds, byte for byte);
#   - every font draws every character of the game's texts (chapters, string tables, data, layouts), so no
#     line shows the substitute glyph (glyph_coverage.lua).
# Arguments: the game folder and a folder for this test's output.
set -euo pipefail

GAME_DIR=$(cd "$1" && pwd)
OUT=$2
mkdir -p "$OUT"
SOURCE_DIR=$(cd "$(dirname "$0")/../.." && pwd)
failures=0
fail() { echo "content_lint: $*" >&2; failures=$((failures + 1)); }

for tool in xmllint luacheck lua5.1 sox lame cmp; do
  command -v $tool >/dev/null || { echo "content_lint: needs $tool" >&2; exit 1; }
done

while IFS= read -r -d '' file; do
  xmllint --noout "$file" 2>/dev/null || fail "not well-formed XML: ${file#"$GAME_DIR"/}"
done < <(find "$GAME_DIR/media" \( -name '*.xml' -o -name '*.layout' \) -print0)

# The libraries the game registers, the helpers AVGInit.lua defines for the chapters, the functions the game
# calls by name in map, skill and effect scripts, and the trigger functions the map scripts name.
GLOBALS="GUI DataLib StateLib AVGLib SkillLib ScriptCommonLib TriggerLib
         AVGInit StoryLook TitleLook Speaker NameColours DefaultNameColour
         initmap onlearn onaffect onremove
         onturnend onunitdead onglenturnstart onridersturnstart
         useskill onstanceend"
# shellcheck disable=SC2086
luacheck --no-color --std lua51 --globals $GLOBALS -- "$GAME_DIR"/media/scripts/*.lua >"$OUT/luacheck.txt" 2>&1 ||
  { cat "$OUT/luacheck.txt" >&2; fail "luacheck found problems in the scripts"; }
# The walks' probe, which they append to a map script: it may use what the map scripts may, and defines the
# trigger functions and counters of its own.
# shellcheck disable=SC2086
luacheck --no-color --std lua51 --globals $GLOBALS WalkProbe WalkProbeWrites WalkProbeTurnStarted \
  walkprobe_finishdeploy walkprobe_turnend walkprobe_turnstart -- "$SOURCE_DIR/tests/scripts/battle_probe.lua" \
  >"$OUT/luacheck_probe.txt" 2>&1 || { cat "$OUT/luacheck_probe.txt" >&2; fail "luacheck found problems in the walks' probe"; }

# Every particle template the scripts, data and maps name is one the particle scripts define: the engine
# gives a misspelt one an empty system, and the effect is silently missing from the battle.
templates=$(sed -n 's/^particle_system[[:space:]]\{1,\}\([^[:space:]{]*\).*/\1/p' "$GAME_DIR"/media/particle/*.particle | sort -u)
while IFS= read -r named; do
  grep -qxF "$named" <<<"$templates" || fail "particle template \"$named\" is named but not defined in media/particle"
done < <(grep -ohE "[\"'>](Effect|Missile|Impact|Map|Squad)/[A-Za-z]+[\"'<]" "$GAME_DIR"/media/scripts/*.lua \
           "$GAME_DIR"/media/Map/*.map $(find "$GAME_DIR/media" -name '*.xml') | tr -d "\"'<>" | sort -u)

# ---- Floors of the code ------------------------------------------------------------------------------------

# The files of ours that $1 includes ("folder/File.h" from the source folder), one a line.
includes_of() { sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$1"; }

# The .h and .cpp files of folder $1 of the source folder, with its subfolders, relative to the source folder.
files_of() { (cd "$SOURCE_DIR" && find "$1" \( -name '*.h' -o -name '*.cpp' \) -type f | sort); }

# Lines of the files of folder $1 (but the files named in $3) that include a file of ours outside the folders
# in the pattern $2 ("core|platform").
includes_outside() {
  local folder=$1 allowed=$2 except=${3:-} file included
  while IFS= read -r file; do
    case " $except " in *" $(basename "$file") "*) continue ;; esac
    while IFS= read -r included; do
      [[ "$included" =~ ^($allowed)/ ]] || echo "$file: #include \"$included\""
    done < <(includes_of "$SOURCE_DIR/$file")
  done < <(files_of "$folder")
}

check_floor() {
  local found
  found=$(includes_outside "$@")
  [ -z "$found" ] || { echo "$found" >&2; fail "$1/ reaches above its floor (above)"; }
}
check_floor platform "platform"
check_floor core "core|platform" "Core.h Core.cpp"
check_floor gui "gui|states|core|platform"
check_floor states "states|gui|core|platform"
check_floor battle "battle|states|gui|core|platform"

# The rooms of the two battle folders, lowest first; "." is the folder's own top. What each holds and why it
# stands where it does: docs/architecture.md.
BATTLE_ROOMS=(map replay squads triggers orders ranges scripts . ai)
SCENE_ROOMS=(terrain figures cutscenes hud .)

# Lines of the files of folder $2 under the source folder $1 that include a file of a room of the same folder
# above their own, or that stand in a room the order $3... does not know.
rooms_reaching_up() {
  local root=$1 folder=$2 file included room other i
  shift 2
  declare -A rank=()
  for ((i = 1; i <= $#; i++)); do rank[${!i}]=$i; done
  # The room of a path below the folder: its subfolder, or "." for a file at the folder's top.
  room_of() { local rest=${1#"$folder"/}; [[ "$rest" == */* ]] && echo "${rest%%/*}" || echo .; }
  while IFS= read -r file; do
    room=$(room_of "$file")
    if [ -z "${rank[$room]:-}" ]; then
      echo "$file: in $folder/$room, which is not one of the rooms ($*)"
      continue
    fi
    while IFS= read -r included; do
      [[ "$included" == "$folder"/* ]] || continue
      other=$(room_of "$included")
      if [ -z "${rank[$other]:-}" ] || [ "${rank[$other]}" -gt "${rank[$room]}" ]; then
        echo "$file: #include \"$included\" (room $other stands above $room)"
      fi
    done < <(includes_of "$root/$file")
  done < <(cd "$root" && find "$folder" \( -name '*.h' -o -name '*.cpp' \) -type f | sort)
}

check_rooms() {
  local found
  found=$(rooms_reaching_up "$SOURCE_DIR" "$@")
  [ -z "$found" ] || { echo "$found" >&2; fail "a room of $1/ reaches above itself (above)"; }
}
check_rooms battle "${BATTLE_ROOMS[@]}"
check_rooms battle_scene "${SCENE_ROOMS[@]}"
# The check itself must see a room reaching up: the map's model planted with an include of the orders above it.
rm -rf "$OUT/planted" && mkdir -p "$OUT/planted" && cp -r "$SOURCE_DIR/battle" "$OUT/planted/"
printf '#include "battle/orders/SquadManager.h"\n' >>"$OUT/planted/battle/map/BattleMap.cpp"
planted=$(rooms_reaching_up "$OUT/planted" battle "${BATTLE_ROOMS[@]}")
[ "$planted" = 'battle/map/BattleMap.cpp: #include "battle/orders/SquadManager.h" (room orders stands above map)' ] ||
  fail "the room check did not see the include planted in battle/map/BattleMap.cpp (it said: ${planted:-nothing})"

# The engine's headers: OGRE (with its overlay, bites and shader-system parts), MyGUI and OIS.
ENGINE_INCLUDE='^[[:space:]]*#[[:space:]]*include[[:space:]]*<(Ogre|OGRE/|Overlay/|Bites/|RTShaderSystem/|MyGUI|OIS)'

# Whether file $1 includes the engine itself or through files of ours; prints the chain that does.
declare -A engine_checked
reaches_engine() {
  local file=$1 chain=$2 included
  [ -n "${engine_checked[$file]:-}" ] && return 1
  engine_checked[$file]=1
  if grep -qE "$ENGINE_INCLUDE" "$SOURCE_DIR/$file"; then
    echo "$chain$file: $(grep -m1 -E "$ENGINE_INCLUDE" "$SOURCE_DIR/$file" | tr -s ' ')"
    return 0
  fi
  while IFS= read -r included; do
    [ -f "$SOURCE_DIR/$included" ] && reaches_engine "$included" "$chain$file -> " && return 0
  done < <(includes_of "$SOURCE_DIR/$file")
  return 1
}

ENGINE_BATTLE_FILES=$(grep -v '^[[:space:]]*\(#\|$\)' "$SOURCE_DIR/tests/scripts/engine_battle_files.txt" || true)
while IFS= read -r file; do
  grep -qxF "${file#battle/}" <<<"$ENGINE_BATTLE_FILES" && continue
  engine_checked=()
  if chain=$(reaches_engine "$file" ""); then
    fail "$file is a battle rule but needs the engine: $chain (name it in tests/scripts/engine_battle_files.txt if it drives the engine)"
  fi
done < <(files_of battle)
for name in $ENGINE_BATTLE_FILES; do
  [ -f "$SOURCE_DIR/battle/$name" ] || fail "engine_battle_files.txt names battle/$name, which does not exist"
done

# ---- Content made the same every time ----------------------------------------------------------------------

# Two noise-based effects and the click: cheap, and every random source of sox is in them.
for run in 1 2; do
  rm -rf "$OUT/audio$run"
  bash "$SOURCE_DIR/tools/audio/make_audio.sh" "$OUT/audio$run" page sword click >"$OUT/audio$run.txt" 2>&1 ||
    { cat "$OUT/audio$run.txt" >&2; fail "the audio maker failed"; }
done
for sound in sound/page.mp3 sound/sword.mp3 sound/click.wav; do
  cmp -s "$OUT/audio1/$sound" "$OUT/audio2/$sound" || fail "two runs of the audio maker made different $sound"
done

# ---- Every character of the texts has its glyph ----------------------------------------------------------

FONTS="$GAME_DIR/media/gui/Kestrion_Fonts.xml"
TEXTS=()
while IFS= read -r -d '' file; do TEXTS+=("$file"); done < <(find "$GAME_DIR/media" \( -name '*.lua' -o -name '*.xml' \
  -o -name '*.layout' \) ! -name Kestrion_Fonts.xml -print0 | sort -z)
lua5.1 "$SOURCE_DIR/tests/scripts/glyph_coverage.lua" "$FONTS" "${TEXTS[@]}" >"$OUT/glyphs.txt" 2>&1 ||
  { cat "$OUT/glyphs.txt" >&2; fail "some characters of the game's texts have no glyph (above)"; }
# The check itself must see a character the fonts lack: 丂 is not in GB2312.
printf "GUI.ShowText('丂', 1);\n" >"$OUT/rare_character.lua"
if lua5.1 "$SOURCE_DIR/tests/scripts/glyph_coverage.lua" "$FONTS" "$OUT/rare_character.lua" >/dev/null 2>&1; then
  fail "the glyph check did not see a character that no font draws"
fi

[ "$failures" -eq 0 ] || exit 1
echo "content_lint: all checks passed"
