# Sourced by ./test and ./run: the project's own Wine prefix and display.
# Everything lives under build/, never in the home folder.

OMK_ROOT="${OMK_ROOT:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}"
export WINEPREFIX="${OMK_WINEPREFIX:-$OMK_ROOT/build/wineprefix}"
# Wine's own messages off, but the programs' debug output on: a program of
# ours that ends through std::terminate says so there (see cmake/run-gtest.sh).
export WINEDEBUG="${WINEDEBUG:--all},warn+debugstr"
# The output of the prefix's session: the service manager, the services and
# the programs they start print here, crash reports included.
OMK_WINE_SESSION_LOG="$OMK_ROOT/build/wine-session.log"
export WINEARCH=win64

# Starts a virtual X display when none is set.
omk_start_display() {
  if [ -n "${DISPLAY:-}" ]; then return 0; fi
  local fdfile
  fdfile=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fdfile" >/dev/null 2>&1 &
  OMK_XVFB_PID=$!
  for _ in $(seq 1 100); do
    [ -s "$fdfile" ] && break
    sleep 0.1
  done
  export DISPLAY=":$(head -n1 "$fdfile")"
  rm -f "$fdfile"
}

omk_stop_display() {
  if [ -n "${OMK_XVFB_PID:-}" ]; then kill "$OMK_XVFB_PID" 2>/dev/null || true; fi
}

# Creates the prefix once (about 15 s) and then reuses it.
omk_prepare_prefix() {
  local marker="$WINEPREFIX/.omk-ready"
  if [ ! -f "$marker" ]; then
    echo "Creating the Wine prefix in $WINEPREFIX"
    rm -rf "$WINEPREFIX"
    mkdir -p "$(dirname "$WINEPREFIX")"
    # No Mono or Gecko installers: nothing here needs them.
    WINEDLLOVERRIDES="mscoree,mshtml=" wineboot -i >/dev/null 2>&1
    # Without a window manager, destroying a visible window otherwise waits 2 s.
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1
    # A crashing test ends at once instead of waiting in the debugger until
    # the time-out.
    wine reg delete 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' /v Debugger /f >/dev/null 2>&1
    # ... and the debugger that does start prints its report without the
    # crash dialog, which on a display would wait for a click.
    wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
    wineserver -w
    touch "$marker"
  fi
  omk_prefix_fonts
  # One fresh session for the run: one wineserver, and the prefix's session
  # started once, so that background processes of the first test do not hold
  # ctest's pipes. The session's processes write to the log, which the test
  # runner reads for crash reports; a session still running from before would
  # write elsewhere, so it ends first.
  wineserver -k 2>/dev/null || true
  wineserver -w
  mkdir -p "$(dirname "$OMK_WINE_SESSION_LOG")"
  echo "== Wine session started $(date '+%F %T')" >"$OMK_WINE_SESSION_LOG"
  wineserver -p </dev/null >>"$OMK_WINE_SESSION_LOG" 2>&1
  wine cmd /c exit </dev/null >>"$OMK_WINE_SESSION_LOG" 2>&1 || true
}

# Fonts for every language the program speaks. The language files name
# Tahoma, Microsoft YaHei and Meiryo UI, none of which Wine brings here. They
# become names of Debian's fonts: Tahoma of Liberation Sans (Wine's own
# Tahoma draws its text narrower than it measures it, so centred and
# right-aligned texts would not sit where the program puts them), the
# Chinese and Japanese faces of Noto Sans CJK (fonts-noto-cjk). Tahoma's text
# in Chinese or Japanese (the languages' own names in the language menu)
# comes, as on Windows, from the faces linked to it: Liberation Sans links to
# the CJK faces. A prefix made before this list, or with an older one, gets
# it on its next run: the marker carries the list's version.
OMK_FONTS_VERSION=1
omk_prefix_fonts() {
  local marker="$WINEPREFIX/.omk-fonts-$OMK_FONTS_VERSION"
  [ -f "$marker" ] && return 0
  local reg status
  reg=$(mktemp --suffix=.reg)
  cat >"$reg" <<'EOF'
REGEDIT4

[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]
"Tahoma"="Liberation Sans"
"Microsoft YaHei"="Noto Sans CJK SC"
"Microsoft YaHei UI"="Noto Sans CJK SC"
"SimSun"="Noto Sans CJK SC"
"NSimSun"="Noto Sans CJK SC"
"SimHei"="Noto Sans CJK SC"
"Meiryo"="Noto Sans CJK JP"
"Meiryo UI"="Noto Sans CJK JP"
"MS UI Gothic"="Noto Sans CJK JP"
"MS Gothic"="Noto Sans CJK JP"
"MS PGothic"="Noto Sans CJK JP"
"Yu Gothic UI"="Noto Sans CJK JP"

[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink]
; "NotoSansCJK-Regular.ttc,Noto Sans CJK JP" as a multi-string (8-bit here:
; regedit widens the characters of a REGEDIT4 file)
"Liberation Sans"=hex(7):4e,6f,74,6f,53,61,6e,73,43,4a,4b,2d,52,65,67,75,6c,61,72,2e,74,74,63,2c,\
  4e,6f,74,6f,20,53,61,6e,73,20,43,4a,4b,20,4a,50,00,00
EOF
  wine regedit /s "$(omk_winpath "$reg")" >/dev/null 2>&1
  status=$?
  rm -f "$reg"
  [ $status -eq 0 ] && touch "$marker"
}

omk_stop_prefix() {
  wineserver -k 2>/dev/null || true
}

# Converts a Linux path to the path Wine programs see (drive Z:).
omk_winpath() {
  printf 'Z:%s' "$(realpath "$1" | sed 's#/#\\#g')"
}
