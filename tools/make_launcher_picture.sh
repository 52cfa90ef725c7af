#!/usr/bin/env bash
# Writes the launcher's picture of the device: the face of the device around its screen, with
# every segment lit, as the simulator draws it. usage: make_launcher_picture.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
repo=$(cd "$(dirname "$0")/.." && pwd)
shot=$(mktemp --suffix=.png)
trap 'rm -f "$shot"' EXIT
(cd "$build/run" && XDG_CONFIG_HOME=$(mktemp -d) ./kernobrevo-sim <<< "shot $shot")
convert "$shot" -crop 230x164+50+104 +repage -background black -flatten -quality 93 \
  -sampling-factor 1x1 "$repo/assets/launcher/Im_Piccina.jpg"
