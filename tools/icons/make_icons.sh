#!/usr/bin/env bash
# Writes the menu icons: the device as the simulator draws it in its reset state (every segment
# lit, cut to its outline), scaled into squares of the usual hicolor sizes on a transparent
# ground. usage: make_icons.sh BUILD_DIR (a build that has made kernobrevo-sim)
set -euo pipefail
build=$(cd "$1" && pwd)
repo=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$build/run" && XDG_CONFIG_HOME="$work" ./kernobrevo-sim <<< "shot $work/device.png")
for size in 16 32 48 64 128 256; do
  out="$repo/assets/icons/hicolor/${size}x${size}/apps/example.orvane.KernoBrevo.png"
  mkdir -p "$(dirname "$out")"
  # No dates or other metadata, so that the same pictures come out byte for byte each time.
  convert "$work/device.png" -filter Lanczos -resize "${size}x${size}" -background none \
    -gravity center -extent "${size}x${size}" -strip -define png:exclude-chunks=date,time \
    "PNG32:$out"
done
