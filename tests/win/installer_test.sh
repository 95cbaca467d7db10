#!/bin/sh
# Installs with the NSIS installer under Wine, silently, into a folder of its own; checks the
# program, the uninstaller and the Start-menu entry; uninstalls and checks that all is gone.
# Twice: without the start with the desktop (the default), then with /AUTOSTART=1.
set -eu
setup=$1
run="$(dirname "$0")/wine-run.sh /usr/lib/wine/wine"
: "${TALVO_WINEPREFIX:=$(cd "$(dirname "$0")/../.." && pwd)/build/wineprefix}"
dir="$TALVO_WINEPREFIX/drive_c/talvo-installer-test"
menu="$TALVO_WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Talvo翻译.lnk"
startup_entry() {  # the user's Startup shortcut, wherever the prefix keeps the profile
  find "$TALVO_WINEPREFIX/drive_c/users" -ipath '*/startup/Talvo翻译.lnk' 2>/dev/null | head -1
}
for autostart in 0 1; do
  rm -rf "$dir"
  args=""
  [ $autostart = 1 ] && args="/AUTOSTART=1"
  $run "$setup" /S $args '/D=C:\talvo-installer-test' </dev/null >/dev/null 2>&1
  for f in talvo.exe talvo-cli.exe Uninstall.exe; do
    [ -f "$dir/$f" ] || { echo "not installed: $f"; exit 1; }
  done
  [ -f "$menu" ] || { echo "no Start-menu entry"; exit 1; }
  if [ $autostart = 1 ]; then
    [ -n "$(startup_entry)" ] || { echo "no Startup entry with /AUTOSTART=1"; exit 1; }
  else
    [ -z "$(startup_entry)" ] || { echo "a Startup entry nobody asked for"; exit 1; }
  fi
  # _?= keeps the uninstaller in place and makes the call wait for it.
  $run "$dir/Uninstall.exe" /S '_?=C:\talvo-installer-test' </dev/null >/dev/null 2>&1
  for f in talvo.exe talvo-cli.exe; do
    [ ! -e "$dir/$f" ] || { echo "left behind: $f"; exit 1; }
  done
  [ ! -e "$menu" ] || { echo "Start-menu entry left behind"; exit 1; }
  [ -z "$(startup_entry)" ] || { echo "Startup entry left behind"; exit 1; }
done
rm -rf "$dir"
echo "ok"
