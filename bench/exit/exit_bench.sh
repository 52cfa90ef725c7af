#!/usr/bin/env bash
# From Esc to the end of the process, soon after PLAY, as a player ends a game: ROUNDS rounds
# (20 by default) on a display of their own with openbox, the sound on (SDL's dummy output),
# every other round with a session bus and AT-SPI's bus as under a screen reader; with LOAD
# (0 by default) CPU workers of stress-ng beside it for the whole run. For each round, the time
# from Esc (sent by an xdotool started 200 ms before) to the program's exit status; prints each
# round, then the median and the largest, with and without the buses.
# usage: exit_bench.sh BUILD_DIR [ROUNDS] [LOAD]
set -euo pipefail
build=$(cd "$1" && pwd) rounds=${2:-20} load=${3:-0}
program=$build/run/kernobrevo
work=$(mktemp -d)
source "$(dirname "$0")/../../tools/own_display.sh"
source "$(dirname "$0")/../../tools/own_a11y_bus.sh"
cleanup() {
  for pid in ${app_pid:-} ${stress_pid:-} ${a11y_pid:-} ${bus_pid:-} ${wm_pid:-} ${xvfb_pid:-}; do
    kill "$pid" 2> /dev/null || true
  done
  rm -rf "$work"
}
trap cleanup EXIT
own_display 1024x768x24 "$work" || { echo "Xvfb did not start: $(cat "$work/xvfb.log")"; exit 1; }
export XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime SDL_AUDIODRIVER=dummy
mkdir -p "$XDG_CONFIG_HOME/Orvane"
mkdir -m 700 "$XDG_RUNTIME_DIR"
openbox > "$work/openbox.log" 2>&1 &
wm_pid=$!
if [ "$load" -gt 0 ]; then
  stress-ng --cpu "$load" --quiet > /dev/null 2>&1 &
  stress_pid=$!
fi

visible() { xdotool search --onlyvisible --name "$1" 2> /dev/null | head -n 1; }
until_shown() {
  local deadline=$((SECONDS + 60)) id
  until id=$(visible "$1") && [ -n "$id" ]; do
    [ $SECONDS -ge $deadline ] && { echo "no window $1: $(cat "$work/app.log")" >&2; exit 1; }
    sleep 0.02
  done
  echo "$id"
}

# round BUSES: one start, PLAY, Esc; appends the milliseconds to $work/BUSES
round() {
  printf '[General]\nSoundMode=0\n' > "$XDG_CONFIG_HOME/Orvane/KernoBrevo.conf"
  (cd "$build/run" && exec env QT_QPA_PLATFORM=xcb "$program") > "$work/app.log" 2>&1 &
  app_pid=$!
  until_shown '^About Kerno - Brevo\.\.\.$' > /dev/null
  xdotool key Return
  local device
  device=$(until_shown '^Kerno \(Brevo\) Simulator$')
  xdotool windowfocus --sync "$device" 2> /dev/null || true
  sleep 0.3
  local from to
  # xdotool is started first and sends the key 200 ms on, so that its own start, slow on a
  # loaded machine, is not counted.
  xdotool sleep 0.2 key Escape &
  from=$(($(date +%s%N) + 200000000))
  wait "$app_pid" || { echo "the program ended with status $?: $(cat "$work/app.log")" >&2; exit 1; }
  to=$(date +%s%N)
  app_pid=""
  echo $(((to - from) / 1000000)) >> "$work/$1"
  echo "round $1: $(((to - from) / 1000000)) ms"
}

for i in $(seq "$rounds"); do
  if [ $((i % 2)) = 0 ]; then
    own_a11y_bus "$work" || { echo "no accessibility bus"; exit 1; }
    round buses
    kill "$a11y_pid" "$bus_pid"
    a11y_pid="" bus_pid=""
    unset DBUS_SESSION_BUS_ADDRESS QT_LINUX_ACCESSIBILITY_ALWAYS_ON
  else
    round none
  fi
done
summary() {
  sort -n "$work/$1" | awk -v what="$2" '{a[NR]=$1} END {printf "%s: median %d ms, largest %d ms, of %d\n", what, a[int((NR + 1) / 2)], a[NR], NR}'
}
echo "with $load stress-ng CPU workers beside it:"
summary none "no session bus"
summary buses "a session bus and AT-SPI's bus"
