#!/usr/bin/env bash
# The real-time driver's benchmark under a display of its own.
# usage: realtime_driver_bench.sh BUILD_DIR [SECONDS]
set -euo pipefail
build=$(cd "$1" && pwd) seconds=${2:-20}
work=$(mktemp -d)
trap 'kill "${xvfb:-}" 2>/dev/null || true; rm -rf "$work"' EXIT
# Xvfb takes a free display number and writes it back once it accepts clients.
Xvfb -displayfd 3 -noreset -screen 0 1024x768x24 -nolisten tcp 3> "$work/display" > /dev/null 2>&1 &
xvfb=$!
for _ in $(seq 200); do grep -q '^[0-9][0-9]*$' "$work/display" && break; sleep 0.05; done
grep -q '^[0-9][0-9]*$' "$work/display" || { echo "Xvfb did not start"; exit 1; }
export DISPLAY=":$(cat "$work/display")" XDG_CONFIG_HOME=$work/config
"$build/bench/driver/bench-realtime-driver" "$seconds"
