#!/usr/bin/env bash
# Writes every picture of docs/ from the programs of a build, so that none is ever stale:
# the device in its reset state and in a game (the simulator's shot), every segment lit, and the
# launcher. usage: make_docs_pictures.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
docs=$(cd "$(dirname "$0")/.." && pwd)/docs
config=$(mktemp -d)
trap 'rm -rf "$config"' EXIT
cd "$build/run"
XDG_CONFIG_HOME=$config ./kernobrevo-sim > /dev/null <<SCRIPT
shot $docs/device-all-lit.png
# A game of Game A a little way in: the dog has hopped to platform 3 and struck a note.
clock 10:00:00.000
mouse down gamea
mouse up gamea
wait 6671
wait 6300
key down right
key up right
wait 650
key down ctrl
key up ctrl
wait 100
shot $docs/device-in-play.png
SCRIPT
"$build/tools/render-device" "$docs/device-every-segment.png"
QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME=$config "$build/tools/render-device" --launcher \
  "$docs/launcher.png"
