#!/usr/bin/env bash
# Shows that run_target.sh fails a fuzz test on a slow input, on one that hangs on any of its runs alone and on
# a crash, but not on a moment when the machine kept an input from running for longer than the limit, and that
# it writes down such busy moments, and the early end of a run that met five:
# run_target_check.sh <fuzz_timing_check> <folder>. Each case fuzzes from one seed (see TimingCheckFuzz.cpp)
# for a few seconds.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
target=$1
work=$2
failures=0

# The busy moments the runs write down, a file for each case. The folder is made by the first run; each later
# case finds a line of its own there before it runs, which the run must empty away.
notes=$work/busy_moments
rm -rf "${notes:?}"
# A busy moment's line, with its figures and the name of its input made the same every time.
moment='busy moment: timeout-X timed out after 1 s while fuzzing; alone it took N ms, N ms, N ms'

# check NAME SEED SECONDS EXPECTED_STATUS(pass|fail) MOMENTS PATTERN: fuzzes for SECONDS as the suite does and
# checks the outcome, that a line of the output matches PATTERN (an extended regular expression), and that the
# notes hold MOMENTS busy moments, and the early end of the run after five.
check() {
  local name=$1 seed=$2 seconds=$3 expected=$4 moments=$5 pattern=$6 status out written wanted problem=""
  rm -rf "${work:?}/$name"
  mkdir -p "$work/$name/corpus" "$work/$name/seeds" "$work/$name/artifacts"
  printf '%s' "$seed" >"$work/$name/seeds/seed"
  [ -d "$notes" ] && echo "busy moment: left from before this run" >"$notes/$name.txt"
  out=$(TIMING_CHECK_RUNS="$work/$name/runs" KESTRION_FUZZ_NOTES="$notes/$name.txt" bash "$here/run_target.sh" \
    "$target" -max_total_time="$seconds" -timeout=1 -detect_leaks=0 -artifact_prefix="$work/$name/artifacts/" \
    "$work/$name/corpus" "$work/$name/seeds" 2>&1 </dev/null)
  status=$?
  written=$(sed -E 's/timeout-[0-9a-f]+/timeout-X/; s/[0-9]+ ms/N ms/g' "$notes/$name.txt" 2>&1)
  wanted=$(for ((i = 0; i < moments; i++)); do echo "$moment"; done; ((moments < 5)) || echo "ended early after 5 busy moments")
  if { [ "$expected" = pass ] && [ "$status" -ne 0 ]; } || { [ "$expected" = fail ] && [ "$status" -eq 0 ]; }; then
    problem="run_target.sh exited $status, expected to $expected"
  elif ! grep -q -E -- "$pattern" <<<"$out"; then
    problem="no line of the output matches \"$pattern\""
  elif [ "$written" != "$wanted" ]; then
    problem="the notes (their figures and names made alike) are not what the run met:"$'\n'"$(sed 's/^/  have: /' <<<"$written")"
    problem+=$'\n'"$(sed 's/^/  want: /' <<<"$wanted")"
  else
    echo "ok: $name ($expected, exit $status, $moments busy moments noted)"
    return 0
  fi
  echo "FAILED: $name: $problem"
  failures=$((failures + 1))
  sed 's/^/  | /' <<<"$out" | tail -n 40
}

#     name              seed                seconds  expected  moments  pattern
check busy_moment       "once"              3        pass      1        "a busy moment, not a slow input: .* alone it took [0-9]+ ms, [0-9]+ ms, [0-9]+ ms "
check slow_first_alone  "slow first alone"  3        pass      1        "a busy moment, not a slow input: .* alone it took [0-9]{4} ms, [0-9]+ ms, [0-9]+ ms "
check busy_often        "busy often"        60       pass      5        "== 5 busy moments: the run stops here"
check slow_input        "slow"              3        fail      0        "the input is slow by itself: .* alone it took [0-9]{4} ms, [0-9]{4} ms, [0-9]{4} ms$"
check hang_first_alone  "hang first alone"  3        fail      0        "the input is slow by itself: .* alone it took over [0-9]+ s, [0-9]+ ms, [0-9]+ ms$"
check hang_last_alone   "hang last alone"   3        fail      0        "the input is slow by itself: .* alone it took [0-9]+ ms, [0-9]+ ms, over [0-9]+ s$"
check crash             "crash"             3        fail      0        "deadly signal"
check quiet             "quiet"             3        pass      0        ""
# The busy moment's input is kept, as any that failed.
ls "$work/busy_moment/artifacts/"timeout-* >/dev/null 2>&1 || {
  echo "FAILED: busy_moment: the input that timed out was not kept"
  failures=$((failures + 1))
}
exit $((failures > 0))
