#!/usr/bin/env bash
# Fails on an include that points up the folder graph, naming the file and
# line. The graph, from the bottom (CONVENTIONS.md explains it):
#   platform  <-  controls  <-  repair, forum, online  <-  assist  <-  shell  <-  installer
# A folder's own tests/ follow the folder's rule; tests/ and bench/ at the top
# may include anything. Usage: check-layers.sh [SOURCE_ROOT]
set -uo pipefail
root="${1:-$(cd "$(dirname "$0")/.." && pwd)}"
cd "$root" || exit 2

# What each folder may include besides itself.
allowed_for() {
  case "$1" in
    platform)  echo "" ;;
    controls)  echo "platform" ;;
    repair)    echo "platform" ;;
    forum)     echo "platform controls" ;;
    online)    echo "platform controls" ;;
    assist)    echo "platform controls forum" ;;
    shell)     echo "platform controls repair forum online assist" ;;
    installer) echo "platform controls repair forum online assist shell" ;;
    devserver) echo "platform" ;;
    *)         echo "*" ;;
  esac
}

layers="platform controls repair forum online assist shell installer devserver"
status=0
checked=0
while IFS= read -r -d '' file; do
  top="${file%%/*}"
  allowed="$(allowed_for "$top")"
  [ "$allowed" = "*" ] && continue
  checked=$((checked + 1))
  while IFS=: read -r line inc; do
    target="${inc%%/*}"
    [ "$target" = "$inc" ] && continue            # a file beside this one
    [ "$target" = "$top" ] && continue
    case " $layers " in *" $target "*) ;; *) continue ;; esac
    case " $allowed " in *" $target "*) continue ;; esac
    echo "$file:$line: includes \"$inc\": $top/ may include only: ${allowed:-nothing of ours}" >&2
    status=1
  done < <(grep -n '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" |
           sed -E 's/^([0-9]+):[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]*)".*/\1:\2/')
done < <(git ls-files -z --cached --others --exclude-standard -- '*.cpp' '*.h' '*.hpp' '*.inl' '*.rc' '*.rc.in' 2>/dev/null)

if [ "$checked" -eq 0 ]; then
  echo "check-layers: no source files found under $root" >&2
  exit 1
fi
[ $status -eq 0 ] && echo "check-layers: $checked files, every include points down"
exit $status
