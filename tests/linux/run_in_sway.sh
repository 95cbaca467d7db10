#!/bin/sh
# Runs a test program inside a headless sway session with XWayland, the way a Wayland desktop
# runs the program. sway refuses to run as root, so as root (CI) it runs as an unprivileged
# user of its own, made here. Exits 77 (skipped) where sway is not installed.
# Usage: run_in_sway.sh PROGRAM [HELPER...]  (the helpers are copied beside the program)
set -eu
if ! command -v sway >/dev/null || ! command -v Xwayland >/dev/null; then
  echo "run_in_sway: sway or Xwayland is not installed; skipped"
  exit 77
fi
program=$1
shift
dir=$(mktemp -d /tmp/talvo-sway.XXXXXX)
chmod 755 "$dir"
cp "$program" "$@" "$dir/"
run_as=""
if [ "$(id -u)" -eq 0 ]; then
  user=talvo-sway
  id "$user" >/dev/null 2>&1 || useradd --system --no-create-home --shell /usr/sbin/nologin "$user"
  chown "$user" "$dir"
  run_as="runuser -u $user --"
fi
runtime="$dir/runtime"
mkdir -m 700 "$runtime"
[ -z "$run_as" ] || chown "$user" "$runtime"
cat >"$dir/inner.sh" <<INNER
#!/bin/sh
# Inside the session: DISPLAY (XWayland) and WAYLAND_DISPLAY are sway's.
"$dir/$(basename "$program")" >"$dir/log" 2>&1
echo \$? >"$dir/rc.tmp" && mv "$dir/rc.tmp" "$dir/rc"
swaymsg exit >/dev/null 2>&1
INNER
chmod 755 "$dir/inner.sh"
cat >"$dir/config" <<CONFIG
xwayland enable
exec $dir/inner.sh
CONFIG
# A clean environment, but for the sanitizers' settings of a sanitizer build.
set -- PATH=/usr/local/bin:/usr/bin:/bin HOME="$dir" XDG_RUNTIME_DIR="$runtime" LANG=C.UTF-8 \
  WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1
for name in ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS; do
  value=$(printenv "$name" || true)
  [ -z "$value" ] || set -- "$@" "$name=$value"
done
$run_as env -i "$@" sway --config "$dir/config" >"$dir/sway.log" 2>&1 &
sway_pid=$!
waited=0
while [ ! -f "$dir/rc" ] && [ $waited -lt 300 ] && kill -0 $sway_pid 2>/dev/null; do
  sleep 1
  waited=$((waited + 1))
done
kill $sway_pid 2>/dev/null || true
wait $sway_pid 2>/dev/null || true
cat "$dir/log" 2>/dev/null || true
if [ ! -f "$dir/rc" ]; then
  echo "run_in_sway: the program did not finish in the session; sway said:"
  tail -30 "$dir/sway.log"
  rm -rf "$dir"
  exit 1
fi
rc=$(cat "$dir/rc")
rm -rf "$dir"
exit "$rc"
