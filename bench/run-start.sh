#!/usr/bin/env bash
# Builds and runs the start benchmark of the main program under the
# project's Wine prefix: ./bench/run-start.sh [rounds] [another OrvelMendkit.exe ...]
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
cd "$ROOT"

OMK_SKIP_NATIVE=1 "$ROOT/scripts/build.sh" >/dev/null
source "$ROOT/scripts/wine-env.sh"
omk_start_display
omk_prepare_prefix
trap 'omk_stop_prefix; omk_stop_display' EXIT
wine build/win/bench/start/start_bench.exe "$(omk_winpath build/OrvelMendkit/OrvelMendkit.exe)" "${1:-9}" "${@:2}"
