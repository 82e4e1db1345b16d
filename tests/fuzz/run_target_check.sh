#!/usr/bin/env bash
# Shows that run_target.sh fails a fuzz test on a slow input, on one that hangs on any of its runs alone and on
# a crash, but not on a moment when the machine kept an input from running for longer than the limit:
# run_target_check.sh <fuzz_timing_check> <folder>. Each case fuzzes from one seed (see TimingCheckFuzz.cpp)
# for a few seconds.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
target=$1
work=$2
failures=0

# check NAME SEED EXPECTED_STATUS(pass|fail) PATTERN: runs the target as the suite does and checks the outcome
# and that a line of the output matches PATTERN (an extended regular expression).
check() {
  local name=$1 seed=$2 expected=$3 pattern=$4 status out
  rm -rf "${work:?}/$name"
  mkdir -p "$work/$name/corpus" "$work/$name/seeds" "$work/$name/artifacts"
  printf '%s' "$seed" >"$work/$name/seeds/seed"
  out=$(TIMING_CHECK_RUNS="$work/$name/runs" bash "$here/run_target.sh" "$target" -max_total_time=3 -timeout=1 \
    -detect_leaks=0 -artifact_prefix="$work/$name/artifacts/" "$work/$name/corpus" "$work/$name/seeds" 2>&1 </dev/null)
  status=$?
  if { [ "$expected" = pass ] && [ "$status" -ne 0 ]; } || { [ "$expected" = fail ] && [ "$status" -eq 0 ]; }; then
    echo "FAILED: $name: run_target.sh exited $status, expected to $expected"
    failures=$((failures + 1))
  elif ! grep -q -E -- "$pattern" <<<"$out"; then
    echo "FAILED: $name: no line of the output matches \"$pattern\""
    failures=$((failures + 1))
  else
    echo "ok: $name ($expected, exit $status)"
    return 0
  fi
  sed 's/^/  | /' <<<"$out" | tail -n 40
}

#     name              seed                expected  pattern
check busy_moment       "once"              pass      "a busy moment, not a slow input: .* alone it took [0-9]+ ms, [0-9]+ ms, [0-9]+ ms "
check slow_first_alone  "slow first alone"  pass      "a busy moment, not a slow input: .* alone it took [0-9]{4} ms, [0-9]+ ms, [0-9]+ ms "
check slow_input        "slow"              fail      "the input is slow by itself: .* alone it took [0-9]{4} ms, [0-9]{4} ms, [0-9]{4} ms$"
check hang_first_alone  "hang first alone"  fail      "the input is slow by itself: .* alone it took over [0-9]+ s, [0-9]+ ms, [0-9]+ ms$"
check hang_last_alone   "hang last alone"   fail      "the input is slow by itself: .* alone it took [0-9]+ ms, [0-9]+ ms, over [0-9]+ s$"
check crash             "crash"             fail      "deadly signal"
check quiet             "quiet"             pass      ""
# The busy moment's input is kept, as any that failed.
ls "$work/busy_moment/artifacts/"timeout-* >/dev/null 2>&1 || {
  echo "FAILED: busy_moment: the input that timed out was not kept"
  failures=$((failures + 1))
}
exit $((failures > 0))
