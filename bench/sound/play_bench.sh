#!/usr/bin/env bash
# What PLAY costs with the sound on ("Windows MM") and off ("(no sound)"), each started in turn
# under a display of its own with no window manager, RUNS times each (7 by default): PLAY to the
# device drawn, the resident memory then and its peak, and, IDLE seconds later (6 by default),
# the CPU share of a core and the wake-ups a second of the program sitting at the clock; then the
# resident memory three seconds into a game of Game A, its first sounds played.
# Medians are printed. SDL's silent output stands in for a sound card; it paces the same. Another
# SDL_AUDIODRIVER (pulseaudio, with a server running) measures through that instead, and an empty
# one through the program's own choice, the server where one answers. With
# KB_BENCH_SMAPS=DIR, the program's /proc/PID/smaps in the game of the last run of each mode is
# kept in DIR/on.smaps and DIR/off.smaps, to see where the memory goes.
# usage: play_bench.sh BUILD_DIR [RUNS] [IDLE]
set -euo pipefail
build=$(cd "$1" && pwd) runs=${2:-7} idle=${3:-6}
tool=$build/bench/sound/play-to-device
[ -x "$tool" ] || { echo "no $tool (install libx11-dev)"; exit 1; }
work=$(mktemp -d)
trap 'kill "${xvfb_pid:-}" 2>/dev/null || true; rm -rf "$work"' EXIT
source "$(dirname "$0")/../../tools/own_display.sh"
own_display 1024x768x24 "$work" || { echo "Xvfb did not start: $(cat "$work/xvfb.log")"; exit 1; }
# Unset, SDL's silent output; set empty, the program's own choice (the sound server where one
# answers).
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER-dummy}
[ -n "$SDL_AUDIODRIVER" ] || unset SDL_AUDIODRIVER
smaps=${KB_BENCH_SMAPS:-}
unset KB_BENCH_SMAPS
[ -z "$smaps" ] || mkdir -p "$smaps"

# measure NAME SOUNDMODE: appends one line of figures for one start
measure() {
  export XDG_CONFIG_HOME=$work/config-$1
  rm -rf "$XDG_CONFIG_HOME" && mkdir -p "$XDG_CONFIG_HOME/Orvane"
  printf '[General]\nSoundMode=%s\n' "$2" > "$XDG_CONFIG_HOME/Orvane/KernoBrevo.conf"
  (cd "$build/run" && KB_BENCH_SMAPS=${smaps:+$smaps/$1.smaps} \
    "$tool" "$idle" "$build/run/kernobrevo" 2> "$work/$1.err") >> "$work/$1" ||
    { echo "$1: $(grep play-to-device "$work/$1.err")"; exit 1; }
}

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR + 1) / 2)]}'; }
column() { cut -d' ' -f"$2" "$work/$1" | median; }

for _ in $(seq "$runs"); do
  measure on 0
  measure off 2
done
for mode in on off; do
  echo "sound $mode, median of $runs: PLAY to device drawn $(column $mode 1) ms," \
    "VmRSS $(column $mode 2) kB, VmHWM $(column $mode 3) kB;" \
    "idle at the clock: $(column $mode 4) % of a core, $(column $mode 5) wake-ups/s;" \
    "in a game: VmRSS $(column $mode 6) kB, VmHWM $(column $mode 7) kB"
done
echo "sound on costs, after PLAY: $(( $(column on 2) - $(column off 2) )) kB of VmRSS," \
  "$(( $(column on 3) - $(column off 3) )) kB of VmHWM; in a game:" \
  "$(( $(column on 6) - $(column off 6) )) kB of VmRSS, $(( $(column on 7) - $(column off 7) )) kB of VmHWM"
if [ -n "$smaps" ]; then
  # Dirty: the process's own (heap, stacks, written data); clean private pages are files' pages
  # no other process maps just then, which other programs running change.
  private() { awk -v what="$2" '$1 ~ "^Private_(" what "):" {kb += $2} END {print kb}' "$smaps/$1.smaps"; }
  for kind in Dirty 'Clean|Dirty'; do
    echo "Private_${kind/|/+Private_} in the game of the last run: sound on $(private on "$kind") kB," \
      "off $(private off "$kind") kB; sound on costs $(( $(private on "$kind") - $(private off "$kind") )) kB"
  done
fi
