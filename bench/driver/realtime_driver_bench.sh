#!/usr/bin/env bash
# The real-time driver's benchmark under a display of its own.
# usage: realtime_driver_bench.sh BUILD_DIR [SECONDS [off|idle|pad [ZOOM]]]
set -euo pipefail
build=$(cd "$1" && pwd) seconds=${2:-20} pads=${3:-off} zoom=${4:-}
work=$(mktemp -d)
trap 'kill "${xvfb_pid:-}" 2>/dev/null || true; rm -rf "$work"' EXIT
source "$(dirname "$0")/../../tools/own_display.sh"
# A screen that holds the device at 4x when it is zoomed.
size=1024x768x24
[ -n "$zoom" ] && size=1400x2400x24
own_display "$size" "$work" || { echo "Xvfb did not start: $(cat "$work/xvfb.log")"; exit 1; }
export XDG_CONFIG_HOME=$work/config
"$build/bench/driver/bench-realtime-driver" "$seconds" "$pads" ${zoom:+"$zoom"}
