#!/bin/sh
# Installs with the NSIS installer under Wine, silently, into a folder of its own; checks the
# program, the uninstaller and the Start-menu entry; uninstalls and checks that all is gone.
set -eu
setup=$1
run="$(dirname "$0")/wine-run.sh /usr/lib/wine/wine"
: "${TALVO_WINEPREFIX:=$(cd "$(dirname "$0")/../.." && pwd)/build/wineprefix}"
dir="$TALVO_WINEPREFIX/drive_c/talvo-installer-test"
menu="$TALVO_WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Talvo翻译.lnk"
rm -rf "$dir"
$run "$setup" /S '/D=C:\talvo-installer-test' </dev/null >/dev/null 2>&1
for f in talvo.exe talvo-cli.exe Uninstall.exe; do
  [ -f "$dir/$f" ] || { echo "not installed: $f"; exit 1; }
done
[ -f "$menu" ] || { echo "no Start-menu entry"; exit 1; }
# _?= keeps the uninstaller in place and makes the call wait for it.
$run "$dir/Uninstall.exe" /S '_?=C:\talvo-installer-test' </dev/null >/dev/null 2>&1
for f in talvo.exe talvo-cli.exe; do
  [ ! -e "$dir/$f" ] || { echo "left behind: $f"; exit 1; }
done
[ ! -e "$menu" ] || { echo "Start-menu entry left behind"; exit 1; }
rm -rf "$dir"
echo "ok"
