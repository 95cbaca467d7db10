#!/usr/bin/env bash
# Idle CPU over a window of seconds and resident memory after start: the Linux program beside
# a bare Qt widget program with a 10 ms timer, started together on the same display; and, for
# memory, beside the same bare program showing a line of Chinese in a text box.
#   bench/idle.sh [build dir] [seconds]    (needs DISPLAY)
set -euo pipefail
build=${1:-build/linux}
seconds=${2:-60}
ticks=$(getconf CLK_TCK)
home=$(mktemp -d)
trap 'kill $talvo $bare $texted 2>/dev/null || true; rm -rf "$home"' EXIT
XDG_DATA_HOME=$home "$build/bin/talvo" >/dev/null 2>&1 &
talvo=$!
"$build/bench/talvo_bench_bare_qt" >/dev/null 2>&1 &
bare=$!
"$build/bench/talvo_bench_bare_qt" --text >/dev/null 2>&1 &
texted=$!
sleep 3
cpu() { awk '{print $14 + $15}' "/proc/$1/stat"; }
rss() { awk '/VmRSS/ {print $2}' "/proc/$1/status"; }
t0=$(cpu $talvo) b0=$(cpu $bare)
sleep "$seconds"
t1=$(cpu $talvo) b1=$(cpu $bare)
tr=$(rss $talvo) br=$(rss $bare) xr=$(rss $texted)
awk -v t=$((t1 - t0)) -v b=$((b1 - b0)) -v s="$seconds" -v hz="$ticks" -v tr="$tr" -v br="$br" -v xr="$xr" 'BEGIN {
  tc = 100 * t / hz / s; bc = 100 * b / hz / s
  printf "idle CPU over %d s: talvo %.2f %%, bare Qt %.2f %% (ratio %.2f)\n", s, tc, bc, (bc > 0 ? tc / bc : 0)
  printf "resident memory: talvo %.1f MB, bare Qt %.1f MB (ratio %.2f)\n", tr / 1024, br / 1024, tr / br
  printf "resident memory beside bare Qt showing Chinese text: %.1f MB (ratio %.2f)\n", xr / 1024, tr / xr
}'
