#!/usr/bin/env bash
# Runs the forum requests against the real local server: starts it on a free
# port, lets the Windows test post and upload, plays the helper who replies and
# marks a best answer, then lets the test ask for the topic's state.
#   with_devserver.sh SERVER_BINARY TEST_EXE
set -euo pipefail
server="$1"
test_exe="$2"
if [ ! -x "$server" ]; then
  echo "The native build's omk_devserver is missing: $server (./scripts/build.sh builds it)" >&2
  exit 1
fi
work="$(mktemp -d)"
trap 'kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT
ASAN_OPTIONS=detect_leaks=0 "$server" serve --data "$work/data" --port 0 --port-file "$work/port" >"$work/log" 2>&1 &
pid=$!
for _ in $(seq 1 200); do
  [ -s "$work/port" ] && break
  sleep 0.05
done
export OMK_DEVSERVER_PORT="$(cat "$work/port")"
export OMK_EXCHANGE="$work/topic.txt"

wine "$test_exe" --gtest_filter='ForumWithServerTest.PostAndUpload' </dev/null
topic="$(tr -d '\r\n' <"$work/topic.txt")"
reply="$("$server" reply --data "$work/data" --topic "$topic" --text "Restart the adapter." --author helper)"
"$server" best-answer --data "$work/data" --topic "$topic" --post "$reply"
test -s "$work/data/uploads/t$topic/"*.png
wine "$test_exe" --gtest_filter='ForumWithServerTest.CheckSeesReplyAndBestAnswer' </dev/null
