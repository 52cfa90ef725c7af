#!/usr/bin/env bash
# Start-up to the first window on screen, and resident memory then: the simulator (its launcher)
# beside a bare Qt Widgets window, each started the same way under a display of its own.
# usage: startup_bench.sh BUILD_DIR [RUNS]
set -euo pipefail
build=$(cd "$1" && pwd) runs=${2:-15}
work=$(mktemp -d)
trap 'kill "${xvfb:-}" 2>/dev/null || true; rm -rf "$work"' EXIT
display=:$((150 + RANDOM % 50))
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp > /dev/null 2>&1 &
xvfb=$!
export DISPLAY=$display XDG_CONFIG_HOME=$work/config SDL_AUDIODRIVER=dummy
for _ in $(seq 100); do xdpyinfo > /dev/null 2>&1 && break; sleep 0.05; done

# measure WINDOW-NAME PROGRAM [ARG]: prints "milliseconds kilobytes" for one start
measure() {
  local start end pid rss name=$1
  shift
  start=$(date +%s%N)
  (cd "$build/run" && exec "$@") > /dev/null 2>&1 &
  pid=$!
  until xdotool search --onlyvisible --name "^$name\$" > /dev/null 2>&1; do sleep 0.002; done
  end=$(date +%s%N)
  rss=$(awk '/VmRSS/ {print $2}' "/proc/$pid/status")
  kill "$pid"; wait "$pid" 2>/dev/null || true
  echo "$(((end - start) / 1000000)) $rss"
}

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR + 1) / 2)]}'; }

# Interleaved, so that whatever else the machine does weighs on all three alike.
bare=$build/bench/startup/bench-bare-window
for i in $(seq "$runs"); do
  measure "About Kerno - Brevo..." "$build/run/kernobrevo" >> "$work/sim"
  measure "Bare window" "$bare" >> "$work/bare"
  measure "Bare window" "$bare" --text >> "$work/text"
done
column() { cut -d' ' -f"$2" "$work/$1" | median; }
ratio() { awk "BEGIN {printf \"%.2f\", $1 / $2}"; }
echo "start-up to the window on screen (median of $runs): simulator $(column sim 1) ms;" \
  "bare window $(column bare 1) ms (ratio $(ratio "$(column sim 1)" "$(column bare 1)"));" \
  "bare window with a line of text $(column text 1) ms (ratio $(ratio "$(column sim 1)" "$(column text 1)"))"
echo "resident memory then (median): simulator $(column sim 2) kB;" \
  "bare window $(column bare 2) kB (ratio $(ratio "$(column sim 2)" "$(column bare 2)"));" \
  "with text $(column text 2) kB (ratio $(ratio "$(column sim 2)" "$(column text 2)"))"
