#!/usr/bin/env bash
# Runs the assistance requests against the real local server: makes an
# account from the shell's own bytes, lets the Windows test sign in and up,
# queues a message for the account and lets the test see it. The server is
# started by devserver/with_devserver.sh, which calls this script back.
#   with_devserver.sh SERVER_BINARY TEST_EXE
set -euo pipefail
if [ "${1:-}" != --steps ]; then
  exec "$(dirname "$0")/../../devserver/with_devserver.sh" "$1" "$0" --steps "$@"
fi
server="$2"
test_exe="$3"
data="$OMK_DEVSERVER_DATA"

"$server" assist-user --data "$data" --user "Jörg Tester" --email "joerg@example.org" --password "a b&cé"
wine "$test_exe" --gtest_filter='AssistWithServerTest.AccountsAndTokens' </dev/null
"$server" assist-message --data "$data" --user "Jörg Tester" --topic-id 12 --title "Sound is gone"
wine "$test_exe" --gtest_filter='AssistWithServerTest.WaitingMessageAsksForAReload' </dev/null
