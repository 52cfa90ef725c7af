#!/usr/bin/env bash
# Runs a test program on X in a display of its own, with a session bus of its own that carries
# AT-SPI's accessibility bus: the toolkit's accessibility bridge is on, as under a screen reader.
# usage: on_own_display.sh PROGRAM [ARGS...]
set -euo pipefail
work=$(mktemp -d)
source "$(dirname "$0")/../../tools/own_display.sh"
source "$(dirname "$0")/../../tools/own_a11y_bus.sh"
cleanup() {
  end_own ${a11y_pid:-} ${bus_pid:-} ${xvfb_pid:-}
  rm -rf "$work"
}
trap cleanup EXIT
own_display 1024x768x24 "$work" || { cat "$work/xvfb.log" >&2; exit 1; }
own_a11y_bus "$work" || { echo "no accessibility bus:" >&2; cat "$work/a11y-bus.log" >&2; exit 1; }
"$@"
