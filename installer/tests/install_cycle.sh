#!/usr/bin/env bash
# Installs and uninstalls the product under Wine the way users do, silently,
# and looks from outside at what each step leaves: the program folder, the
# registry record, the entry in "Add or remove programs", the reply-check
# service and its process, the shortcuts. After every uninstall the prefix
# holds exactly what it held before the first install, but for the user's
# data folder, which a silent uninstall keeps.
#   install_cycle.sh SETUP_EXE OLDER_SETUP_EXE STAGE_DIR VERSION_TEXT OLDER_VERSION_TEXT
# Runs in the test run's prefix (WINEPREFIX, as scripts/wine-env.sh sets it).
set -euo pipefail
setup="$1"
older_setup="$2"
stage="$3"
version="$4"
older_version="$5"

source "$(dirname "$0")/prefix_state.sh"

step_name=""
steps=0
step() {
  step_name="$*"
  steps=$((steps + 1))
  echo "== $step_name"
}
fail() {
  echo "install-cycle: FAILED in \"$step_name\": $*" >&2
  exit 1
}
trap 'fail "a command failed (line $LINENO)"' ERR

expect_installed() {
  local want_version="$1" f
  for f in "$stage"/*.exe; do
    cmp -s "$f" "$program_folder/$(basename "$f")" || fail "$(basename "$f") is not the staged program"
  done
  diff -r "$stage/Languages" "$program_folder/Languages" >/dev/null || fail "Languages differ from the staged ones"
  diff -r "$stage/issues" "$program_folder/issues" >/dev/null || fail "issues differ from the staged ones"
  for f in Servers.ini assist.ini; do
    [ ! -e "$program_folder/$f" ] || fail "$f of the staged folder was installed"
  done
  [ -f "$program_folder/Uninstall.exe" ] || fail "no uninstaller"

  [ "$(reg_value "$product_key" 'Data Path')" = "$appdata_win\\Orvel Mendkit\\" ] ||
    fail "Data Path is \"$(reg_value "$product_key" 'Data Path')\""
  [ "$(reg_value "$product_key" 'Install Path')" = 'C:\Program Files (x86)\Orvel Mendkit' ] || fail "Install Path"

  [ "$(reg_value "$uninstall_key" DisplayName)" = "Orvel Mendkit" ] || fail "Add/Remove: DisplayName"
  [ "$(reg_value "$uninstall_key" DisplayVersion)" = "$want_version" ] ||
    fail "Add/Remove: DisplayVersion is \"$(reg_value "$uninstall_key" DisplayVersion)\", not $want_version"
  [ "$(reg_value "$uninstall_key" Publisher)" = "Orvelsoft" ] || fail "Add/Remove: Publisher"
  [ "$(reg_value "$uninstall_key" DisplayIcon)" = 'C:\Program Files (x86)\Orvel Mendkit\OrvelMendkit.exe,0' ] ||
    fail "Add/Remove: DisplayIcon"
  [ "$(reg_value "$uninstall_key" UninstallString)" = '"C:\Program Files (x86)\Orvel Mendkit\Uninstall.exe"' ] ||
    fail "Add/Remove: UninstallString"
  local size
  size="$(reg_value "$uninstall_key" EstimatedSize)"
  [ $((size)) -gt 1000 ] || fail "Add/Remove: EstimatedSize is \"$size\" KB"

  [ "$(reg_value "$service_key" ImagePath)" = '"C:\Program Files (x86)\Orvel Mendkit\OrvelMendkitChcker.exe"' ] ||
    fail "the service runs \"$(reg_value "$service_key" ImagePath)\""
  [ "$(reg_value "$service_key" Start)" = 0x2 ] || fail "the service does not start automatically"
  wait_for service_process_running || fail "the reply-check service is not running"

  [ -f "$start_menu/Orvel Mendkit.lnk" ] || fail "no Start-menu shortcut"
  [ -f "$desktop_link" ] || fail "no desktop shortcut"
}

expect_removed() {
  [ ! -e "$program_folder" ] || fail "the program folder is still there: $(ls "$program_folder")"
  [ ! -e "$start_menu" ] || fail "the Start-menu folder is still there"
  [ ! -e "$desktop_link" ] || fail "the desktop shortcut is still there"
  ! reg_key_exists "$product_key" || fail "the registry record is still there"
  ! reg_key_exists "$uninstall_key" || fail "the Add/Remove entry is still there"
  ! reg_key_exists "$service_key" || fail "the service is still registered"
  wait_for service_process_ended || fail "the service's process still runs"
}

expect_unchanged_since_start() {
  diff <(echo "$before") <(echo "$(snapshot)") >&2 || fail "the prefix is not as before the install (see above)"
}

notify_key='HKLM\System\CurrentControlSet\Services\oasnotify'
add_notify_service() {
  wine sc create oasnotify binPath= "\"$1\"" </dev/null >/dev/null 2>&1 || fail "cannot create oasnotify for $1"
}

# Data of the user that no update or silent uninstall may touch.
seed_data_folder() {
  mkdir -p "$data_folder"
  printf '[TipList]\r\nTipCount=0\r\n' >"$data_folder/Tip.ini"
}
expect_data_folder_kept() {
  grep -q TipCount "$data_folder/Tip.ini" 2>/dev/null || fail "the user's data folder was not kept"
}

[ -n "$appdata_win" ] && [ -n "$data_folder" ] || { step "the prefix"; fail "cannot tell the user's AppData folder"; }
remove_leftovers
data_existed=0
[ -e "$data_folder" ] && data_existed=1
before="$(snapshot)"

step "a first silent install"
install "$setup"
expect_installed "$version"

step "the same version installed a second time"
seed_data_folder
install "$setup"
expect_installed "$version"
expect_data_folder_kept

step "a silent uninstall removes everything but the user's data folder"
# The notification service the main program sets up for a signed-in user.
add_notify_service 'C:\Program Files (x86)\Orvel Mendkit\Dockwatch.exe'
uninstall
! reg_key_exists "$notify_key" || fail "the notification service the product made is still there"
expect_removed
expect_data_folder_kept
expect_unchanged_since_start

step "an update over an older build"
install "$older_setup"
expect_installed "$older_version"
install "$setup"
expect_installed "$version"
expect_data_folder_kept
add_notify_service 'C:\Elsewhere\Dockwatch.exe'
uninstall
expect_removed
reg_key_exists "$notify_key" || fail "a notification service of another program's was removed"
wine sc delete oasnotify </dev/null >/dev/null 2>&1
expect_unchanged_since_start

step "uninstalling after the programs were deleted by hand"
install "$setup"
find "$program_folder" -mindepth 1 -maxdepth 1 ! -name Uninstall.exe -exec rm -rf {} +
uninstall
expect_removed
expect_unchanged_since_start

step "installing again after the program folder was deleted by hand"
install "$setup"
rm -rf "$program_folder"
install "$setup"
expect_installed "$version"
uninstall
expect_removed
expect_unchanged_since_start

[ $data_existed -eq 1 ] || rm -rf "$data_folder"
echo "install-cycle: $steps steps passed"
