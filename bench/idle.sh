#!/usr/bin/env bash
# Idle CPU and wake-ups over a window of seconds and resident memory after start: the Linux
# program beside a bare Qt widget program with a 10 ms timer and one with no timer at all
# (and goldendict where it is installed), started together on the same display; and, for
# memory, beside the bare program showing a line of Chinese in a text box. Wake-ups are the
# times any thread of the process was switched in, per second.
#   bench/idle.sh [build dir] [seconds]    (needs DISPLAY)
set -euo pipefail
build=${1:-build/linux}
seconds=${2:-60}
ticks=$(getconf CLK_TCK)
home=$(mktemp -d)
dict=""
trap 'kill $talvo $bare $texted $quiet $dict 2>/dev/null || true; rm -rf "$home"' EXIT
XDG_DATA_HOME=$home "$build/bin/talvo" >/dev/null 2>&1 &
talvo=$!
"$build/bench/talvo_bench_bare_qt" >/dev/null 2>&1 &
bare=$!
"$build/bench/talvo_bench_bare_qt" --text >/dev/null 2>&1 &
texted=$!
"$build/bench/talvo_bench_bare_qt" --quiet >/dev/null 2>&1 &
quiet=$!
if command -v goldendict >/dev/null; then
  HOME=$home goldendict >/dev/null 2>&1 &
  dict=$!
fi
sleep 3
cpu() { awk '{print $14 + $15}' "/proc/$1/stat"; }
rss() { awk '/VmRSS/ {print $2}' "/proc/$1/status"; }
# Context switches of each thread ("tid count" lines): each is a wake-up.
switches() {
  for task in /proc/"$1"/task/*; do
    awk -v tid="${task##*/}" '/ctxt_switches/ {n += $2} END {print tid, n + 0}' "$task/status" 2>/dev/null
  done
}
# The wake-ups between two of those listings: a thread that began meanwhile counts whole, one
# that ended counts what it had before.
wakes_between() { awk 'NR == FNR {before[$1] = $2; next} {n += $2 - ($1 in before ? before[$1] : 0)} END {print n + 0}' "$1" "$2"; }
t0=$(cpu $talvo) b0=$(cpu $bare) q0=$(cpu $quiet)
switches $talvo >"$home/t0"; switches $bare >"$home/b0"; switches $quiet >"$home/q0"
[ -n "$dict" ] && d0=$(cpu $dict) && switches $dict >"$home/d0"
sleep "$seconds"
t1=$(cpu $talvo) b1=$(cpu $bare) q1=$(cpu $quiet)
switches $talvo >"$home/t1"; switches $bare >"$home/b1"; switches $quiet >"$home/q1"
awk -v s="$seconds" -v hz="$ticks" -v t=$((t1 - t0)) -v q=$((q1 - q0)) -v b=$((b1 - b0)) \
    -v tw="$(wakes_between "$home/t0" "$home/t1")" -v qw="$(wakes_between "$home/q0" "$home/q1")" \
    -v bw="$(wakes_between "$home/b0" "$home/b1")" 'BEGIN {
  printf "idle over %d s: talvo %.2f %% of a core, %.1f wake-ups/s; bare Qt without a timer %.2f %%, %.1f/s; bare Qt with a 10 ms timer %.2f %%, %.1f/s\n", s, 100 * t / hz / s, tw / s, 100 * q / hz / s, qw / s, 100 * b / hz / s, bw / s
}'
if [ -n "$dict" ] && [ -d "/proc/$dict" ]; then
  d1=$(cpu $dict)
  switches $dict >"$home/d1"
  awk -v s="$seconds" -v hz="$ticks" -v d=$((d1 - d0)) -v dw="$(wakes_between "$home/d0" "$home/d1")" \
      -v r="$(rss $dict)" 'BEGIN {
    printf "goldendict beside it: %.2f %% of a core, %.1f wake-ups/s, %.1f MB resident\n", 100 * d / hz / s, dw / s, r / 1024
  }'
else
  echo "goldendict is not installed: no dictionary program beside it"
fi
tr=$(rss $talvo) br=$(rss $bare) xr=$(rss $texted)
awk -v t=$((t1 - t0)) -v b=$((b1 - b0)) -v s="$seconds" -v hz="$ticks" -v tr="$tr" -v br="$br" -v xr="$xr" 'BEGIN {
  tc = 100 * t / hz / s; bc = 100 * b / hz / s
  printf "idle CPU over %d s: talvo %.2f %%, bare Qt %.2f %% (ratio %.2f)\n", s, tc, bc, (bc > 0 ? tc / bc : 0)
  printf "resident memory: talvo %.1f MB, bare Qt %.1f MB (ratio %.2f)\n", tr / 1024, br / 1024, tr / br
  printf "resident memory beside bare Qt showing Chinese text: %.1f MB (ratio %.2f)\n", xr / 1024, tr / xr
}'
