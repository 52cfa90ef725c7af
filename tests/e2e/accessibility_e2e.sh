#!/usr/bin/env bash
# The real program read over AT-SPI, as a screen reader reads it, on a session bus and an
# accessibility bus of this run's own: the launcher's controls named and described, PLAY pressed
# by its accessible action, then the device's front panel, its readout, and a game started by
# GAME A's action, the readout following (read_accessible.py). Esc then ends the program.
set -euo pipefail
program=$(realpath "$1") run_dir=$(realpath "$2")
patience=${KB_E2E_PATIENCE:-60}
here=$(dirname "$0")
work=$(mktemp -d)
source "$here/../../tools/own_display.sh"
source "$here/../../tools/own_a11y_bus.sh"
source "$here/wait_ended.sh"
cleanup() {
  end_own ${app_pid:-} ${a11y_pid:-} ${bus_pid:-} ${xvfb_pid:-}
  remove_work
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  echo "--- the program printed:" >&2
  cat "$work/app.log" >&2 || true
  exit 1
}
own_display 1024x768x24 "$work" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
own_a11y_bus "$work" || fail "no accessibility bus: $(cat "$work/a11y-bus.log")"

# "(no sound)" stored, so that PLAY works at once.
export XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime SDL_AUDIODRIVER=dummy
mkdir -p "$XDG_CONFIG_HOME/Orvane"
mkdir -m 700 "$XDG_RUNTIME_DIR"
printf '[General]\nSoundMode=2\n' > "$XDG_CONFIG_HOME/Orvane/KernoBrevo.conf"
(cd "$run_dir" && exec env QT_QPA_PLATFORM=xcb "$program") > "$work/app.log" 2>&1 &
app_pid=$!
own "$app_pid"

# Debian's interpreter, whose modules python3-pyatspi provides.
/usr/bin/python3 "$here/read_accessible.py" "$patience" || fail "read over AT-SPI"

form1=$(xdotool search --onlyvisible --name '^Kerno \(Brevo\) Simulator$' | head -n 1)
[ -n "$form1" ] || fail "the device is not on screen"
xdotool windowfocus --sync "$form1" 2> /dev/null || xdotool windowfocus "$form1"
xdotool key Escape
wait_ended Esc
