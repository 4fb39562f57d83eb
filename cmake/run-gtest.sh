#!/usr/bin/env bash
# The one runner of every ctest test, native or under Wine, GoogleTest program
# or script:
#
#   run-gtest.sh [--wine WINE] [--session-log FILE] [--windows-version VERSION]
#                [--check NAME --expect REGEX] [--] COMMAND [ARGS...]
#
# A test passes only when all of this holds; its exit code alone proves
# little, since a crashing child, worker or service leaves it untouched, and a
# filter that matches nothing exits with 0:
#
# 1. COMMAND exits with 0.
# 2. Its output holds at least one GoogleTest run, and every run in it (a
#    script may run several programs or filters) ran at least one test,
#    printed GoogleTest's closing summary and passed at least one test. So a
#    filter that matches nothing fails, and so does a program or a script that
#    ends before its summary or never starts GoogleTest at all.
#    With --check NAME, COMMAND is no GoogleTest program (a plain script, a
#    fuzzer's smoke run, a benchmark round): instead of GoogleTest's counts,
#    its output must hold a line matching the --expect REGEX that shows it did
#    its work (how many programs it checked, how many runs it made).
# 3. No test reported a failure ("[  FAILED  ]").
# 4. No process of the run crashed or ended through std::terminate. Wine's
#    debugger prints a crash report ("Unhandled exception: ...") to the
#    crashing process's standard error on the Linux side, which for the
#    processes a test starts is the test's output, and for the processes the
#    service manager starts (services and what they start) is the output of
#    the Wine session: scripts/wine-env.sh sends that to a file under build/
#    (--session-log), and the runner reads the part written during the test.
#    A process that ends through std::terminate exits with code 3 and gets no
#    crash report; the libstdc++ message it prints goes to its own standard
#    error, which a service or a program started without handles does not
#    have. So every program of the Windows build links a terminate handler
#    (platform/win/TerminateReport.cpp, added in cmake/windows.cmake) that
#    first writes "ended through std::terminate" to the debug output, which
#    Wine prints to the Linux standard error under WINEDEBUG=warn+debugstr:
#    the runner sets that for what it starts, and wine-env.sh for the session.
#    Also counted: libstdc++'s "terminate called", msvcrt's "abnormal program
#    termination", and the sanitizers' reports of the native build. A process
#    the test started may outlive it and report later: the runner reads the
#    output once nothing holds it open any more (waiting at most 10 s).
#
# --windows-version sets the Windows version Wine reports to the program
# (HKCU\Software\Wine\AppDefaults\<program>.exe, value Version) before it runs.
#
# Windows tests must run one at a time (ctest without -j): the session's log
# is shared, and a part of it is laid to the test that ran meanwhile.
set -u

wine=""
session_log=""
windows_version=""
check_name=""
expect=""
while [ $# -gt 0 ]; do
  case "$1" in
    --wine) wine="$2"; shift 2 ;;
    --session-log) session_log="$2"; shift 2 ;;
    --windows-version) windows_version="$2"; shift 2 ;;
    --check) check_name="$2"; shift 2 ;;
    --expect) expect="$2"; shift 2 ;;
    --) shift; break ;;
    *) break ;;
  esac
done
if [ $# -eq 0 ] || { [ -n "$check_name" ] && [ -z "$expect" ]; }; then
  echo "usage: run-gtest.sh [--wine WINE] [--session-log FILE] [--windows-version VERSION]" \
       "[--check NAME --expect REGEX] [--] COMMAND [ARGS...]" >&2
  exit 2
fi

fail() {
  echo "run-gtest: FAILED: $*" >&2
  exit 1
}

# The marks a crash or an end through std::terminate leaves in any output.
crash_marks='Unhandled [a-z]|ended through std::terminate|terminate called|abnormal program termination'
crash_marks+='|ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer)|: runtime error: '

if [ -n "$session_log" ]; then
  [ -f "$session_log" ] ||
    fail "no Wine session log at $session_log: start the session with omk_prepare_prefix (scripts/wine-env.sh)"
  session_start=$(stat -c %s "$session_log")
  export WINEDEBUG="${WINEDEBUG:--all},warn+debugstr"
fi
if [ -n "$windows_version" ]; then
  "${wine:-wine}" reg add "HKCU\\Software\\Wine\\AppDefaults\\$(basename "$1")" /v Version /t REG_SZ \
    /d "$windows_version" /f </dev/null >/dev/null 2>&1 || fail "cannot set Windows version $windows_version"
fi

# Into a file, not a pipe: a background process of the test may hold a pipe
# open long after the test has ended. The file is copied to this script's
# output as it grows, so a test that ctest ends at its time limit still shows
# how far it came.
log=$(mktemp)
session_part=$(mktemp)
keep_copying=""
copier=""
stop_copying() {
  [ -n "$keep_copying" ] && kill "$keep_copying" 2>/dev/null
  [ -n "$copier" ] && wait "$copier" 2>/dev/null
  keep_copying=""
  copier=""
}
trap 'stop_copying; rm -f "$log" "$session_part"' EXIT
# The copier follows the file while this process lives (and stops soon after it
# is killed).
runner=$$
(while kill -0 "$runner" 2>/dev/null; do sleep 1; done) &
keep_copying=$!
# tail reads to the end of the file once more after the process it watches ends.
tail -n +1 -s 0.1 -f --pid="$keep_copying" "$log" &
copier=$!
if [ -n "$wine" ]; then
  "$wine" "$@" </dev/null >"$log" 2>&1
else
  "$@" </dev/null >"$log" 2>&1
fi
rc=$?
# A process the test started may outlive it and still write, a crash report
# above all (Wine's debugger is a process of its own): wait until nothing
# holds the output open any more (but the copier), for at most 10 s.
for _ in $(seq 1 100); do
  [ -z "$(find /proc/[0-9]*/fd -maxdepth 1 -lname "$log" 2>/dev/null | grep -v "^/proc/$copier/" | head -n1)" ] && break
  sleep 0.1
done
stop_copying
if [ -n "$session_log" ]; then
  tail -c +"$((session_start + 1))" "$session_log" | tr -d '\r' >"$session_part"
fi

# Wine's programs end their lines with CR LF.
output=$(tr -d '\r' <"$log")
if grep -Eq "$crash_marks" "$session_part"; then
  echo "---- Wine session output during the test:" >&2
  cat "$session_part" >&2
  fail "a process of the Wine session crashed or ended through std::terminate (see above)"
fi
if grep -Eq "$crash_marks" <<<"$output"; then
  fail "a process crashed or ended through std::terminate: $(grep -Em1 "$crash_marks" <<<"$output")"
fi
if [ -n "$check_name" ]; then
  [ "$rc" -eq 0 ] || fail "$check_name: exit code $rc"
  grep -Eq "$expect" <<<"$output" || fail "$check_name: no line matches '$expect', so it did not do its work"
  echo "run-gtest: passed: $check_name"
  exit 0
fi

# The counts of GoogleTest's runs: started, summarised, summarised with no
# test, passed lines, passed lines with no test, failure lines.
read -r started ended empty passed none_passed failed < <(awk '
  /^\[==========\] Running [0-9]+ tests? from/ { started++ }
  /^\[==========\] [0-9]+ tests? from [0-9]+ test suites? ran\./ { ended++; if ($2 + 0 == 0) empty++ }
  /^\[  PASSED  \] [0-9]+ tests?\./ { passed++; if ($4 + 0 == 0) none_passed++ }
  /^\[  FAILED  \]/ { failed++ }
  END { print started + 0, ended + 0, empty + 0, passed + 0, none_passed + 0, failed + 0 }' <<<"$output")
[ "$failed" -eq 0 ] || fail "a test failed"
[ "$rc" -eq 0 ] || fail "exit code $rc"
[ "$started" -gt 0 ] || fail "no GoogleTest program ran"
[ "$empty" -eq 0 ] || fail "a GoogleTest run ran no test (does its filter match?)"
[ "$ended" -eq "$started" ] && [ "$passed" -eq "$started" ] ||
  fail "a GoogleTest program ended before its summary ($started started, $ended summarised)"
[ "$none_passed" -eq 0 ] || fail "a GoogleTest run passed no test (all skipped?)"
echo "run-gtest: passed: $started GoogleTest run(s)"
exit 0
