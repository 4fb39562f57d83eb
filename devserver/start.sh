#!/usr/bin/env bash
# Starts the local stand-in for the maker's sites on a free port of 127.0.0.1
# and writes "Servers.ini" into the staged program folder so that the programs
# use it. Prints the base address. Data (SQLite, uploads) stays in
# build/devserver-data between runs.
#
#   devserver/start.sh [STAGE_DIR]   start (STAGE_DIR: default build/OrvelMendkit)
#   devserver/start.sh --stop        stop the server this script started
#
# Then, for example:
#   build/native/devserver/omk_devserver reply --data build/devserver-data --topic 1 --text "Try this"
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
DATA="${OMK_DEVSERVER_DATA:-$ROOT/build/devserver-data}"
PIDFILE="$ROOT/build/devserver.pid"
BIN="$ROOT/build/native/devserver/omk_devserver"

if [ "${1:-}" = "--stop" ]; then
  if [ -f "$PIDFILE" ]; then
    kill "$(cat "$PIDFILE")" 2>/dev/null || true
    rm -f "$PIDFILE"
  fi
  exit 0
fi
STAGE="${1:-$ROOT/build/OrvelMendkit}"

if [ ! -x "$BIN" ]; then
  if [ ! -f "$ROOT/build/native/build.ninja" ]; then
    CC=clang CXX=clang++ cmake -S "$ROOT" -B "$ROOT/build/native" -G Ninja -DCMAKE_BUILD_TYPE=Debug >/dev/null
  fi
  cmake --build "$ROOT/build/native" --target omk_devserver -j2 >/dev/null
fi

# A server left over from an earlier start is replaced.
if [ -f "$PIDFILE" ]; then kill "$(cat "$PIDFILE")" 2>/dev/null || true; rm -f "$PIDFILE"; fi

mkdir -p "$DATA" "$STAGE"
portfile="$DATA/port"
rm -f "$portfile"
# The sanitizers of the native build must not stop a long-running server on a leak report.
ASAN_OPTIONS=detect_leaks=0 nohup "$BIN" serve --data "$DATA" --port 0 --port-file "$portfile" \
  >"$DATA/server.log" 2>&1 &
echo $! >"$PIDFILE"
for _ in $(seq 1 100); do
  [ -s "$portfile" ] && break
  sleep 0.1
done
if [ ! -s "$portfile" ]; then
  echo "The local server did not start; see $DATA/server.log" >&2
  exit 1
fi
port="$(cat "$portfile")"
base="http://127.0.0.1:$port"

printf '%s\r\n' \
  "[Addresses]" \
  "WebSite=$base/web" \
  "HelpForum=$base/forum" \
  "AdHost=$base/adhost" \
  "AssistInterface=$base/assist/" \
  "AssistSite=$base/ask/" \
  "[Forum]" \
  "AccessKey=e7b3d08c4f1a96e2d5c07b8f3a61e9d4" \
  "FallbackPassword=Tnpw508" >"$STAGE/Servers.ini"
echo "$base"
