#!/usr/bin/env bash
# Checks of the content and of the code's layering that need no running game:
#   - every XML file and layout of the game folder's media is well-formed (xmllint);
#   - the Lua scripts pass luacheck for Lua 5.1 with the game's libraries as known globals;
#   - platform/ includes nothing of the game outside platform/ (it is the layer the game stands on).
# Arguments: the game folder and a folder for this test's output.
set -euo pipefail

GAME_DIR=$(cd "$1" && pwd)
OUT=$2
mkdir -p "$OUT"
SOURCE_DIR=$(cd "$(dirname "$0")/../.." && pwd)
failures=0
fail() { echo "content_lint: $*" >&2; failures=$((failures + 1)); }

for tool in xmllint luacheck; do
  command -v $tool >/dev/null || { echo "content_lint: needs $tool" >&2; exit 1; }
done

while IFS= read -r -d '' file; do
  xmllint --noout "$file" 2>/dev/null || fail "not well-formed XML: ${file#"$GAME_DIR"/}"
done < <(find "$GAME_DIR/media" \( -name '*.xml' -o -name '*.layout' \) -print0)

# The libraries the game registers, the helpers AVGInit.lua defines for the chapters, and the functions the game
# calls by name in map, skill and effect scripts.
GLOBALS="GUI DataLib StateLib AVGLib SkillLib ScriptCommonLib TriggerLib
         AVGInit StoryLook TitleLook Speaker NameColours DefaultNameColour
         initmap onlearn onaffect onremove"
# shellcheck disable=SC2086
luacheck --no-color --std lua51 --globals $GLOBALS -- "$GAME_DIR"/media/scripts/*.lua >"$OUT/luacheck.txt" 2>&1 ||
  { cat "$OUT/luacheck.txt" >&2; fail "luacheck found problems in the scripts"; }

if grep -n '#include "' "$SOURCE_DIR"/platform/*.h "$SOURCE_DIR"/platform/*.cpp | grep -v '#include "platform/'; then
  fail "platform/ includes game code (above)"
fi

[ "$failures" -eq 0 ] || exit 1
echo "content_lint: all checks passed"
