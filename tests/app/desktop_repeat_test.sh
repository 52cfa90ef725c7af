#!/usr/bin/env bash
# Runs desktop_repeat_test on a display of its own whose key repeat is 700 ms and 20 a second:
#   x       Xvfb, set with `xset r rate 700 20`
#   wayland weston nested in Xvfb, with that repeat in its keyboard settings
# usage: desktop_repeat_test.sh x|wayland TEST_PROGRAM
set -euo pipefail
desktop=$1 test_program=$2
work=$(mktemp -d)
source "$(dirname "$0")/../../tools/own_processes.sh"
pids=()
cleanup() {
  end_own "${pids[@]}"
  rm -rf "$work"
}
trap cleanup EXIT

# -noreset: the server would forget `xset`'s setting as it resets when its last client goes.
exec 3> "$work/display"
Xvfb -displayfd 3 -noreset -screen 0 1280x1024x24 -nolisten tcp > "$work/xvfb.log" 2>&1 &
pids+=($!)
own $!
exec 3>&-
for _ in $(seq 600); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }
export DISPLAY=":$(cat "$work/display")"

mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime XDG_CONFIG_HOME=$work/config SDL_AUDIODRIVER=dummy
case $desktop in
  x)
    xset r rate 700 20
    QT_QPA_PLATFORM=xcb WAYLAND_DISPLAY= "$test_program"
    ;;
  wayland)
    printf '%s\n' '[core]' 'idle-time=0' '[keyboard]' 'repeat-delay=700' 'repeat-rate=20' \
      > "$work/weston.ini"
    weston --backend=x11-backend.so --use-pixman --width=640 --height=480 \
      --config="$work/weston.ini" --socket=kb-repeat > "$work/weston.log" 2>&1 &
    pids+=($!)
    own $!
    for _ in $(seq 600); do [ -S "$XDG_RUNTIME_DIR/kb-repeat" ] && break; sleep 0.1; done
    [ -S "$XDG_RUNTIME_DIR/kb-repeat" ] || { echo "weston did not start" >&2; cat "$work/weston.log" >&2; exit 1; }
    QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=kb-repeat DISPLAY= "$test_program"
    ;;
  *) echo "usage: $0 x|wayland TEST_PROGRAM" >&2; exit 2 ;;
esac
