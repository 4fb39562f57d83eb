#!/usr/bin/env bash
# The product as a user has it, driven from outside the programs: installed
# silently, started from its Start-menu shortcut against the stand-in server,
# a repair made through the pages with the real mouse and keyboard (controls
# are found by their accessible names, as a screen reader finds them), the
# program closed, the product uninstalled; afterwards the prefix holds what it
# held before, but for the user's data folder. A picture of each page goes to
# SHOTS_DIR. The server is started by devserver/with_devserver.sh, which calls
# this script back with --steps.
#   installed_product.sh SERVER_BINARY SETUP_EXE UI_PROBE_EXE SHOTS_DIR
# Runs in the test run's prefix and display (scripts/wine-env.sh).
set -euo pipefail
if [ "${1:-}" != --steps ]; then
  exec "$(dirname "$0")/../devserver/with_devserver.sh" "$1" "$0" --steps "$@"
fi
setup="$3"
ui_probe="$4"
shots="$5"
source "$(dirname "$0")/../installer/tests/prefix_state.sh"
mkdir -p "$shots"

step_name=""
steps=0
step() {
  step_name="$*"
  steps=$((steps + 1))
  echo "== $step_name"
}
fail() {
  echo "installed-product: FAILED in \"$step_name\": $*" >&2
  echo "what the main window offers:" >&2
  elements "Orvel Mendkit" >&2 || true
  exit 1
}
trap 'fail "a command failed (line $LINENO)"' ERR

# The visible accessible elements of the windows titled TITLE: name, role,
# state, x, y (see tests/UiProbe.cpp).
elements() {
  wine "$ui_probe" "$1" </dev/null 2>/dev/null | tr -d '\r' |
    while IFS=$'\t' read -r name role state x y; do
      (((0x$state & 0x8000) == 0)) && printf '%s\t%s\t%s\t%s\t%s\n' "$name" "$role" "$state" "$x" "$y"
    done || true
}
# An element of that window whose name holds the text.
shows() { elements "$1" | cut -f1 | grep -qF -- "$2"; }
# Clicks the element named exactly NAME in the window TITLE with the mouse.
click() {
  local title="$1" name="$2" place
  place="$(elements "$title" | awk -F'\t' -v n="$name" '$1 == n && $4 >= 0 { print $4, $5; exit }')"
  [ -n "$place" ] || fail "no \"$name\" to click in \"$title\""
  # shellcheck disable=SC2086
  xdotool mousemove --sync $place click 1
}
shoot() { import -window root "$shots/$1.png" || fail "no picture of $1"; }
main_processes() { prefix_processes 'OrvelMendkit\.exe'; }
main_ended() { [ -z "$(main_processes)" ]; }

# The user's data folder of an earlier test goes aside: this user is new.
aside=""
if [ -e "$data_folder" ]; then
  aside="$(mktemp -d)"
  mv "$data_folder" "$aside/"
fi
finish() {
  # A program left running by a failed step ends with the test.
  local pid
  for pid in $(main_processes); do kill "$pid" 2>/dev/null || true; done
  rm -rf "$data_folder"
  if [ -n "$aside" ]; then mv "$aside/Orvel Mendkit" "$data_folder" && rmdir "$aside"; fi
}
trap finish EXIT
remove_leftovers
before="$(snapshot)"

step "a silent install"
install "$setup"
[ -f "$program_folder/OrvelMendkit.exe" ] || fail "nothing was installed"
# The product talks to the stand-in server, as an organisation's own hosts.
base="http://127.0.0.1:$OMK_DEVSERVER_PORT"
printf '%s\r\n' "[Addresses]" "WebSite=$base/web" "HelpForum=$base/forum" "AdHost=$base/adhost" \
  "AssistInterface=$base/assist/" "AssistSite=$base/ask/" >"$program_folder/Servers.ini"

step "started from the Start-menu shortcut"
wine start /unix "$start_menu/Orvel Mendkit.lnk" </dev/null
wait_for shows "Orvel Mendkit" "Seek Answers" || fail "the main window did not come"
one_main_program() { [ "$(main_processes | wc -l)" -eq 1 ]; }
wait_for one_main_program || fail "not exactly one main program runs: $(main_processes | tr '\n' ' ')"
main_pid="$(main_processes)"
tr '\0' ' ' <"/proc/$main_pid/cmdline" | grep -qF 'Program Files (x86)\Orvel Mendkit\OrvelMendkit.exe' ||
  fail "the program that runs is not the installed one"
[ "$(reg_value "$product_key" 'Data Path')" = "$appdata_win\\Orvel Mendkit\\" ] || fail "Data Path"
[ -d "$data_folder" ] || fail "no data folder"
# The stand-in server offers a newer version a second after the start.
if wait_for shows "Confirm" "A new version is available"; then
  shoot 1-update-offer
  click "Confirm" "No"
fi
wait_for eval '! shows Confirm "A new version"' || fail "the update offer did not close"
shoot 2-home

step "a repair through the pages"
click "Orvel Mendkit" "Cannot Open Task Manager"
wait_for shows "Orvel Mendkit" "Fix Now" || fail "the problem page did not come"
shoot 3-problem
click "Orvel Mendkit" "Fix Now"
wait_for shows "Confirm" "Are you sure you want to process the repair?" || fail "no confirmation asked"
click "Confirm" "Yes"
# The restart offer is a system message box: No has the mnemonic N.
wait_for eval 'xdotool search --onlyvisible --name "^Confirm$" >/dev/null' || fail "no restart offered"
shoot 4-restart-offer
xdotool windowfocus --sync "$(xdotool search --onlyvisible --name '^Confirm$' | tail -n1)" key n
wait_for shows "Orvel Mendkit" "Have your problems been solved?" || fail "the question page did not come"
shoot 5-solved-question
click "Orvel Mendkit" "Yes"
wait_for shows "Orvel Mendkit" "Congratulations! Your problem has been solved successfully." ||
  fail "the completion page did not come"
shoot 6-completed

step "closed with its close button"
click "Orvel Mendkit" "Close"
wait_for main_ended || fail "the program still runs"
[ -f "$data_folder/Config.ini" ] || fail "the settings were not saved"

step "started from the desktop shortcut, and updated while it runs"
wine start /unix "$desktop_link" </dev/null
wait_for shows "Orvel Mendkit" "Seek Answers" || fail "the main window did not come"
rm "$data_folder/Config.ini"
install "$setup"
main_ended || fail "the installer did not close the running program"
[ -f "$data_folder/Config.ini" ] || fail "the program closed by the installer did not save its settings"
[ "$(reg_value "$uninstall_key" DisplayVersion)" != "" ] || fail "the update did not register itself"

step "a silent uninstall leaves nothing but the data folder"
uninstall
[ ! -e "$program_folder" ] || fail "the program folder is still there: $(ls "$program_folder")"
diff <(echo "$before") <(echo "$(snapshot)") >&2 || fail "the prefix is not as before the install (see above)"
[ -f "$data_folder/Config.ini" ] || fail "the user's data folder was not kept"

echo "installed-product: $steps steps passed, pictures in $shots"
