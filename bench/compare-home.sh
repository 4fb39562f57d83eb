#!/usr/bin/env bash
# Compares the home page of the staged main program with that of another
# staged program folder, pixel for pixel, as each paints it at its start:
#   ./bench/compare-home.sh <other staged folder> [picture folder]
# Each program starts in the benchmark's way (a copy of its folder, portable,
# English, no update check or news) on the virtual display; the screen is
# taken once two pictures a second apart agree. Prints ImageMagick's count of
# differing pixels ("AE"): 0 when the two home pages are identical. The
# pictures (and the difference) stay in the picture folder, by default
# build/compare-home.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
other="$(cd "$1" && pwd)"
out="${2:-$ROOT/build/compare-home}"
cd "$ROOT"
source "$ROOT/scripts/wine-env.sh"
omk_start_display
omk_prepare_prefix >/dev/null
trap 'omk_stop_prefix; omk_stop_display' EXIT
mkdir -p "$out"

# Starts the program of a folder and keeps the screen once it is still.
shoot() {
  local folder="$1" picture="$2"
  local run="$WINEPREFIX/drive_c/users/$(id -un)/Temp/omk-compare-home"
  rm -rf "$run" && mkdir -p "$run" && cp -a "$folder"/. "$run"/
  printf '[General]\r\nLang=English\r\nCheckUpdate=0\r\nGetnews=0\r\n' >"$run/Config.ini"
  local previous="$out/previous.png" empty="$out/empty.png"
  import -window root "$empty"
  rm -f "$previous"
  (cd "$run" && wine OrvelMendkit.exe >/dev/null 2>&1 &)
  for _ in $(seq 30); do
    sleep 1
    import -window root "$picture"
    # Still, and something shown.
    if [ -f "$previous" ] && [ "$(compare -metric AE "$previous" "$picture" null: 2>&1 || true)" = 0 ] &&
       [ "$(compare -metric AE "$empty" "$picture" null: 2>&1 || true)" != 0 ]; then
      break
    fi
    cp "$picture" "$previous"
  done
  wine taskkill /f /im OrvelMendkit.exe >/dev/null 2>&1 || true
  rm -f "$previous" "$empty"
}

shoot "$ROOT/build/OrvelMendkit" "$out/this.png"
shoot "$other" "$out/other.png"
echo "differing pixels: $(compare -metric AE "$out/other.png" "$out/this.png" "$out/difference.png" 2>&1 || true)"
