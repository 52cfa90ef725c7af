#!/usr/bin/env bash
# A session bus, an accessibility bus launcher or an accessibility bus that accepts and never
# answers: the program finds out in time, says so in one line, and shows its launcher without
# the accessibility bridge; it ends as usual. Each case on a display and buses of its own.
# usage: silent_bus_e2e.sh PROGRAM RUN_DIR
set -euo pipefail
source "$(dirname "$0")/own_run.sh"
stopped=()
cleanup() {
  for pid in "${stopped[@]}"; do kill -CONT "$pid" 2> /dev/null || true; done
  end_own ${app_pid:-} ${silent_pid:-} ${launcher:-} ${a11y_pid:-} ${bus_pid:-} ${xvfb_pid:-}
  remove_work
}
trap cleanup EXIT
fail() {
  echo "FAIL ($case): $*" >&2
  echo "--- the program printed:" >&2
  cat "$work/app.log" >&2 2> /dev/null || true
  exit 1
}
case=start
own_display 1024x768x24 "$work" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime SDL_AUDIODRIVER=dummy
mkdir -p "$XDG_CONFIG_HOME"
mkdir -m 700 "$XDG_RUNTIME_DIR"

# A socket that takes every connection and never says a word.
python3 - "$work/silent" << 'EOF' &
import socket, sys
server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
server.bind(sys.argv[1])
server.listen(64)
held = []
while True:
    held.append(server.accept()[0])
EOF
silent_pid=$!
own "$silent_pid"
for _ in $(seq 100); do [ -S "$work/silent" ] && break; sleep 0.05; done

# Runs the program until its launcher shows, then closes the launcher, which ends the program;
# `said` is what it printed about the buses.
launcher_shows() {
  local started deadline=$((SECONDS + patience)) shown
  started=$(date +%s%N)
  (cd "$run_dir" && exec env QT_QPA_PLATFORM=xcb "$program") > "$work/app.log" 2>&1 &
  app_pid=$!
  own "$app_pid"
  until shown=$(xdotool search --onlyvisible --name '^About Kerno - Brevo\.\.\.$' 2> /dev/null); do
    [ $SECONDS -ge $deadline ] && fail "no launcher after $patience s"
    kill -0 "$app_pid" 2> /dev/null || fail "the program ended before its launcher"
    sleep 0.05
  done
  echo "$case: the launcher after $((($(date +%s%N) - started) / 1000000)) ms"
  xdotool windowclose "$(head -n 1 <<< "$shown")"
  wait_ended "closing the launcher"
  said=$(grep 'does not answer' "$work/app.log" || true)
}
says() {
  [ "$said" = "kernobrevo: $1 does not answer; starting without accessibility" ] ||
    fail "it said '$said', not that $1 does not answer"
  echo "$case: $said"
}

# said_while_stopped PID BUS: with PID stopped, the program says that BUS does not answer.
said_while_stopped() {
  kill -STOP "$1" || fail "$2: its process is gone"
  stopped+=("$1")
  launcher_shows
  says "$2"
  kill -CONT "$1" 2> /dev/null || true
}

case="silent session bus"
DBUS_SESSION_BUS_ADDRESS=unix:path=$work/silent launcher_shows
says "the session bus (unix:path=$work/silent)"

case="silent accessibility bus launcher"
own_a11y_bus "$work" || fail "no accessibility bus: $(cat "$work/a11y-bus.log")"
# The launcher that has the name: the session bus may have started one of its own (D-Bus
# activation) as the one started here came up.
launcher=$(dbus-send --session --print-reply=literal --dest=org.freedesktop.DBus \
  /org/freedesktop/DBus org.freedesktop.DBus.GetConnectionUnixProcessID string:org.a11y.Bus |
  awk '{print $NF}')
[ -n "$launcher" ] || fail "nothing has the name org.a11y.Bus"
said_while_stopped "$launcher" "the accessibility bus launcher (org.a11y.Bus)"

case="silent accessibility bus"
# Last: the launcher may take its bus for gone once it was stopped.
address=$(dbus-send --session --print-reply=literal --dest=org.a11y.Bus /org/a11y/bus \
  org.a11y.Bus.GetAddress | tr -d ' ')
# The daemon that listens on the bus's socket.
socket=${address#unix:path=}
socket=${socket%%,*}
daemon=$(ss -xlpn | grep -F " $socket " | grep -o 'pid=[0-9]*' | head -n 1 | cut -d= -f2)
[ -n "$daemon" ] || fail "no daemon listens on $socket"
said_while_stopped "$daemon" "the accessibility bus ($address)"

case="buses that answer"
launcher_shows
[ -z "$said" ] || fail "it said '$said' of buses that answer"
echo "OK"
