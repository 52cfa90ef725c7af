#!/usr/bin/env bash
# The real program as a blind player meets it with the real screen reader: Debian's Orca on
# openbox, on a display, a session bus and an accessibility bus of this run's own, its speech
# going through speech-dispatcher to a module that writes each utterance to a file (the
# transcript) instead of a sound card. The player picks a sound by ear, reaches PLAY by Tab,
# hears the alarm time while T is held and the best score while A is held, asks Where Am I for
# the readout, and ends with Esc; then a recorded game's first strike is heard scoring.
# usage: orca_e2e.sh PROGRAM RUN_DIR
set -euo pipefail
source "$(dirname "$0")/own_run.sh"
cleanup() {
  end_own ${app_pid:-} ${orca_pid:-} ${wm_pid:-} ${a11y_pid:-} ${bus_pid:-} ${xvfb_pid:-}
  # speech-dispatcher, started by Orca on this run's runtime folder, ends with its socket.
  [ -f "$work/runtime/speech-dispatcher/pid/speech-dispatcher.pid" ] &&
    kill "$(cat "$work/runtime/speech-dispatcher/pid/speech-dispatcher.pid")" 2> /dev/null
  [ -n "${KB_E2E_TRANSCRIPT:-}" ] && cp "$work/spoken" "$KB_E2E_TRANSCRIPT" && cp "$work/orca.log" "$KB_E2E_TRANSCRIPT.orca.log"
  remove_work
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  echo "--- Orca said:" >&2
  cat "$work/spoken" >&2 2> /dev/null || true
  echo "--- the program printed:" >&2
  cat "$work/app.log" >&2 2> /dev/null || true
  exit 1
}
own_display 1024x768x24 "$work" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
own_a11y_bus "$work" || fail "no accessibility bus: $(cat "$work/a11y-bus.log")"
# As a screen reader user's session has it: the toolkit serves the bus because the screen reader
# has asked (the bus's ScreenReaderEnabled), not because it is told to anyway.
unset QT_LINUX_ACCESSIBILITY_ALWAYS_ON

export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime \
  XDG_DATA_HOME=$work/data XDG_CACHE_HOME=$work/cache SDL_AUDIODRIVER=dummy
mkdir -p "$HOME" "$XDG_CONFIG_HOME/Orvane" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" \
  "$XDG_CONFIG_HOME/speech-dispatcher/modules"
mkdir -m 700 "$XDG_RUNTIME_DIR"
# Speech to the transcript: speech-dispatcher's generic module runs a command per utterance,
# and its sound output is libao's null driver.
cat > "$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf" << EOF
AddModule "transcript" "sd_generic" "transcript.conf"
DefaultModule transcript
AudioOutputMethod "libao"
EOF
cat > "$XDG_CONFIG_HOME/speech-dispatcher/modules/transcript.conf" << EOF
GenericExecuteSynth "printf '%s\\\\n' \'\$DATA\' >> $work/spoken"
AddVoice "en" "MALE1" "transcript"
GenericLanguage "en" "en" "utf-8"
GenericLanguage "en-us" "en" "utf-8"
EOF
printf 'default_driver=null\n' > "$HOME/.libao"
touch "$work/spoken"

openbox > "$work/openbox.log" 2>&1 &
wm_pid=$!
own "$wm_pid"
/usr/bin/python3 "$here/run_orca.py" "$work/orca.log" "$work/orca-prefs" > "$work/orca.out" 2>&1 &
orca_pid=$!
own "$orca_pid"

# The transcript from the line `from` on.
said_from=0
said() { tail -n +"$((said_from + 1))" "$work/spoken"; }
# Waits until Orca has said a line matching the extended regular expression, whole; the next
# wait looks at what comes after it.
hears() {
  local line deadline=$((SECONDS + patience))
  while :; do
    line=$(said | grep -nxE -m 1 "$1" | cut -d: -f1) && [ -n "$line" ] && break
    [ $SECONDS -ge $deadline ] && fail "Orca did not say '$1'"
    kill -0 "$orca_pid" 2> /dev/null || fail "Orca ended: $(cat "$work/orca.out")"
    sleep 0.05
  done
  heard=$(said | sed -n "${line}p")
  echo "heard: $heard"
  said_from=$((said_from + line))
}
# Waits until Orca has said nothing new for a moment, then looks on from there.
quiet() {
  local before
  while before=$(wc -l < "$work/spoken") && sleep 0.5 && [ "$(wc -l < "$work/spoken")" != "$before" ]; do :; done
  said_from=$(wc -l < "$work/spoken")
}
# Says nothing matching the extended regular expression from here on, until now.
never_said() {
  if said | grep -qxE "$1"; then fail "Orca said '$1'"; fi
}
press() {
  xdotool "$@"
}
run() {
  (cd "$run_dir" && exec env QT_QPA_PLATFORM=xcb "$program" "$@") > "$work/app.log" 2>&1 &
  app_pid=$!
  own "$app_pid"
}

hears "Screen reader on\."

# --- the launcher by ear: nothing stored, so no choice yet ---
run
hears "About Kerno - Brevo dot dot dot "
hears "Pick a sound output, then press PLAY\."
hears "Sound mode combo box\."
hears " Up and Down pick, Enter plays\."
quiet
press key Down
hears "notification Windows MM\."
press key Down
hears "notification DirectSound\."
press key Down
hears "notification \(no sound\)\.?"
press key Tab
hears "PLAY push button\."
hears "Starts the device with the sound mode picked; disabled until one is picked\."
quiet
press key Tab
hears "The maker's web site link\."
press key shift+Tab
hears "PLAY push button\."
quiet
press key Return

# --- the device: its window, its keys, its readout ---
hears "Kerno \(Brevo\) Simulator frame\."
hears "Reset, 12:00 AM\."
hears " A and B are GAME A and GAME B: .*"
hears " Esc ends the program\."
quiet
press keydown t
hears "notification Alarm 12:00 PM\."
press keyup t
hears "notification [0-9]+:[0-9][0-9] [AP]M\."
clock=${heard#notification }
quiet
# Orca's Where Am I (the keypad's Enter) gets the readout (a minute on, the next one).
press key KP_Enter
hears "Kerno \(Brevo\) Simulator frame [0-9]+:[0-9][0-9] [AP]M\."
case $heard in
  "Kerno (Brevo) Simulator frame $clock"*) ;;
  *) [ "$(date +%S)" -lt 5 ] || fail "Where Am I did not read the clock ($clock)" ;;
esac
quiet
press keydown a
hears "notification Best score 0\."
press keyup a
hears "notification Score 0\."
quiet
# The game's own frames say nothing new: the readout has not changed.
sleep 2
never_said "notification .*"
press key Escape
wait_ended Esc

# --- a recorded game, shown as it was played: its first strike scores 1 ---
said_from=$(wc -l < "$work/spoken")
run --replay "$here/first_strike.sim"
hears "notification Score 0\."
hears "notification Score 1\."
# What the replay does after its recording is not this run's concern (Esc above ended a game).
kill "$app_pid"
wait "$app_pid" || true
app_pid=""
echo "OK"
