#!/usr/bin/env bash
# Writes the menu icons. From 48 px up: the device as the simulator draws it in its reset state
# (every segment lit, cut to its outline), scaled into squares of the usual hicolor sizes on a
# transparent ground (192 and 512 px are also the web app's). At 16 and 32 px that picture is a
# beige smudge, so those two show the device's screen instead: Kerno with his hammer on his
# platform, as the simulator draws him in a Game A, at the screen's own pixels, with a note and a
# bird beside him, in the screen's dark bezel; 16 px takes every other pixel of it.
# usage: make_icons.sh BUILD_DIR (a build that has made kernobrevo-sim)
set -euo pipefail
build=$(cd "$1" && pwd)
repo=$(cd "$(dirname "$0")/../.." && pwd)
segments=$repo/assets/segments
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$build/run" && XDG_CONFIG_HOME="$work" ./kernobrevo-sim) <<EOS
shot $work/device.png
clock 10:00:00.000
mouse down gamea
mouse up gamea
wait 9000
key down ctrl
wait 50
shot $work/play.png
EOS
icon() { echo "$repo/assets/icons/hicolor/$1x$1/apps/example.orvane.KernoBrevo.png"; }
# No dates or other metadata, so that the same pictures come out byte for byte each time.
png=(-strip -define png:exclude-chunks=date,time)

for size in 48 64 128 192 256 512; do
  mkdir -p "$(dirname "$(icon $size)")"
  convert "$work/device.png" -filter Lanczos -resize "${size}x${size}" -background none \
    -gravity center -extent "${size}x${size}" "${png[@]}" "PNG32:$(icon $size)"
done

# 28 x 28 screen pixels around the dog on platform 2, striking; a note in his column, a bird.
convert "$work/play.png" -crop 28x28+131+170 +repage -background black -flatten \
  "$segments/Im_Nota21.xpm" -geometry +21+2 -composite \
  "$segments/Im_Pimbo1d.xpm" -geometry +2+2 -composite "$work/screen.png"
bezel='#5b5148'
mkdir -p "$(dirname "$(icon 32)")" "$(dirname "$(icon 16)")"
convert -size 32x32 xc:none -fill "$bezel" -draw 'roundrectangle 0,0 31,31 5,5' \
  -fill black -draw 'roundrectangle 2,2 29,29 3,3' "$work/screen.png" -geometry +2+2 -composite \
  "${png[@]}" "PNG32:$(icon 32)"
convert "$work/screen.png" -filter point -resize 14x14 "$work/screen14.png"
convert -size 16x16 xc:none -fill "$bezel" -draw 'roundrectangle 0,0 15,15 3,3' \
  -fill black -draw 'roundrectangle 1,1 14,14 2,2' "$work/screen14.png" -geometry +1+1 -composite \
  "${png[@]}" "PNG32:$(icon 16)"
