#!/usr/bin/env bash
# The sound benches through a real sound server rather than SDL's silent output: a PipeWire of
# this run's own (its PulseAudio service and WirePlumber, whose null sink stands in for a card),
# in a runtime folder of its own, stopped at the end. bench-sound then goes straight to the server,
# as the program does, and also times each sample to its coming back from the sink's monitor, and
# `pacat` the same way as the peer; then once more through SDL's PulseAudio driver, as the sound
# went before (unless BENCH-SOUND-ARGS pick benchmarks); with "memory", play_bench.sh measures the
# program's memory through the same server, and its private memory from smaps.
# Needs the Debian packages pipewire, pipewire-pulse, wireplumber and pulseaudio-utils (parec),
# which scripts/install-deps.sh --tests installs; dbus-daemon is used when there is one.
# usage: server_bench.sh BUILD_DIR [memory|latency [RUNS [-- BENCH-SOUND-ARGS...]]]
set -euo pipefail
build=$(cd "$1" && pwd) what=${2:-} runs=${3:-7}
# Whatever else is given after a "--" goes to bench-sound (--benchmark_filter=..., say).
bench_args=()
if [ "${4:-}" = -- ]; then bench_args=("${@:5}"); fi
for tool in pipewire pipewire-pulse wireplumber parec pactl; do
  command -v "$tool" > /dev/null ||
    { echo "no $tool: apt-get install pipewire pipewire-pulse wireplumber pulseaudio-utils"; exit 1; }
done
work=$(mktemp -d)
pids=()
stop() {
  for pid in "${pids[@]}"; do kill "$pid" 2> /dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2> /dev/null || true; done
  rm -rf "$work"
}
trap stop EXIT
chmod 700 "$work"
export XDG_RUNTIME_DIR=$work
unset PULSE_SERVER PIPEWIRE_REMOTE
if command -v dbus-daemon > /dev/null; then
  export DBUS_SESSION_BUS_ADDRESS=unix:path=$work/bus
  dbus-daemon --session --address="$DBUS_SESSION_BUS_ADDRESS" --nofork --nopidfile \
    > "$work/dbus.log" 2>&1 &
  pids+=($!)
fi
pipewire > "$work/pipewire.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -S "$work/pipewire-0" ] && break; sleep 0.05; done
wireplumber > "$work/wireplumber.log" 2>&1 &
pids+=($!)
pipewire-pulse > "$work/pipewire-pulse.log" 2>&1 &
pids+=($!)
for _ in $(seq 200); do
  pactl list short sinks 2> /dev/null | grep -q . && break
  sleep 0.05
done
pactl list short sinks 2> /dev/null | grep -q . ||
  { echo "the server gave no sink:"; tail -n 5 "$work"/*.log; exit 1; }
echo "server: $(pactl info | sed -n 's/^Server Name: //p'), sink $(pactl get-default-sink)"

monitor=@DEFAULT_MONITOR@
echo "the layer, straight to the server (and pacat, the peer, in the same run):"
env -u SDL_AUDIODRIVER KB_SOUND_MONITOR=$monitor "$build/bench/sound/bench-sound" "${bench_args[@]}"
if [ ${#bench_args[@]} -eq 0 ]; then
  echo "the layer through SDL's PulseAudio driver, as it went before:"
  SDL_AUDIODRIVER=pulseaudio KB_SOUND_MONITOR=$monitor "$build/bench/sound/bench-sound" \
    --benchmark_filter='BM_PlayWithinASecond|FirstPlay'
fi
if [ "$what" = memory ]; then
  # An empty SDL_AUDIODRIVER leaves the program its own choice: the server.
  SDL_AUDIODRIVER= KB_BENCH_SMAPS=$work/smaps "$(dirname "$0")/play_bench.sh" "$build" "$runs" 2
fi
