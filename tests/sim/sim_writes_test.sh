#!/usr/bin/env bash
# What the simulator may write: by default nothing of the user's (it runs on a store of its own,
# seeded from the user's), with --store the file named, and `shot` pictures only, never over a
# file that is not a PNG picture.
#   sim_writes_test.sh SIM RUN_DIR
set -euo pipefail
sim=$1 run_dir=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/config/Orvane" "$work/run" "$work/tmp" "$work/runtime"
chmod 700 "$work/runtime"
export TMPDIR=$work/tmp XDG_RUNTIME_DIR=$work/runtime
cp -r "$run_dir/SOUND" "$work/run/SOUND"
user="$work/config/Orvane/KernoBrevo.conf"
printf '[General]\nHiScoreA=55\nHiScoreB=7\nSoundMode=1\n' > "$user"
cp "$user" "$work/user-before"
fail=0
check() { # check WHAT EXPECTED ACTUAL
  if [ "$2" != "$3" ]; then echo "$1: expected [$2], got [$3]"; fail=1; fi
}
sim_run() { # sim_run [ARG...] < SCRIPT: the output in $out, the status in $status
  status=0
  out=$(cd "$work/run" && XDG_CONFIG_HOME="$work/config" timeout 20 "$sim" "$@" 2> "$work/stderr") ||
    status=$?
}

# The user's store seeds the run, which changes it for itself alone.
sim_run <<'SCRIPT'
print settings
select (no sound)
play
menu hiscore
zoom 4
print settings
SCRIPT
check "seeded, then changed in the run" \
  "settings SoundMode=1 HiScoreA=55 HiScoreB=7
beep @0
settings SoundMode=2 HiScoreA=0 HiScoreB=0" "$out"
check "the status of a run on its own store" 0 "$status"
cmp -s "$work/user-before" "$user" || { echo "the user's store was written:"; cat "$user"; fail=1; }
leftovers=$(find "$work/config" -newer "$work/user-before" -not -type d | wc -l)
check "files written beside the user's store" 0 "$leftovers"

# --store FILE is read and written.
printf '[General]\nHiScoreB=9\n' > "$work/given.conf"
sim_run --store "$work/given.conf" <<'SCRIPT'
print settings
menu hiscore
SCRIPT
check "--store is read" "settings SoundMode=- HiScoreA=- HiScoreB=9" "$(head -1 <<< "$out")"
grep -q '^HiScoreB=0' "$work/given.conf" || { echo "--store was not written"; fail=1; }
cmp -s "$work/user-before" "$user" || { echo "the user's store was written with --store"; fail=1; }

# shot: a PNG picture is replaced, anything else named .png is refused and left as it was.
sim_run <<< "$(printf 'shot %s\n' "$work/a.png")"
check "a new picture" 0 "$status"
sim_run <<< "$(printf 'shot %s\n' "$work/a.png")"
check "a picture replaced" 0 "$status"
printf 'export PATH\n' > "$work/text.png"
sim_run <<< "$(printf 'print readout\nshot %s\n' "$work/text.png")"
check "a text named .png: the status" 2 "$status"
check "a text named .png: what is said" \
  "kernobrevo-sim: line 2: shot replaces only a PNG picture, and $work/text.png is none" \
  "$(cat "$work/stderr")"
check "a text named .png: left as it was" "export PATH" "$(cat "$work/text.png")"
mkfifo "$work/pipe.png"
sim_run <<< "$(printf 'shot %s\n' "$work/pipe.png")"
check "a pipe named .png: the status" 2 "$status"
mkdir "$work/folder.png"
sim_run <<< "$(printf 'shot %s\n' "$work/folder.png")"
check "a folder named .png: the status" 2 "$status"
ln -s "$work/text.png" "$work/link.png"
sim_run <<< "$(printf 'shot %s\n' "$work/link.png")"
check "a link to a text: the status" 2 "$status"
check "a link to a text: its text left as it was" "export PATH" "$(cat "$work/text.png")"

# Its own store goes with it, whether the script ends or a signal ends the run.
[ -z "$(ls -A "$work/tmp")" ] || { echo "left behind: $(ls "$work/tmp")"; fail=1; }
for signal in INT TERM; do
  mkfifo "$work/script-pipe"
  (cd "$work/run" && XDG_CONFIG_HOME="$work/config" exec "$sim" < "$work/script-pipe" \
    > /dev/null 2>&1) &
  sim_pid=$!
  exec 7> "$work/script-pipe"
  for _ in $(seq 100); do ls "$work/tmp" | grep -q 'Simulator-' && break; sleep 0.05; done
  ls "$work/tmp" | grep -q 'Simulator-' || { echo "no store of its own seen"; fail=1; }
  kill -s "$signal" "$sim_pid"
  wait "$sim_pid" 2> /dev/null || true
  exec 7>&-
  rm "$work/script-pipe"
  for _ in $(seq 100); do [ -z "$(ls -A "$work/tmp")" ] && break; sleep 0.05; done
  [ -z "$(ls -A "$work/tmp")" ] || { echo "SIG$signal left $(ls "$work/tmp")"; fail=1; }
done

[ "$fail" = 0 ] && echo "the simulator wrote only what it was told to"
exit "$fail"
