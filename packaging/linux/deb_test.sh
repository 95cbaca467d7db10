#!/bin/sh
# Builds the .deb from a build tree and checks what it installs.
set -eu
build=$1
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
cpack --config "$build/CPackConfig.cmake" -B "$out" >/dev/null
deb=$(ls "$out"/talvo_*.deb)
contents=$(dpkg-deb -c "$deb")
for f in ./usr/bin/talvo ./usr/bin/talvo-cli ./usr/share/applications/talvo.desktop \
         ./usr/share/icons/hicolor/256x256/apps/talvo.png ./usr/share/icons/hicolor/scalable/apps/talvo.svg; do
  echo "$contents" | grep -q " $f\$" || { echo "missing in the package: $f"; exit 1; }
done
depends=$(dpkg-deb -f "$deb" Depends)
for d in libqt6widgets6 libduktape207 libcurl4 libssl3; do
  echo "$depends" | grep -q "\b$d\b" || { echo "no dependency on $d: $depends"; exit 1; }
done
echo "ok: $(basename "$deb")"
