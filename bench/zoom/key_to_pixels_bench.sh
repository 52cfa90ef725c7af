#!/usr/bin/env bash
# The key-to-pixels benchmark under a display of its own, large enough for the device at 4x.
# usage: key_to_pixels_bench.sh BUILD_DIR [COUNT [ZOOM...]]
set -euo pipefail
build=$(cd "$1" && pwd)
shift
work=$(mktemp -d)
trap 'kill "${xvfb_pid:-}" 2>/dev/null || true; rm -rf "$work"' EXIT
source "$(dirname "$0")/../../tools/own_display.sh"
own_display 1400x2400x24 "$work" || { echo "Xvfb did not start: $(cat "$work/xvfb.log")"; exit 1; }
export XDG_CONFIG_HOME=$work/config
QT_QPA_PLATFORM=xcb "$build/bench/zoom/bench-key-to-pixels" "$@"
