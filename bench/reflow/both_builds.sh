#!/bin/sh
# Whether both builds send the same units for the corpus's copies: talvo-cli --units --reflow
# of the Linux build beside the Windows build's under Wine. Ends with 1 when one differs, or
# when a run of either build fails (and fails again when tried once more): a run that did not
# end well is told apart from a difference.
# Usage: both_builds.sh CORPUS_DIR LINUX_CLI WINDOWS_CLI WINE_LOADER
set -u
corpus=$1 linux=$2 windows=$3 loader=$4
here=$(cd "$(dirname "$0")" && pwd)
: "${TALVO_WINEPREFIX:=$(cd "$here/../.." && pwd)/build/wineprefix}"
# One wineserver for the whole loop: one that ends between two runs (its idle time-out) makes
# the next run start it again, and a run may then fail to start or be cut short.
WINEPREFIX=$TALVO_WINEPREFIX wineserver -p 2>/dev/null
same=0 differ=0 failed=0
out=$(mktemp -d)
# One copy through the Windows build: its units with Unix line ends (its console writes
# CR LF); fails when the program did not end with 0.
windows_units() {
  TALVO_WINE_LANG=C.UTF-8 "$here/../../tests/win/wine-run.sh" "$loader" "$windows" --units --reflow \
    <"$1" >"$out/windows.raw" 2>"$out/windows.err" || return 1
  tr -d '\r' <"$out/windows.raw" >"$out/windows"
}
for copy in "$corpus"/*.term "$corpus"/*.pdf; do
  [ -f "$copy" ] || continue
  name=$(basename "$copy")
  if ! "$linux" --units --reflow <"$copy" >"$out/linux" 2>/dev/null || [ ! -s "$out/linux" ]; then
    failed=$((failed + 1))
    echo "both builds: the Linux run on $name failed" >&2
    continue
  fi
  if ! windows_units "$copy" && ! windows_units "$copy"; then
    failed=$((failed + 1))
    echo "both builds: the Windows run on $name failed twice: $(head -c 300 "$out/windows.err")" >&2
    continue
  fi
  if cmp -s "$out/linux" "$out/windows"; then
    same=$((same + 1))
  else
    differ=$((differ + 1))
    echo "both builds: the units of $name differ" >&2
    diff "$out/linux" "$out/windows" | head -6 >&2
  fi
done
rm -rf "$out"
echo "both builds: the same units for $same of $((same + differ)) copies; $failed runs failed"
[ $differ = 0 ] && [ $failed = 0 ] && [ $same -gt 0 ]
