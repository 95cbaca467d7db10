#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, AddressSanitizer + UBSan) and runs each for a
# while, starting from the seed answers. The test command runs it briefly:
#   fuzz/run.sh [seconds per target]     (default 20; a longer run: fuzz/run.sh 3600)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-20}
cd "$root"
cmake --preset fuzz >build-fuzz.log 2>&1 || { cat build-fuzz.log; exit 1; }
cmake --build --preset fuzz -j "$(nproc)" >>build-fuzz.log 2>&1 || { tail -40 build-fuzz.log; exit 1; }
rm -f build-fuzz.log
status=0
for target in google_parser iciba_parser token iciba_signed line_doors reflow; do
  seeds="$root/fuzz/seeds/${target%_parser}"
  corpus="$root/build/fuzz/corpus/$target"
  mkdir -p "$corpus"
  echo "== fuzz: $target for $seconds s"
  if ! "$root/build/fuzz/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=10 \
      -rss_limit_mb=2048 -max_len=65536 -print_final_stats=1 \
      -artifact_prefix="$root/build/fuzz/$target-" "$corpus" "$seeds" 2>"build/fuzz/$target.log"; then
    tail -40 "build/fuzz/$target.log"
    status=1
  else
    grep -E 'stat::number_of_executed_units|Done' "build/fuzz/$target.log" | tail -2
  fi
done
exit $status
