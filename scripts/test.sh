#!/usr/bin/env bash
# Sets up what is missing, builds every preset and runs every test tier:
#   unit tests (no display), Linux integration under Xvfb, Windows tests under Wine,
#   and the unit and integration tiers again with AddressSanitizer + UBSan.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
"$root/scripts/setup.sh" test

jobs=$(nproc)
build() {  # preset
  cmake --preset "$1" -DTALVO_WERROR=ON >"build-$1.log" 2>&1 || { cat "build-$1.log"; return 1; }
  cmake --build --preset "$1" -j "$jobs" >>"build-$1.log" 2>&1 || { tail -50 "build-$1.log"; return 1; }
  rm -f "build-$1.log"
}

# One display for the whole run, with a window manager, as on a desktop.
exec 3< <(exec Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp 2>/dev/null)
xvfb_pid=$!
read -r display_number <&3
export DISPLAY=":$display_number"
openbox >/dev/null 2>&1 &
openbox_pid=$!
cleanup() {
  kill "$openbox_pid" 2>/dev/null || true
  kill "$xvfb_pid" 2>/dev/null || true
  [ -n "${WINEPREFIX:-}" ] && WINEPREFIX=$WINEPREFIX wineserver -k 2>/dev/null || true
}
trap cleanup EXIT

i386_runs=0
if /lib/ld-linux.so.2 --version >/dev/null 2>&1; then i386_runs=1; fi
i386_native=0
if [ $i386_runs = 1 ] && ! grep -qs qemu-i386 /proc/sys/fs/binfmt_misc/*i386* 2>/dev/null; then
  i386_native=1
fi

# The run command's build, with the test and benchmark libraries hidden: it must need neither.
echo "== the run command's build"
cmake --preset run -DTALVO_WERROR=ON -DCMAKE_DISABLE_FIND_PACKAGE_GTest=TRUE \
  -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=TRUE >build-run.log 2>&1 || { cat build-run.log; exit 1; }
TALVO_RUN_BUILD_ONLY=1 "$root/scripts/run.sh" >>build-run.log 2>&1 || { tail -50 build-run.log; exit 1; }
rm -f build-run.log
# ...and the program it built starts and stays up (in folders of its own).
run_home=$(mktemp -d)
mkdir -m 0700 "$run_home/runtime"
HOME=$run_home XDG_RUNTIME_DIR=$run_home/runtime XDG_DATA_HOME=$run_home/data \
  "$root/build/run/bin/talvo" >/dev/null 2>&1 &
run_pid=$!
sleep 3
if ! kill -0 "$run_pid" 2>/dev/null; then
  echo "test: the program of the run command ended at start" >&2
  exit 1
fi
kill "$run_pid"; wait "$run_pid" 2>/dev/null || true
rm -rf "$run_home"
[ -x "$root/build/run/bin/talvo-keys" ] || { echo "test: run.sh built no talvo-keys" >&2; exit 1; }

build linux
build linux-asan
build linux-tsan
build windows
# The 64-bit build of the Windows sources serves only where 32-bit code cannot run natively.
if [ $i386_native = 0 ]; then build windows64; fi

# The Windows tiers share one Wine prefix; making it takes a while, so it is made once.
export TALVO_WINEPREFIX="$root/build/wineprefix" WINEPREFIX="$root/build/wineprefix"
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "test: creating the Wine prefix"
  "$root/tests/win/wine-run.sh" /usr/lib/wine/wine64 wineboot -i >/dev/null 2>&1 || true
fi
WINEPREFIX=$WINEPREFIX wineserver -p 2>/dev/null || true
# Wine's background services (services.exe, winedevice.exe, ...) start with the first
# program and inherit its output; started here, they hold /dev/null instead of a pipe that
# CTest waits on.
"$root/tests/win/wine-run.sh" /usr/lib/wine/wine64 wineboot >/dev/null 2>&1 </dev/null || true

status=0
run() {  # preset
  echo "== tier: $1"
  ctest --preset "$1" -j 1 || status=1
}
run linux
# libdbus, which Qt's tray icon opens, keeps a buffer to the end of the process.
ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS="suppressions=$root/tests/lsan.supp" run linux-asan
if [ $i386_native = 0 ]; then
  # Without native i386 support the 64-bit build of the same sources runs at full speed.
  run windows64
fi
if [ $i386_native = 1 ]; then
  run windows
elif [ $i386_runs = 1 ]; then
  # qemu-user crashes 32-bit Wine processes that run several busy threads at once (seen
  # with the loopback server's threads and the exit test's churning threads), so under
  # emulation those cases are left to the 64-bit tier above, which runs them natively.
  GTEST_FILTER='-ExitProgram.*:HttpRequest.*:GoogleTranslate.*:IcibaTranslate.*:Engines.*:CliProgram.*:QuickWindowWine.*:SecondaryWindowsWine.*:HostileAnswers.*:NetworkFaults.*' run windows
else
  echo "test: this machine cannot run 32-bit code; the 32-bit Windows tier was skipped" >&2
fi
# A short working day of the real Linux program: 300 presses, failing on growth after warm-up.
echo "== soak: 300 presses of the Linux program"
"$root/build/linux/bench/talvo_bench_soak" 300 100 || status=1
# The portable core's tests (hotkey threads, the flow, the engines over fakes) under
# ThreadSanitizer; Qt is not instrumented, so its tier would only report noise.
echo "== tier: linux-tsan (portable core)"
TSAN_OPTIONS=halt_on_error=1 "$root/build/linux-tsan/tests/talvo_unit_tests" --gtest_brief=1 || status=1
# The reflow on real manual pages as a terminal, a PDF viewer, a plain text and a mail
# reader copy them: the figures the README reports, failing when one misses its target;
# then the Windows build's talvo-cli must send the same units as the Linux one's.
echo "== reflow of real pages"
corpus=$(mktemp -d)
"$root/bench/reflow/make_corpus.sh" "$corpus" >/dev/null || echo "test: the reflow corpus could not be rendered" >&2
if ! "$root/build/linux/bench/talvo_bench_reflow" "$corpus"; then
  echo "test: a reflow target is missed" >&2
  status=1
fi
if ! ls "$corpus"/*.term >/dev/null 2>&1; then
  echo "test: no corpus, the builds' units were not compared" >&2
elif [ $i386_native = 1 ]; then
  "$root/bench/reflow/both_builds.sh" "$corpus" "$root/build/linux/bin/talvo-cli" \
    "$root/build/windows/src/platform/win32/app/talvo-cli.exe" /usr/lib/wine/wine || status=1
else
  "$root/bench/reflow/both_builds.sh" "$corpus" "$root/build/linux/bin/talvo-cli" \
    "$root/build/windows64/src/platform/win32/app/talvo-cli.exe" /usr/lib/wine/wine64 || status=1
fi
rm -rf "$corpus"
# A short bounded fuzzing run of the three scripts; fuzz/run.sh 3600 runs longer.
"$root/fuzz/run.sh" 15 || status=1
exit $status
