#!/usr/bin/env bash
# Start-up of the launcher beside a peer, the same window made the plain Qt way: each started in
# turn under a display of its own with no window manager, RUNS times each (21 by default). For
# each start, the time from exec to the first window's pixels being complete (the last change
# before 200 ms of stillness, read every 2 ms) and the peak resident memory then (VmHWM).
# A bare Qt window with one line of text is measured too, the design's older yardstick.
# With `small`, every program sees only the two font families the game's package needs
# (fonts-liberation and fonts-dejavu-core) instead of every font the machine has.
# usage: startup_bench.sh BUILD_DIR [RUNS] [small]
set -euo pipefail
build=$(cd "$1" && pwd) runs=${2:-21} fonts=${3:-all}
tools=$build/bench/startup
[ -x "$tools/bench-first-paint" ] || { echo "no $tools/bench-first-paint (install libx11-dev)"; exit 1; }
work=$(mktemp -d)
trap 'kill "${xvfb_pid:-}" 2>/dev/null || true; rm -rf "$work"' EXIT
source "$(dirname "$0")/../../tools/own_display.sh"
own_display 1024x768x24 "$work" || { echo "Xvfb did not start: $(cat "$work/xvfb.log")"; exit 1; }
export XDG_CONFIG_HOME=$work/config SDL_AUDIODRIVER=dummy
if [ "$fonts" = small ]; then
  cat > "$work/fonts.conf" << EOF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>/usr/share/fonts/truetype/liberation</dir>
  <dir>/usr/share/fonts/truetype/dejavu</dir>
  <cachedir>$work/fontcache</cachedir>
  <include ignore_missing="yes">/etc/fonts/conf.d</include>
</fontconfig>
EOF
  export FONTCONFIG_FILE=$work/fonts.conf
  # The cache is made before the first start, as an installed system has it.
  fc-cache > /dev/null
fi
echo "$(fc-list | wc -l) fonts"

# measure FILE WINDOW-NAME PROGRAM [ARG]: appends "milliseconds kilobytes" for one start
measure() {
  local file=$1
  shift
  (cd "$build/run" && "$tools/bench-first-paint" "$@" 2> /dev/null) >> "$work/$file"
}

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR + 1) / 2)]}'; }

# In turn, so that whatever else the machine does weighs on each alike.
for _ in $(seq "$runs"); do
  measure program "About Kerno - Brevo..." "$build/run/kernobrevo"
  measure peer "Peer launcher" "$tools/bench-peer-launcher"
  measure bare "Bare window" "$tools/bench-bare-window" --text
done
column() { cut -d' ' -f"$2" "$work/$1" | median; }
ratio() { awk "BEGIN {printf \"%.2f\", $1 / $2}"; }
p=$(column program 1) q=$(column peer 1) b=$(column bare 1)
pm=$(column program 2) qm=$(column peer 2) bm=$(column bare 2)
echo "first window complete, median of $runs: program $p ms, peer $q ms (ratio $(ratio "$p" "$q")), bare window with text $b ms (ratio $(ratio "$p" "$b"))"
echo "peak resident memory then, median: program $pm kB, peer $qm kB (ratio $(ratio "$pm" "$qm")), bare window with text $bm kB (ratio $(ratio "$pm" "$bm"))"
