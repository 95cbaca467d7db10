#!/bin/sh
# Builds the .deb from a build tree and checks what it installs.
set -eu
build=$1
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
cpack --config "$build/CPackConfig.cmake" -B "$out" >/dev/null
deb=$(ls "$out"/talvo_*.deb)
contents=$(dpkg-deb -c "$deb")
for f in ./usr/bin/talvo ./usr/bin/talvo-cli ./usr/libexec/talvo/talvo-keys \
         ./usr/share/applications/talvo.desktop \
         ./usr/share/icons/hicolor/256x256/apps/talvo.png ./usr/share/icons/hicolor/scalable/apps/talvo.svg; do
  echo "$contents" | grep -q " $f\$" || { echo "missing in the package: $f"; exit 1; }
done
depends=$(dpkg-deb -f "$deb" Depends)
for d in libqt6widgets6 libcurl4 libssl3 libsystemd0 libwayland-client0 libsqlite3-0; do
  echo "$depends" | grep -q "\b$d\b" || { echo "no dependency on $d: $depends"; exit 1; }
done
# Duktape is built into the program (with its execution time-out), so the packaged library
# is no dependency; libproxy is loaded at run time and recommended.
if echo "$depends" | grep -q "libduktape"; then echo "depends on libduktape: $depends"; exit 1; fi
recommends=$(dpkg-deb -f "$deb" Recommends)
echo "$recommends" | grep -q "\blibproxy1v5\b" || { echo "does not recommend libproxy1v5: $recommends"; exit 1; }
# Installed as dpkg installs it (into a root of its own, maintainer scripts included): the
# keyboard helper ends up set-group-id "input". Owners can be set by root only.
if [ "$(id -u)" -eq 0 ]; then
  root="$out/root"
  mkdir -p "$root/etc" "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
  touch "$root/var/lib/dpkg/status" "$root/var/lib/dpkg/available"
  echo "input:x:4242:" >"$root/etc/group"
  dpkg --root="$root" --force-script-chrootless --force-depends --force-not-root \
    --log=/dev/null -i "$deb" >/dev/null 2>&1 || { echo "dpkg could not install the package"; exit 1; }
  mode=$(stat -c '%g %a' "$root/usr/libexec/talvo/talvo-keys")
  [ "$mode" = "4242 2755" ] || { echo "talvo-keys installed as gid/mode $mode, not input 2755"; exit 1; }
fi
echo "ok: $(basename "$deb")"
