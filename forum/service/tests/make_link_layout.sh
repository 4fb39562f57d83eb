#!/bin/sh
# Lays out the folders of the data-folder link tests: Wine shows a Unix
# symbolic link to a folder as a junction (a reparse point) to its programs,
# and Wine cannot make one itself, so the layout is made here before each run.
#   data          an ordinary data folder
#   linked-data   -> elsewhere: a data folder replaced by a junction
set -e
root="$1"
rm -rf "$root"
mkdir -p "$root/elsewhere" "$root/data"
ln -s "$root/elsewhere" "$root/linked-data"
