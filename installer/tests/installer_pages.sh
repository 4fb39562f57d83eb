#!/usr/bin/env bash
# The installer and the uninstaller as a user meets them, page by page, in
# English and in German (the language of the user's Windows chooses), driven
# by the keyboard under the test run's display; a picture of every page goes
# to SHOTS_DIR. On the way the German user leaves out the desktop shortcut and
# keeps the data folder, the English one removes it.
#   installer_pages.sh SETUP_EXE WINDOW_TEXTS_EXE SHOTS_DIR
# Runs in the test run's prefix and display (scripts/wine-env.sh).
set -euo pipefail
setup="$1"
window_texts="$2"
shots="$3"

source "$(dirname "$0")/prefix_state.sh"
mkdir -p "$shots"

step_name=""
pages=0
fail() {
  echo "installer-pages: FAILED in \"$step_name\": $*" >&2
  echo "what the windows show:" >&2
  texts >&2 || true
  exit 1
}
trap 'fail "a command failed (line $LINENO)"' ERR

# The product's windows and their controls (see WindowTexts.cpp).
texts() { wine "$window_texts" "Orvel Mendkit" </dev/null 2>/dev/null | tr -d '\r'; }

last_texts=""
# True once the windows show something other than before, the same twice in
# a row: a new page, drawn.
page_changed() {
  local now again
  now="$(texts)"
  [ -n "$now" ] && [ "$now" != "$last_texts" ] || return 1
  sleep 0.3
  again="$(texts)"
  [ "$now" = "$again" ] || return 1
  last_texts="$now"
}
# The "Next", "Install" or "Close" button (control id 1) can be pressed.
can_go_on() { texts | grep -qP '^  1\tButton\t1\t'; }
shows() { texts | grep -qF -- "$1"; }

# The X window of the product's newest window.
newest_window() { xdotool search --onlyvisible --name "Orvel Mendkit" 2>/dev/null | tail -n1; }
press() {
  xdotool windowfocus --sync "$(newest_window)" 2>/dev/null || true
  xdotool key --delay 100 "$@"
}
shoot() {
  pages=$((pages + 1))
  import -window "$(newest_window)" "$shots/$1.png" || fail "no picture of $1"
  echo "  page $1"
}
# Goes to the next page with KEYS and takes its picture as NAME.
next_page() {
  local name="$1"
  shift
  press "$@"
  wait_for page_changed || fail "the page after $name... did not come"
  shoot "$name"
}

# One user: installs with the keyboard in LOCALE, then uninstalls, answering
# the data-folder question (in the language's own words) with Yes or No.
walk() {
  local tag="$1" locale="$2" desktop="$3" question="$4" answer="$5"
  export LANG="$locale" LC_ALL="$locale"

  step_name="$tag: the installer's pages"
  wine "$(winepath -w "$setup")" </dev/null >/dev/null 2>&1 &
  local setup_pid=$!
  last_texts=""
  wait_for page_changed || fail "the installer shows no window"
  shoot "$tag-1-welcome"
  next_page "$tag-2-components" Return
  if [ "$desktop" = without ]; then
    # The desktop shortcut is the second entry of the list, which has the focus.
    next_page "$tag-2-components-no-desktop" Down space
  fi
  next_page "$tag-3-folder" Return
  press Return
  wait_for can_go_on || fail "the installation did not finish"
  wait_for page_changed || true
  shoot "$tag-4-installed"
  next_page "$tag-5-finish" Return
  press Return
  wait "$setup_pid" || fail "the installer ended with an error"
  [ -f "$program_folder/OrvelMendkit.exe" ] || fail "nothing was installed"
  if [ "$desktop" = without ]; then
    [ ! -e "$desktop_link" ] || fail "the desktop shortcut was made though the user left it out"
  else
    [ -f "$desktop_link" ] || fail "no desktop shortcut"
  fi

  step_name="$tag: the uninstaller's pages"
  mkdir -p "$data_folder"
  printf '[TipList]\r\nTipCount=0\r\n' >"$data_folder/Tip.ini"
  wine "$(winepath -w "$program_folder/Uninstall.exe")" </dev/null >/dev/null 2>&1 ||
    fail "the uninstaller did not start"
  last_texts=""
  wait_for page_changed || fail "the uninstaller shows no window"
  shoot "$tag-6-uninstall"
  press Return
  wait_for shows "$question" || fail "the uninstaller did not ask about the data folder"
  pages=$((pages + 1))
  import -window root "$shots/$tag-7-data-question.png"
  echo "  page $tag-7-data-question"
  # Yes is the first button and has the focus; Tab reaches No.
  if [ "$answer" = yes ]; then press Return; else press Tab Return; fi
  wait_for can_go_on || fail "the uninstallation did not finish"
  wait_for page_changed || true
  shoot "$tag-8-uninstalled"
  press Return
  wait_for eval '[ -z "$(texts)" ]' || fail "the uninstaller did not close"
  [ ! -e "$program_folder" ] || fail "the program folder is still there"
  if [ "$answer" = yes ]; then
    [ ! -e "$data_folder" ] || fail "the data folder is still there though the user had it removed"
  else
    [ -f "$data_folder/Tip.ini" ] || fail "the data folder is gone though the user kept it"
  fi
}

data_existed=0
[ -e "$data_folder" ] && data_existed=1
remove_leftovers

walk en en_US.UTF-8 with \
  "Do you also want to remove your data: your questions, settings and screenshots?" yes
walk de de_DE.UTF-8 without \
  "Möchten Sie auch Ihre Daten entfernen: Ihre Fragen, Einstellungen und Bildschirmfotos?" no

[ $data_existed -eq 1 ] || rm -rf "$data_folder"
echo "installer-pages: $pages pages shown in 2 languages, pictures in $shots"
