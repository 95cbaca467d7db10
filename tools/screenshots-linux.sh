#!/usr/bin/env bash
# Takes the Linux screenshots in docs/: starts the program on a fresh Xvfb with openbox,
# opens its windows through the menu bar and grabs each with its frame.
#   tools/screenshots-linux.sh [build folder]     (needs xvfb, openbox, xdotool, imagemagick)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/linux}
exec 3< <(exec Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp 2>/dev/null)
xvfb=$!
read -r number <&3
export DISPLAY=":$number" XDG_DATA_HOME
XDG_DATA_HOME=$(mktemp -d)
openbox >/dev/null 2>&1 &
wm=$!
sleep 1
"$build/bin/talvo" >/dev/null 2>&1 &
program=$!
trap 'kill $program $wm $xvfb 2>/dev/null; rm -rf "$XDG_DATA_HOME"' EXIT
sleep 2

grab() {  # window title, file
  local id
  id=$(xdotool search --name "$1" | head -1)
  import -frame -window "$id" "$root/docs/$2"
}
# The menu bar's "菜单" and its items, relative to the quick window's client area.
menu_item() {  # item index: 0 设置, 1 翻译器
  local id x y
  id=$(xdotool search --name '快捷翻译窗口' | head -1)
  eval "$(xdotool getwindowgeometry --shell "$id")"
  x=$((X + 20)) y=$((Y - 10))
  xdotool mousemove "$x" "$y" click 1
  sleep 0.5
  xdotool mousemove "$((x + 30))" "$((y + 27 + 19 * $1))" click 1
  sleep 1.5
}

grab '快捷翻译窗口' quick-window-linux.png
menu_item 0
grab '（设置）' settings-window-linux.png
xdotool key --window "$(xdotool search --name '（设置）' | head -1)" Escape || true
menu_item 1
grab '（翻译器）' translator-window-linux.png
echo "screenshots written to $root/docs"
