#!/usr/bin/env bash
# What --record and --replay do with files, on the real program: --record replaces only a
# recording and never waits for a pipe with no reader; --replay ends as the recorded run ended,
# and leaves no folder behind whatever ends it.
#   recording_files_test.sh RUN_DIR
set -euo pipefail
run_dir=$1
work=$(mktemp -d)
source "$(dirname "$0")/../../tools/own_display.sh"
cleanup() {
  end_own ${program_pid:-} ${xvfb_pid:-}
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/config" "$work/tmp" "$work/runtime"
chmod 700 "$work/runtime"
export XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime TMPDIR=$work/tmp
export QT_QPA_PLATFORM=offscreen
fail=0
# As the end-to-end runs wait on a loaded machine: up to this many seconds for each step.
patience=${KB_E2E_PATIENCE:-60}
problem() { echo "$*"; fail=1; }
# until SECONDS COMMAND...: true once COMMAND holds, false if it still does not after SECONDS.
until_true() {
  local limit=$(( $1 * 20 )); shift
  for _ in $(seq "$limit"); do "$@" && return 0; sleep 0.05; done
  return 1
}
start() { # start ARG...: the program in the background, its stderr in $work/stderr
  (cd "$run_dir" && exec ./kernobrevo "$@" 2> "$work/stderr" > "$work/stdout") &
  program_pid=$!
  own "$program_pid"
}
alive() { kill -0 "$program_pid" 2> /dev/null; }
said() { grep -qF -- "$1" "$work/stderr"; }
stop() { kill "$program_pid" 2> /dev/null || true; wait "$program_pid" 2> /dev/null || true; }
no_leftover() { [ -z "$(ls -A "$work/tmp")" ]; }

# --record over a file that is not a recording: refused, and the file is kept.
printf '[General]\nHiScoreA=120\n' > "$work/store.conf"
cp "$work/store.conf" "$work/store-before"
status=0
(cd "$run_dir" && timeout "$patience" ./kernobrevo --record "$work/store.conf") 2> "$work/stderr" ||
  status=$?
[ "$status" = 2 ] || problem "--record over a store: status $status"
said "--record replaces only a recording, and $work/store.conf is none" ||
  problem "--record over a store said: $(cat "$work/stderr")"
cmp -s "$work/store.conf" "$work/store-before" || problem "--record changed the store"

# --record over a recording replaces it.
printf '# Kerno (Brevo), a game recorded as it was played: an old one\nwait 99999999\n' \
  > "$work/old.sim"
start --record "$work/old.sim"
until_true "$patience" grep -q '^autorepeat ' "$work/old.sim" || problem "no recording over the old one"
grep -q 99999999 "$work/old.sim" && problem "the old recording was not replaced"
stop

# A pipe with no reader: the game starts unrecorded at once, and says so.
mkfifo "$work/no-reader"
start --record "$work/no-reader"
until_true "$patience" said "kernobrevo: the recording $work/no-reader is not complete" ||
  problem "a pipe with no reader: nothing said: $(cat "$work/stderr")"
alive || problem "a pipe with no reader ended the program"
stop

# (A pipe whose reader leaves, and writes that fail: RecordingFileTest.)

# --replay ends as the recorded run ended: its two lines on standard error, then the program.
for ending in "select (no sound)\nplay\nmenu exit" "select (no sound)\nplay\nwait 50\nprint readout"; do
  printf "$ending\n" > "$work/short.sim"
  start --replay "$work/short.sim"
  until_true "$patience" bash -c "! kill -0 $program_pid 2> /dev/null" ||
    problem "a replay of [$ending] did not end"
  stop
  grep -q '^state InGame=' "$work/stderr" && grep -q '^lit ' "$work/stderr" ||
    problem "a replay of [$ending] ended without its two lines: $(cat "$work/stderr")"
  until_true 5 no_leftover || problem "a replay of [$ending] left $(ls "$work/tmp")"
done

# --replay ended by a signal leaves no folder behind.
printf 'select (no sound)\nplay\nwait 600000\n' > "$work/long.sim"
for signal in INT TERM HUP; do
  start --replay "$work/long.sim"
  until_true "$patience" bash -c "ls '$work/tmp' | grep -q 'Simulator-'" || problem "no replay folder"
  kill -s "$signal" "$program_pid"
  wait "$program_pid" 2> /dev/null || true
  until_true 5 no_leftover || problem "SIG$signal left $(ls "$work/tmp")"
done
# ... nor a lost display.
if own_display 640x480x24 "$work"; then
  QT_QPA_PLATFORM=xcb start --replay "$work/long.sim"
  until_true "$patience" bash -c "ls '$work/tmp' | grep -q 'Simulator-'" || problem "no replay folder on X"
  kill "$xvfb_pid"
  until_true "$patience" bash -c "! kill -0 $program_pid 2> /dev/null" || problem "the display gone, it runs on"
  stop
  until_true 5 no_leftover || problem "a lost display left $(ls "$work/tmp")"
else
  problem "no display of its own: $(cat "$work/xvfb.log")"
fi

[ "$fail" = 0 ] && echo "the recordings' files are as they should be"
exit "$fail"
