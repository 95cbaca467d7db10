#!/usr/bin/env bash
# Renders res/talvo.svg into the PNG (Linux) and the multi-size ICO (Windows) that are kept
# beside it. Needs librsvg2-bin, imagemagick and fonts-noto-cjk; run after editing the SVG.
set -euo pipefail
cd "$(dirname "$0")/../res"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
for size in 16 24 32 48 64 256; do
  rsvg-convert -w "$size" -h "$size" talvo.svg -o "$tmp/$size.png"
done
cp "$tmp/256.png" talvo.png
convert "$tmp/16.png" "$tmp/24.png" "$tmp/32.png" "$tmp/48.png" "$tmp/64.png" "$tmp/256.png" talvo.ico
