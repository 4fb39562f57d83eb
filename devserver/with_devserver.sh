#!/usr/bin/env bash
# Runs a command against the real stand-in server: starts it on a free port
# with a data folder of its own, and hands the port and the folder to the
# command in OMK_DEVSERVER_PORT and OMK_DEVSERVER_DATA; the server ends with
# the command.
#   with_devserver.sh SERVER_BINARY COMMAND [ARGS...]
# A Windows test program as COMMAND runs under Wine.
set -euo pipefail
server="$1"
shift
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
export OMK_DEVSERVER_DATA="$work/data"
case "$1" in
  *.exe) wine "$@" </dev/null ;;
  *) "$@" </dev/null ;;
esac
