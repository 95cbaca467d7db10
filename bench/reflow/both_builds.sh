#!/bin/sh
# Whether both builds send the same units for the corpus's copies: talvo-cli --units --reflow
# of the Linux build beside the Windows build's under Wine. Ends with 1 when one differs.
# Usage: both_builds.sh CORPUS_DIR LINUX_CLI WINDOWS_CLI WINE_LOADER
set -u
corpus=$1 linux=$2 windows=$3 loader=$4
here=$(cd "$(dirname "$0")" && pwd)
same=0 differ=0
out=$(mktemp -d)
for copy in "$corpus"/*.term "$corpus"/*.pdf; do
  [ -f "$copy" ] || continue
  "$linux" --units --reflow <"$copy" >"$out/linux" 2>/dev/null
  # The Windows program's console writes CR LF line ends.
  TALVO_WINE_LANG=C.UTF-8 "$here/../../tests/win/wine-run.sh" "$loader" "$windows" --units --reflow \
    <"$copy" 2>/dev/null | tr -d '\r' >"$out/windows"
  if cmp -s "$out/linux" "$out/windows" && [ -s "$out/linux" ]; then
    same=$((same + 1))
  else
    differ=$((differ + 1))
    echo "both builds: the units of $(basename "$copy") differ" >&2
  fi
done
rm -rf "$out"
echo "both builds: the same units for $same of $((same + differ)) copies"
[ $differ = 0 ] && [ $same -gt 0 ]
