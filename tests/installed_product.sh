#!/usr/bin/env bash
# The product as a user has it, driven from outside the programs: installed
# silently, started from its Start-menu shortcut against the stand-in server,
# a repair made through the pages with the real mouse and keyboard (controls
# are found by their accessible names, as a screen reader finds them), the
# program closed, updated while it runs; a question with a screenshot asked
# on the stand-in forum, a helper's reply found by the installed reply-check
# service, which starts the notifier, and "My question" lit at the next
# start; the repair undone from the system menu; the product uninstalled.
# Afterwards the prefix holds what it held before, but for the user's data
# folder. A picture of each page goes to SHOTS_DIR. The server is started by
# devserver/with_devserver.sh, which calls this script back with --steps.
#
# What Wine cannot show here: there is no UAC (every process is an
# administrator, so no elevation prompt and no run levels of the post-reboot
# task), and no browser engine, so Aidmate's pages never load; the question
# is asked through the main program's own question form, which it opens when
# Aidmate.exe is not beside it.
#   installed_product.sh SERVER_BINARY SETUP_EXE UI_PROBE_EXE SHOTS_DIR
# Runs in the test run's prefix and display (scripts/wine-env.sh).
set -euo pipefail
if [ "${1:-}" != --steps ]; then
  exec "$(dirname "$0")/../devserver/with_devserver.sh" "$1" "$0" --steps "$@"
fi
server="$2"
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
  import -window root "$shots/failed.png" 2>/dev/null && echo "the screen then: $shots/failed.png" >&2
  exit 1
}
trap 'fail "a command failed (line $LINENO)"' ERR

# The visible accessible elements of the windows titled TITLE: name, role,
# state, x, y (see tests/UiProbe.cpp). The fields are split at a separator
# that is no blank, so that an element without a name keeps its empty field.
elements() {
  wine "$ui_probe" "$1" </dev/null 2>/dev/null | tr -d '\r' | tr '\t' '\037' |
    while IFS=$'\037' read -r name role state x y; do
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
notifier_running() { [ -n "$(prefix_processes 'Tipflare\.exe')" ]; }
notifier_ended() { ! notifier_running; }
# Gives the keyboard to the visible window whose title is exactly TITLE.
focus() {
  local window
  window="$(xdotool search --onlyvisible --name "^$1\$" | tail -n1)"
  [ -n "$window" ] || fail "no window \"$1\" to type into"
  xdotool windowfocus --sync "$window"
}
# Waits for the home page of a main program just started; the stand-in
# server offers a newer version a second after each start, which the user
# declines (its picture goes to SHOTS_DIR as PICTURE when given).
home_page_after_start() {
  wait_for shows "Orvel Mendkit" "Seek Answers" || fail "the main window did not come"
  if wait_for shows "Confirm" "A new version is available"; then
    if [ -n "${1:-}" ]; then shoot "$1"; fi
    click "Confirm" "No"
  fi
  wait_for eval '! shows Confirm "A new version"' || fail "the update offer did not close"
}
# The number of pixels of "My question" in the colour that tells of waiting
# answers, as the screen shows it now; nothing when the button is not there.
tip_orange_pixels() {
  local x="" y=""
  read -r x y < <(elements "Orvel Mendkit" | awk -F'\t' '$1 == "My question" && $4 >= 0 { print $4, $5; exit }') || true
  [ -n "$y" ] || return 0
  import -window root -crop "90x24+$((x - 45))+$((y - 12))" +repage "$shots/my-question.png" || return 0
  convert "$shots/my-question.png" -fuzz 12% -fill black +opaque 'rgb(254,108,0)' -fill white -opaque 'rgb(254,108,0)' \
    -colorspace gray -format '%[fx:round(mean*w*h)]' info:
}
tip_lit() {
  local pixels
  pixels="$(tip_orange_pixels)"
  [ -n "$pixels" ] && [ "$pixels" -gt 20 ]
}
# Types TEXT into the text box under the label LABEL of the main window,
# clicked with the mouse as a sighted user finds it (the boxes have no
# accessible names of their own).
fill_in() {
  local place
  place="$(elements "Orvel Mendkit" | awk -F'\t' -v label="$1" '
    $1 == label && $2 == 41 { lx = $4; ly = $5; next }
    lx != "" && $2 == 42 && $5 > ly && ($4 - lx) ^ 2 < 3600 && (best == "" || $5 < by) { best = $4 " " $5; by = $5 }
    END { print best }')"
  [ -n "$place" ] || fail "no text box under \"$1\""
  # shellcheck disable=SC2086
  xdotool mousemove --sync $place click 1 type --delay 10 "$2"
}

# The user's data folder of an earlier test goes aside: this user is new.
aside=""
if [ -e "$data_folder" ]; then
  aside="$(mktemp -d)"
  mv "$data_folder" "$aside/"
fi
# The user cannot open Task Manager: a policy value that the repair removes
# and its undo puts back. Whatever was there before comes back at the end.
policy_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Policies\System'
policy_before="$(reg_value "$policy_key" DisableTaskMgr)"
aidmate_aside=""
finish() {
  # A program left running by a failed step ends with the test.
  local pid
  for pid in $(main_processes) $(prefix_processes 'Tipflare\.exe'); do kill "$pid" 2>/dev/null || true; done
  if [ -n "$aidmate_aside" ]; then
    if [ -d "$program_folder" ]; then mv "$aidmate_aside" "$program_folder/Aidmate.exe" || true; fi
    rm -rf "$(dirname "$aidmate_aside")"
  fi
  if [ -n "$policy_before" ]; then
    wine reg add "$policy_key" /v DisableTaskMgr /t REG_DWORD /d "$((policy_before))" /f </dev/null >/dev/null 2>&1 || true
  else
    wine reg delete "$policy_key" /v DisableTaskMgr /f </dev/null >/dev/null 2>&1 || true
  fi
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
wine reg add "$policy_key" /v DisableTaskMgr /t REG_DWORD /d 1 /f </dev/null >/dev/null 2>&1 ||
  fail "the Task Manager policy could not be set"
wine start /unix "$start_menu/Orvel Mendkit.lnk" </dev/null
wait_for shows "Orvel Mendkit" "Seek Answers" || fail "the main window did not come"
one_main_program() { [ "$(main_processes | wc -l)" -eq 1 ]; }
wait_for one_main_program || fail "not exactly one main program runs: $(main_processes | tr '\n' ' ')"
main_pid="$(main_processes)"
tr '\0' ' ' <"/proc/$main_pid/cmdline" | grep -qF 'Program Files (x86)\Orvel Mendkit\OrvelMendkit.exe' ||
  fail "the program that runs is not the installed one"
[ "$(reg_value "$product_key" 'Data Path')" = "$appdata_win\\Orvel Mendkit\\" ] || fail "Data Path"
[ -d "$data_folder" ] || fail "no data folder"
home_page_after_start 1-update-offer
shoot 2-home
tip_pixels="$(tip_orange_pixels)"
[ -n "$tip_pixels" ] || fail "no \"My question\" on the main window"
[ "$tip_pixels" -eq 0 ] || fail "My question is lit before any question was asked"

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
[ -z "$(reg_value "$policy_key" DisableTaskMgr)" ] || fail "the repair left the Task Manager policy in place"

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

step "a question with a screenshot, asked from the question form"
# Without Aidmate.exe beside it, "Seek Answers" opens the main program's own
# question form (Aidmate's pages need a browser engine that Wine lacks here).
aidmate_aside="$(mktemp -d)/Aidmate.exe"
mv "$program_folder/Aidmate.exe" "$aidmate_aside"
wine start /unix "$start_menu/Orvel Mendkit.lnk" </dev/null
home_page_after_start
click "Orvel Mendkit" "Seek Answers"
wait_for shows "Orvel Mendkit" "Submit Question" || fail "the question form did not come"
click "Orvel Mendkit" "Screenshot"
wait_for eval 'xdotool search --onlyvisible --name "^Screen capture" >/dev/null' || fail "the capture window did not come"
xdotool mousemove --sync 100 100 mousedown 1 mousemove --sync 200 160 mousemove --sync 300 220 mouseup 1
wait_for eval 'shows "Orvel Mendkit" " H:"' || fail "the form shows no screenshot after the capture"
shot_size="$(elements "Orvel Mendkit" | cut -f1 | sed -n 's/.*W:\([0-9]*\)X H:\([0-9]*\)$/\1x\2/p' | head -n1)"
case "$shot_size" in 20[01]x12[01]) ;; *) fail "the screenshot is \"$shot_size\", not the 200 x 120 dragged" ;; esac
title="Wi-Fi drops every hour"
description="The connection drops every hour, whatever I do."
for field in "Description of problem|$description" "User Name:|asker" "Email:|asker@example.org" \
             "Title of problem:|$title"; do
  fill_in "${field%%|*}" "${field#*|}"
done
shoot 7-question
click "Orvel Mendkit" "Submit Question"
# A user without a forum password gets one made up, and is told it with the topic's address.
wait_for shows "Notice" "OK" || fail "no notice of the post came"
shoot 8-posted
topic_address="$(elements "Notice" | cut -f1 | grep -x "$base/forum/index.php?/topic/[0-9]*-" | head -n1)"
topic="$(echo "$topic_address" | sed -n 's/.*topic\/\([0-9]*\)-$/\1/p')"
[ -n "$topic" ] || fail "the notice names no topic address"
click "Notice" "OK"
wait_for shows "Orvel Mendkit" "$topic_address" || fail "the submitted page does not show the topic"
# What the forum got, as its topic page shows it.
topic_page="$(curl -fsS "$topic_address")" || fail "the forum has no page for topic $topic"
grep -qF "<h1>$title</h1>" <<<"$topic_page" || fail "the forum's topic $topic has not the question's title"
grep -qF "$description" <<<"$topic_page" || fail "the forum's topic $topic has not the question's description"
picture="$(grep -o '<img alt="screenshot" src="[^"]*"' <<<"$topic_page" | cut -d'"' -f4)"
[ -n "$picture" ] || fail "the forum's topic $topic has no screenshot"
curl -fsS -o "$shots/uploaded.png" "$picture" || fail "the forum does not serve the screenshot $picture"
[ "$(identify -format '%wx%h' "$shots/uploaded.png")" = "$shot_size" ] ||
  fail "the forum's screenshot is not the one captured"
# The picture's name is the digest of the file the program sent.
[ "$(md5sum <"$shots/uploaded.png" | cut -c1-32).png" = "${picture##*/}" ] ||
  fail "the forum's screenshot differs from the file the program sent"
click "Orvel Mendkit" "Close"
wait_for main_ended || fail "the program still runs"
tr -d '\0\r' <"$data_folder/Tip.ini" | grep -qx "ID=$topic" || fail "My questions were not saved with topic $topic"
mv "$aidmate_aside" "$program_folder/Aidmate.exe"
rmdir "$(dirname "$aidmate_aside")"
aidmate_aside=""

step "a reply on the forum, found by the installed reply-check service"
# The service asks once a minute; started again with its interval argument,
# every second.
wine net stop OrvelMendkitTip </dev/null >/dev/null 2>&1 || true
wait_for service_process_ended || fail "the reply-check service did not stop"
wine sc start OrvelMendkitTip /interval=1000 </dev/null >/dev/null 2>&1 || fail "the reply-check service did not start"
wait_for service_process_running || fail "the reply-check service does not run"
"$server" reply --data "$OMK_DEVSERVER_DATA" --topic "$topic" --text "Update the adapter's driver." --author helper \
  >/dev/null || fail "the stand-in forum took no reply"
wait_for notifier_running || fail "the notifier was not started"
wait_for service_process_ended || fail "the reply-check service did not stop after finding the reply"
[ "$(tr -d '\r' <"$data_folder/TmpNewTips.txt")" = "$topic=1" ] ||
  fail "the service wrote \"$(cat "$data_folder/TmpNewTips.txt")\", not one new reply to topic $topic"
notice="New replies to your question: $title"
wait_for shows "$notice" "My questions" || fail "the notifier shows no notice of the reply"
# It slides up from below the screen: at rest once it is in the same place
# before and after a picture of the screen, drawn once that place is no
# longer dark in the picture (which is kept).
notice_place() { elements "$notice" | awk -F'\t' -v t="$title" '$1 == t && $4 >= 0 { print $4, $5; exit }'; }
notice_drawn() {
  local before x y
  before="$(notice_place)"
  import -window root "$shots/9-notifier.png" || return 1
  [ -n "$before" ] && [ "$(notice_place)" = "$before" ] || return 1
  read -r x y <<<"$before"
  [ $((y + 10)) -le "$(identify -format '%h' "$shots/9-notifier.png")" ] || return 1
  [ "$(convert "$shots/9-notifier.png" -crop "200x20+$((x - 100))+$((y - 10))" +repage -colorspace gray \
    -format '%[fx:round(100*mean)]' info: 2>/dev/null)" -gt 50 ]
}
wait_for notice_drawn || fail "the notice is not drawn on the screen"
click "$notice" "Close"
wait_for notifier_ended || fail "the notifier stays after its close button"

step "My question lights up at the next start"
wine start /unix "$start_menu/Orvel Mendkit.lnk" </dev/null
home_page_after_start
wait_for tip_lit || fail "My question is not lit"
shoot 10-my-question-lit
click "Orvel Mendkit" "My question"
wait_for eval 'elements "My Question" | cut -f1 | grep -q "^$title, .*, 1 Replies$"' ||
  fail "My questions do not list the question with its reply"
shoot 11-my-questions
focus "My Question"
xdotool key Escape
wait_for eval '! shows "My Question" "$title"' || fail "My questions did not close with Esc"

step "the repair undone from the system menu"
focus "Orvel Mendkit"
# Alt+Space opens the menu, a window of the program without a title;
# "Undo a repair..." is the item above the last.
menu_open() {
  local window
  for window in $(xdotool search --onlyvisible --classname '^orvelmendkit\.exe$'); do
    [ -z "$(xdotool getwindowname "$window")" ] && return 0
  done
  return 1
}
xdotool key alt+space
wait_for menu_open || fail "Alt+Space opened no menu"
shoot 12-menu
xdotool key Up Up Return
wait_for shows "Undo a repair" "Choose a repair to undo." || fail "the undo window did not come"
shoot 13-undo
focus "Undo a repair"
xdotool key Return
wait_for shows "Undo a repair" "Undo the changes of" || fail "the undo was not confirmed first"
click "Undo a repair" "Yes"
wait_for shows "Undo a repair" "1 changes were put back." || fail "the undo did not report its change"
click "Undo a repair" "OK"
[ "$(reg_value "$policy_key" DisableTaskMgr)" = 0x1 ] || fail "the Task Manager policy is not back as it was"
focus "Undo a repair"
xdotool key Escape
wait_for eval '! shows "Undo a repair" "Choose a repair"' || fail "the undo window did not close with Esc"
click "Orvel Mendkit" "Close"
wait_for main_ended || fail "the program still runs"

step "a silent uninstall leaves nothing but the data folder"
uninstall
[ ! -e "$program_folder" ] || fail "the program folder is still there: $(ls "$program_folder")"
diff <(echo "$before") <(echo "$(snapshot)") >&2 || fail "the prefix is not as before the install (see above)"
[ -f "$data_folder/Config.ini" ] || fail "the user's data folder was not kept"

echo "installed-product: $steps steps passed, pictures in $shots"
