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

# measure PROGRAM WINDOW-NAME: prints "milliseconds kilobytes" for one start
measure() {
  local start end pid rss
  start=$(date +%s%N)
  (cd "$build/run" && exec "$1") > /dev/null 2>&1 &
  pid=$!
  until xdotool search --onlyvisible --name "^$2\$" > /dev/null 2>&1; do sleep 0.002; done
  end=$(date +%s%N)
  rss=$(awk '/VmRSS/ {print $2}' "/proc/$pid/status")
  kill "$pid"; wait "$pid" 2>/dev/null || true
  echo "$(((end - start) / 1000000)) $rss"
}

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR + 1) / 2)]}'; }

for i in $(seq "$runs"); do
  measure "$build/run/kernobrevo" "About Kerno - Brevo..." >> "$work/sim"
  measure "$build/bench/startup/bench-bare-window" "Bare window" >> "$work/bare"
done
sim_ms=$(cut -d' ' -f1 "$work/sim" | median); bare_ms=$(cut -d' ' -f1 "$work/bare" | median)
sim_kb=$(cut -d' ' -f2 "$work/sim" | median); bare_kb=$(cut -d' ' -f2 "$work/bare" | median)
echo "start-up to window (median of $runs): simulator ${sim_ms} ms, bare window ${bare_ms} ms," \
  "ratio $(awk "BEGIN {printf \"%.2f\", $sim_ms / $bare_ms}")"
echo "resident memory (median): simulator ${sim_kb} kB, bare window ${bare_kb} kB," \
  "ratio $(awk "BEGIN {printf \"%.2f\", $sim_kb / $bare_kb}")"
