#!/bin/sh
# Makes the Wine prefix of TALVO_WINEPREFIX with a display of another scale: its DPI is
# HKCU\Control Panel\Desktop LogPixels. Made once; later runs find it ready.
# Usage: make_dpi_prefix.sh DPI
set -e
dpi=$1
here=$(dirname "$0")
: "${TALVO_WINEPREFIX:?}"
if [ ! -f "$TALVO_WINEPREFIX/system.reg" ]; then
  "$here/wine-run.sh" /usr/lib/wine/wine64 wineboot -i >/dev/null 2>&1 </dev/null || true
fi
"$here/wine-run.sh" /usr/lib/wine/wine64 reg add 'HKCU\Control Panel\Desktop' /v LogPixels \
  /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1 </dev/null
# The registry is on disk once the prefix's server has ended.
WINEPREFIX="$TALVO_WINEPREFIX" wineserver -w
grep -qi "\"LogPixels\"=dword:$(printf '%08x' "$dpi")" "$TALVO_WINEPREFIX/user.reg"
