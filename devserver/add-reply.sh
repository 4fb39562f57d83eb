#!/usr/bin/env bash
# Adds a reply to a question on the local stand-in forum and lets the
# reply-check service find it at once, as it would at its next check.
#
#   devserver/add-reply.sh [TOPIC] [TEXT]
#
# TOPIC: the topic id (the number in the topic's address), default the
# question posted last. Run it while ./run is running (the program has
# written its data folder by then). The service announces the reply through
# the notifier; coming back to Orvel Mendkit lights "My question", whose list
# shows the new reply count.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
DATA="${OMK_DEVSERVER_DATA:-$ROOT/build/devserver-data}"
BIN="$ROOT/build/native/devserver/omk_devserver"
SERVICE_EXE="$ROOT/build/OrvelMendkit/OrvelMendkitChcker.exe"
topic="${1:-latest}"
text="${2:-Have you tried restarting the computer with the network cable unplugged?}"

if [ ! -x "$BIN" ] || [ ! -f "$SERVICE_EXE" ]; then
  echo "Build first: ./run" >&2
  exit 1
fi
post="$("$BIN" reply --data "$DATA" --topic "$topic" --text "$text" --author helper)"
echo "Reply $post added to topic $topic."

source "$ROOT/scripts/wine-env.sh"
# The service as the installer registers it; it stops after announcing
# replies, so each reply starts it again.
if ! wine reg query 'HKLM\System\CurrentControlSet\Services\OrvelMendkitTip' >/dev/null 2>&1; then
  wine "$SERVICE_EXE" /INSTALL /SILENT </dev/null >/dev/null 2>&1
fi
wine net stop OrvelMendkitTip </dev/null >/dev/null 2>&1 || true
if wine net start OrvelMendkitTip </dev/null >/dev/null 2>&1; then
  echo "The reply-check service is checking now."
else
  echo "The reply-check service did not start; see build/wine-session.log" >&2
  exit 1
fi
