# Sourced by the installer's scripted tests: what they look at in the test
# run's Wine prefix (WINEPREFIX, as scripts/wine-env.sh sets it), from
# outside the programs. The sourcing script defines fail().

# Shortcuts stay inside the prefix: no menu entries on the Linux desktop.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:+$WINEDLLOVERRIDES;}winemenubuilder.exe=d"
drive_c="$WINEPREFIX/drive_c"
program_folder="$drive_c/Program Files (x86)/Orvel Mendkit"
start_menu="$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Orvel Mendkit"
desktop_link="$drive_c/users/Public/Desktop/Orvel Mendkit.lnk"
product_key='HKLM\Software\Wow6432Node\Orvelsoft\OrvelMendkit'
uninstall_key='HKLM\Software\Wow6432Node\Microsoft\Windows\CurrentVersion\Uninstall\OrvelMendkit'
service_key='HKLM\System\CurrentControlSet\Services\OrvelMendkitTip'
appdata_win="$(wine cmd /c echo %APPDATA% </dev/null 2>/dev/null | tr -d '\r')"
data_folder="$(winepath -u "$appdata_win" 2>/dev/null)/Orvel Mendkit"

# A registry value's data, empty when the key or value is missing.
reg_value() {
  wine reg query "$1" /v "$2" </dev/null 2>/dev/null | tr -d '\r' |
    sed -n "s/^ *$2 *REG_[A-Z_]* *//p" || true
}
reg_key_exists() { wine reg query "$1" </dev/null >/dev/null 2>&1; }

# Windows processes of this prefix whose command line holds the pattern (a
# Windows process's command line starts with its drive; the Linux tools of
# the tests, which may name the same programs, are left out).
prefix_processes() {
  local pid
  for pid in $(pgrep -f -- "$1" || true); do
    tr '\0' '\n' <"/proc/$pid/cmdline" 2>/dev/null | head -n1 | grep -q '^[A-Za-z]:\\' || continue
    if tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX"; then echo "$pid"; fi
  done
}
service_process_running() {
  prefix_processes 'OrvelMendkitChcker.exe' | while read -r pid; do
    tr '\0' ' ' <"/proc/$pid/cmdline" | grep -qF 'Program Files (x86)\Orvel Mendkit\' && echo "$pid"
  done | grep -q .
}
service_process_ended() { ! service_process_running; }

# Waits up to 30 s for the command to succeed.
wait_for() {
  local i
  for i in $(seq 1 150); do
    if "$@"; then return 0; fi
    sleep 0.2
  done
  return 1
}

# What an install may change, listed: files of the program folders, shared
# shortcut folders and tasks; the services; our registry records.
snapshot() {
  (cd "$drive_c" && find "Program Files" "Program Files (x86)" ProgramData users/Public/Desktop \
    windows/system32/Tasks windows/Tasks 2>/dev/null | sort)
  for key in 'HKLM\System\CurrentControlSet\Services' 'HKLM\Software\Wow6432Node\Orvelsoft' \
             'HKLM\Software\Orvelsoft' 'HKLM\Software\Wow6432Node\Microsoft\Windows\CurrentVersion\Uninstall'; do
    echo "[$key]"
    wine reg query "$key" /s </dev/null 2>/dev/null | tr -d '\r' || true
  done
}

# Installs silently with the given installer.
install() {
  local code=0
  wine "$(winepath -w "$1")" /S </dev/null || code=$?
  [ "$code" -eq 0 ] || fail "the installer $1 ended with $code"
}

uninstall_done() {
  ! reg_key_exists "$uninstall_key" && [ ! -e "$program_folder" ] && [ -z "$(prefix_processes 'Un_[A-Z]\.exe')" ]
}
# Uninstalls silently and waits: the uninstaller runs on from a copy of
# itself, so that it can delete itself.
uninstall() {
  local uninstaller="$program_folder/Uninstall.exe"
  [ -f "$uninstaller" ] || fail "no uninstaller in the program folder"
  wine "$(winepath -w "$uninstaller")" /S </dev/null || fail "the uninstaller did not start"
  wait_for uninstall_done || fail "the uninstaller did not finish within 30 s"
}

# An install left by ./run --installed or by an earlier, failed run goes
# first, and with it the main program's record that other tests leave.
remove_leftovers() {
  if [ -e "$program_folder" ]; then
    echo "== an install left in the prefix is removed first"
    if [ -f "$program_folder/Uninstall.exe" ]; then uninstall; fi
    rm -rf "$program_folder"
  fi
  if reg_key_exists "$service_key"; then
    wine net stop OrvelMendkitTip </dev/null >/dev/null 2>&1 || true
    wine sc delete OrvelMendkitTip </dev/null >/dev/null 2>&1 || true
  fi
  wine sc delete oasnotify </dev/null >/dev/null 2>&1 || true
  wine reg delete 'HKLM\Software\Wow6432Node\Orvelsoft' /f </dev/null >/dev/null 2>&1 || true
}
