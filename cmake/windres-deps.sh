#!/usr/bin/env bash
# Runs windres, then writes a dependency file naming every file the resource
# script embeds (pictures, icons, manifests), so that ninja compiles the
# resources again when one of those files changes.
# Usage: windres-deps.sh DEPFILE WINDRES ARGS... SOURCE OBJECT
set -euo pipefail
depfile=$1
shift
"$@"
args=("$@")
n=${#args[@]}
src=${args[n - 2]}
obj=${args[n - 1]}
dirs=("$(dirname "$src")" "$PWD")
for ((i = 0; i < n; i++)); do
  case ${args[i]} in
    -I) dirs+=("${args[i + 1]:-}") ;;
    -I?*) dirs+=("${args[i]#-I}") ;;
    --include-dir=*) dirs+=("${args[i]#--include-dir=}") ;;
  esac
done
escape() { printf '%s' "$1" | sed 's/[ #$]/\\&/g'; }
{
  printf '%s: %s' "$(escape "$obj")" "$(escape "$src")"
  # Quoted names that are files, as windres would find them; comments and the
  # version block's texts (such as the program's own file name) are no input.
  sed -e 's|^[[:space:]]*//.*||' -e '/^[[:space:]]*\(VALUE\|BLOCK\)[[:space:]]/d' "$src" | { grep -o '"[^"]*"' || true; } | tr -d '"' | sort -u | while IFS= read -r name; do
    [ -n "$name" ] || continue
    if [ "${name#/}" != "$name" ]; then
      if [ -f "$name" ]; then printf ' \\\n  %s' "$(escape "$name")"; fi
      continue
    fi
    for d in "${dirs[@]}"; do
      if [ -f "$d/$name" ]; then
        printf ' \\\n  %s' "$(escape "$d/$name")"
        break
      fi
    done
  done
  printf '\n'
} >"$depfile.tmp"
mv "$depfile.tmp" "$depfile"
