#!/usr/bin/env bash
# Runs one fuzz target as a test: run_target.sh <target> <its arguments...>.
# libFuzzer ends a failed run with a stack trace and its statistics, which push the line that says what broke
# out of a shortened log. On a failure that line and the input that broke the target (gzip, then base64:
# `base64 -d | gunzip > input`) are printed once more at the very end.
#
# -timeout is a wall-clock limit per input, and the suite keeps the machine busy beside the target: an input that
# takes a few milliseconds can outlast it when the target is not given the processor for a second (once the
# alarm struck inside the sanitizer's own memory recycling). So a timeout is confirmed before it fails the test:
# the input that timed out runs alone again, RERUNS times. The test fails when any of those runs times out too
# (RERUN_TIMEOUT is far beyond what a busy machine takes from a quick input: a hang, or work that grows too fast
# with the input, which a quick rerun beside it does not excuse), or when even the quickest of them takes the
# limit or longer. Otherwise the moment was a busy one: that is said with both figures, the input stays in the
# artifacts, and fuzzing goes on for the rest of its time.
#
# A green suite must still show its busy moments, which only this test's own log would hold: each is also
# written as a line to the file KESTRION_FUZZ_NOTES names (the suite's test names <build>/fuzz/busy_moments/
# <target>.txt), and so is a run that ended early. The file is emptied when the run starts, so that it tells only
# of this run; without the variable (a run by hand) nothing is written.
set -uo pipefail

RERUNS=3
# A rerun gets more time than the limit, so that it tells how slow the input is; a hang still ends.
RERUN_TIMEOUT=10
# Busy moments after which the run stops looking for more (each costs a restart); what it did is enough.
MAX_BUSY_MOMENTS=5

target=$1
shift
limit=1
total=""
args=()
for arg in "$@"; do
  case $arg in
    -timeout=*) limit=${arg#-timeout=} ;;
    -max_total_time=*) total=${arg#-max_total_time=} ;;
    *) args+=("$arg") ;;
  esac
done
options=()
for arg in "${args[@]}"; do
  [[ $arg == -* ]] && options+=("$arg")
done

log=$(mktemp)
trap 'rm -f "$log"' EXIT

notes=${KESTRION_FUZZ_NOTES:-}
# Writes the line $1 to the notes, when there are any; without a line, empties them. Notes that cannot be
# written fail the test: a green run would hide what it met.
note() {
  [ -n "$notes" ] || return 0
  if [ $# -eq 0 ]; then
    mkdir -p "$(dirname "$notes")" && : >"$notes"
  else
    echo "$1" >>"$notes"
  fi || {
    echo "== the busy moments cannot be written to $notes"
    exit 1
  }
}
note

# Runs input $1 alone: sets figure to the milliseconds libFuzzer took to execute it, "over N s" when it timed
# out there too, or "failed"; and rerun_status (0 for a run that finished in time and said how long it took).
run_alone() {
  local out
  out=$("$target" "${options[@]}" -timeout=$RERUN_TIMEOUT -runs=1 "$1" 2>&1)
  rerun_status=$?
  if [ "$rerun_status" -eq 0 ]; then
    figure=$(sed -n 's/^Executed .* in \([0-9]*\) ms$/\1/p' <<<"$out" | tail -n 1)
    [ -n "$figure" ] && return
    # A run that finished without saying how long it took tells nothing: it must not pass for a quick one.
    echo "$out"
    echo "== libFuzzer did not say how long the input took"
    rerun_status=1
    figure=failed
  elif grep -q -a 'ERROR: libFuzzer: timeout after' <<<"$out"; then
    figure="over $RERUN_TIMEOUT s"
  else
    # Anything else (a crash, a sanitizer report) is a failure of its own, shown in full.
    echo "$out"
    figure=failed
  fi
}

report_failure() {
  local status=$1
  echo
  echo "== $(basename "$target") failed (exit $status). What broke:"
  grep -a -m 5 -E '^Broken: |ERROR: |runtime error: |terminate called|Assertion ' "$log" || echo "(no message found)"
  [ -n "${2:-}" ] && echo "$2"
  if [ -n "$input" ] && [ -f "$input" ]; then
    echo "== the input, $(stat -c %s "$input") bytes, kept in $input (gzip | base64):"
    gzip -9 -n -c <"$input" | base64 -w 0 | head -c 12000
    echo
  fi
  exit "$status"
}

start=$SECONDS
busy=0
while :; do
  time_args=()
  if [ -n "$total" ]; then
    left=$((total - (SECONDS - start)))
    ((left > 0)) || exit 0
    time_args=(-max_total_time=$left)
  fi
  "$target" "${time_args[@]}" -timeout="$limit" "${args[@]}" 2>&1 | tee "$log"
  status=${PIPESTATUS[0]}
  [ "$status" -eq 0 ] && exit 0

  input=$(grep -a -o -E 'Test unit written to .*' "$log" | tail -n 1 | sed 's/^Test unit written to //')
  grep -q -a 'ERROR: libFuzzer: timeout after' "$log" && [ -n "$input" ] && [ -f "$input" ] || report_failure "$status"

  # Every rerun runs, also after one timed out: the figures of all of them tell a hang from a slow input.
  figures=()
  quickest=""
  timed_out=0
  for _ in $(seq 1 $RERUNS); do
    run_alone "$input"
    [ "$figure" = failed ] && report_failure "$rerun_status" "== run alone again, the input failed otherwise"
    if [[ $figure =~ ^[0-9]+$ ]]; then
      figures+=("$figure ms")
      { [ -z "$quickest" ] || ((figure < quickest)); } && quickest=$figure
    else
      figures+=("$figure")
      timed_out=$((timed_out + 1))
    fi
  done
  alone="alone it took $(printf '%s, ' "${figures[@]}")"
  alone=${alone%, }
  if ((timed_out > 0 || quickest >= limit * 1000)); then
    report_failure "$status" "== the input is slow by itself: it timed out after $limit s while fuzzing, and $alone"
  fi
  busy=$((busy + 1))
  echo
  echo "== a busy moment, not a slow input: $(basename "$input") timed out after $limit s while fuzzing, but $alone" \
    "(the limit is $limit s); it stays in $(dirname "$input"), and fuzzing goes on"
  note "busy moment: $(basename "$input") timed out after $limit s while fuzzing; $alone"
  ((busy < MAX_BUSY_MOMENTS)) || {
    echo "== $busy busy moments: the run stops here"
    note "ended early after $busy busy moments"
    exit 0
  }
done
