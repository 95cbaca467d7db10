#!/usr/bin/env bash
# Checks that includes run only downward: the portable core includes no backend, and inside
# each backend a folder includes only from itself and the folders ranked below it.
# Prints each include that runs the wrong way; exits 1 if there is one.
set -euo pipefail
src=${1:-$(cd "$(dirname "$0")/.." && pwd)/src}
declare -A rank=(
  [linux/system]=0 [linux/script]=1 [linux/net]=1 [linux/secrets]=1 [linux/x11]=1 [linux/wayland]=1
  [linux/qt]=2 [linux/app]=3 [linux/talvo_keys]=0
  [win32/system]=0 [win32/net]=1 [win32/com]=2 [win32/ui]=2 [win32/app]=3)
bad=0
say() { echo "check-rooms: $*"; bad=1; }

for file in $(cd "$src" && find app hotkeys text translate ui platform -maxdepth 1 -type f \
                \( -name '*.h' -o -name '*.cpp' \)); do
  if grep -Hn '#include "platform/\(linux\|win32\)/' "$src/$file"; then
    say "$file: the portable core includes a backend"
  fi
done

for platform in linux win32; do
  for dir in "$src/platform/$platform"/*/; do
    room="$platform/$(basename "$dir")"
    [ -n "${rank[$room]+set}" ] || { say "$room: a folder with no rank"; continue; }
    [ -f "$dir/CMakeLists.txt" ] || say "$room: no CMakeLists.txt of its own"
  done
  for file in $(cd "$src" && find "platform/$platform" -mindepth 2 -type f \
                  \( -name '*.h' -o -name '*.cpp' \)); do
    room=$(echo "$file" | cut -d/ -f2-3)
    while read -r target; do
      other=$(echo "$target" | cut -d/ -f2-3)
      [ "$other" = "$room" ] && continue
      if [ -z "${rank[$other]+set}" ] || [ "${rank[$other]}" -ge "${rank[$room]}" ]; then
        say "$file includes $target: $other is not below $room"
      fi
    done < <(sed -n "s|^#include \"\(platform/$platform/[^\"]*\)\".*|\1|p" "$src/$file")
  done
  # Nothing is left loose beside the folders.
  for file in "$src/platform/$platform"/*.{h,cpp}; do
    [ -e "$file" ] && say "${file#"$src/"}: outside every folder"
  done
done
exit $bad
