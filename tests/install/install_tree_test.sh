#!/usr/bin/env bash
# Installs into a temporary prefix, validates the menu entry and the metainfo, checks the icons,
# then moves the whole tree and starts the launcher from another folder.
# usage: install_tree_test.sh BUILD_DIR CMAKE
set -euo pipefail
build=$1 cmake=$2
source "$(dirname "$0")/started_from_folder.sh"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
prefix=$tmp/prefix

"$cmake" --install "$build" --prefix "$prefix" >/dev/null

entry=$prefix/share/applications/kernobrevo.desktop
desktop-file-validate "$entry"
grep -qx "Exec=$prefix/bin/kernobrevo" "$entry" || { echo "FAIL: Exec= of $entry" >&2; exit 1; }
appstreamcli validate --no-net "$prefix/share/metainfo/example.orvane.KernoBrevo.metainfo.xml"

for size in 16 32 48 64 128 256; do
  icon=$prefix/share/icons/hicolor/${size}x${size}/apps/example.orvane.KernoBrevo.png
  file "$icon" | grep -q "PNG image data, $size x $size, 8-bit/color RGBA" ||
    { echo "FAIL: $icon is not a $size x $size PNG with alpha" >&2; exit 1; }
done
for f in kernobrevo kernobrevo-sdl-sound.so SOUND/Chance.wav SOUND/Note28.wav readme.txt \
  whatsnew.txt; do
  [ -f "$prefix/share/kernobrevo/$f" ] || { echo "FAIL: share/kernobrevo/$f missing" >&2; exit 1; }
done

mv "$prefix" "$tmp/moved"
started_from_folder "$tmp/moved/bin/kernobrevo" "$tmp/moved/share/kernobrevo"
echo "install tree: ok"
