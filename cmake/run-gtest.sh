#!/usr/bin/env bash
# Runs one GoogleTest program under Wine: run-gtest.sh WINE PROGRAM [ARGS...]
#
# Passes only when the program exits with 0, printed GoogleTest's closing
# summary and reported no failed test, and no process crashed meanwhile.
# The exit code alone is not enough here: code under test may end the
# process itself (the main window ends its process with exit code 0), and a
# crash in a child or a worker can still leave a zero exit code behind.
set -u
wine="$1"
shift
log=$(mktemp)
trap 'rm -f "$log"' EXIT
"$wine" "$@" >"$log" 2>&1
rc=$?
cat "$log"
fail() {
  echo "run-gtest: $*" >&2
  exit 1
}
[ "$rc" -eq 0 ] || fail "exit code $rc"
grep -q '^\[  PASSED  \] [0-9]* test' "$log" || fail "the program ended before GoogleTest's summary"
if grep -q '^\[  FAILED  \]' "$log"; then fail "a test failed"; fi
if grep -q 'Unhandled exception' "$log"; then fail "a process crashed during the tests"; fi
exit 0
