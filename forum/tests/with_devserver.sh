#!/usr/bin/env bash
# Runs the forum requests against the real local server: lets the Windows test
# post and upload, plays the helper who replies and marks a best answer, then
# lets the test ask for the topic's state. The server is started by
# devserver/with_devserver.sh, which calls this script back with --steps.
#   with_devserver.sh SERVER_BINARY TEST_EXE
set -euo pipefail
if [ "${1:-}" != --steps ]; then
  exec "$(dirname "$0")/../../devserver/with_devserver.sh" "$1" "$0" --steps "$@"
fi
server="$2"
test_exe="$3"
data="$OMK_DEVSERVER_DATA"
export OMK_EXCHANGE="$data/topic.txt"

wine "$test_exe" --gtest_filter='ForumWithServerTest.PostAndUpload' </dev/null
topic="$(tr -d '\r\n' <"$OMK_EXCHANGE")"
reply="$("$server" reply --data "$data" --topic "$topic" --text "Restart the adapter." --author helper)"
"$server" best-answer --data "$data" --topic "$topic" --post "$reply"
test -s "$data/uploads/t$topic/"*.png
wine "$test_exe" --gtest_filter='ForumWithServerTest.CheckSeesReplyAndBestAnswer' </dev/null
