#!/usr/bin/env bash
# Asking and being answered against the real stand-in server: the test
# program asks a question, this script plays the helper who replies, and the
# test program lets the reply-check service find it and starts the main
# window again. The server is started by devserver/with_devserver.sh, which
# calls this script back with --steps.
#   ask_and_answered.sh SERVER_BINARY TEST_EXE
set -euo pipefail
if [ "${1:-}" != --steps ]; then
  exec "$(dirname "$0")/../../../devserver/with_devserver.sh" "$1" "$0" --steps "$@"
fi
server="$2"
test_exe="$3"
data="$OMK_DEVSERVER_DATA"
export OMK_EXCHANGE="$data/topic.txt"

wine "$test_exe" --gtest_filter='AskAndAnswered.AQuestionWithAScreenshotIsAsked' </dev/null
topic="$(tr -d '\r\n' <"$OMK_EXCHANGE")"
"$server" reply --data "$data" --topic "$topic" --text "Update the adapter's driver." --author helper >/dev/null
wine "$test_exe" --gtest_filter='AskAndAnswered.TheServiceFindsTheReplyAndMyQuestionLightsUp' </dev/null
