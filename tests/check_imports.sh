#!/usr/bin/env bash
# Each program must run alone on Windows: 32-bit PE files that import only
# DLLs that come with Windows (no C++ runtime, libgcc or pthread DLLs).
# The libraries of platform/win/delay/DelayedImports.txt (second argument)
# are loaded when first used: a program that imports one at its start calls a
# function missing from that list.
# Ends with "N programs checked" for the test runner.
set -euo pipefail
dir="$1"
delayed_list="${2:-}"
delayed=""
if [ -n "$delayed_list" ]; then
  delayed=$(sed 's/#.*//' "$delayed_list" | awk 'NF {print tolower($1)}')
  [ -n "$delayed" ] || { echo "no library read from $delayed_list"; exit 1; }
fi
allowed='^(kernel32|user32|gdi32|advapi32|shell32|ole32|oleaut32|comctl32|comdlg32|shlwapi|wininet|version|crypt32|msvcrt|gdiplus|uxtheme|dwmapi|winmm|ws2_32|psapi|setupapi|cfgmgr32|netapi32|wtsapi32|userenv|mpr|msimg32|iphlpapi|imm32|oleacc|secur32|rpcrt4|urlmon|ntdll|taskschd|mstask|srclient|winspool\.drv|powrprof|shcore|wbemuuid|dnsapi)\.dll$'
status=0
checked=0
for exe in OrvelMendkit.exe OrvelMendkitChcker.exe Aidmate.exe; do
  path="$dir/$exe"
  if [ ! -f "$path" ]; then echo "missing: $path"; status=1; continue; fi
  if ! file "$path" | grep -q 'PE32 executable.*Intel 80386'; then
    echo "$exe is not a 32-bit PE program: $(file -b "$path")"; status=1
  fi
  # Read first: a failing objdump must not pass as a program without imports.
  dlls=$(i686-w64-mingw32-objdump -p "$path" | sed -n 's/^\s*DLL Name: //p')
  if [ -z "$dlls" ]; then echo "$exe: no imported DLL could be read"; status=1; continue; fi
  while read -r dll; do
    lower=$(echo "$dll" | tr 'A-Z' 'a-z')
    if ! [[ "$lower" =~ $allowed ]]; then echo "$exe imports $dll"; status=1; fi
    if grep -qxF "$lower" <<<"$delayed"; then
      echo "$exe loads $dll at its start: add the functions it calls there to $delayed_list"; status=1
      i686-w64-mingw32-objdump -p "$path" | sed -n "/DLL Name: $dll/,/^\s*\$/p" | sed -n 's/^\s*[0-9a-f]*\s*[0-9]* //p'
    fi
  done <<<"$dlls"
  checked=$((checked + 1))
done
echo "$checked programs checked"
exit $status
