#!/usr/bin/env bash
# What a run of the tests in build folder $1 met on its way, green or not: the inputs each whole-program walk gave
# again (and why), and the busy moments of each fuzz target (an input that timed out while the machine was busy,
# quick when run alone) with the runs that ended early after five of them. ./test prints it after each build.
set -uo pipefail
build=$1

echo "-- inputs the walks gave again ($build):"
found=""
for notes in "$build"/tests/script_out/*/inputs_again.txt; do
  [ -f "$notes" ] || continue
  found=yes
  walk=$(basename "$(dirname "$notes")")
  count=$(grep -c . "$notes")
  echo "   $walk: $count"
  sed 's/^/      /' "$notes"
done
[ -n "$found" ] || echo "   (no walk ran)"

echo "-- busy moments of the fuzz targets ($build):"
found=""
for notes in "$build"/fuzz/busy_moments/*.txt; do
  [ -f "$notes" ] || continue
  found=yes
  target=$(basename "$notes" .txt)
  count=$(grep -c "^busy moment" "$notes")
  echo "   $target: $count$(grep -q "^ended early" "$notes" && echo ", $(grep "^ended early" "$notes")")"
  grep "^busy moment" "$notes" | sed 's/^/      /'
done
[ -n "$found" ] || echo "   (no fuzz target ran)"
exit 0
