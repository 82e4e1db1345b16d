#!/usr/bin/env bash
# Runs one fuzz target as a test: run_target.sh <target> <its arguments...>.
# libFuzzer ends a failed run with a stack trace and its statistics, which push the line that says what broke
# out of a shortened log. On a failure that line and the input that broke the target (gzip, then base64:
# `base64 -d | gunzip > input`) are printed once more at the very end.
set -uo pipefail

log=$(mktemp)
trap 'rm -f "$log"' EXIT
"$@" 2>&1 | tee "$log"
status=${PIPESTATUS[0]}
[ "$status" -eq 0 ] && exit 0

echo
echo "== $(basename "$1") failed (exit $status). What broke:"
grep -a -m 5 -E '^Broken: |ERROR: |runtime error: |terminate called|Assertion ' "$log" || echo "(no message found)"
input=$(grep -a -o -E 'Test unit written to .*' "$log" | tail -n 1 | sed 's/^Test unit written to //')
if [ -n "$input" ] && [ -f "$input" ]; then
  echo "== the input, $(stat -c %s "$input") bytes, kept in $input (gzip | base64):"
  gzip -9 -n -c < "$input" | base64 -w 0 | head -c 12000
  echo
fi
exit "$status"
