# Sourced by the end-to-end runs: a display of their own under Xvfb, the real program started in
# its run folder with its own settings, and the helpers they share. Expects `program` and
# `run_dir` to be set.

program=$(realpath "$program") run_dir=$(realpath "$run_dir")
work=$(mktemp -d)
display=""
cleanup() {
  [ -n "${app_pid:-}" ] && kill "$app_pid" 2>/dev/null || true
  [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; echo "--- the program printed:"; cat "$work/app.log"; exit 1; }

# A display of our own, on the first free number.
for n in $(seq 90 140); do
  if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then display=":$n"; break; fi
done
[ -n "$display" ] || fail "no free display number"
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp > "$work/xvfb.log" 2>&1 &
xvfb_pid=$!
export DISPLAY=$display
for _ in $(seq 100); do xdpyinfo > /dev/null 2>&1 && break; sleep 0.05; done
xdpyinfo > /dev/null 2>&1 || fail "Xvfb did not start"

export XDG_CONFIG_HOME=$work/config
export SDL_AUDIODRIVER=dummy
(cd "$run_dir" && exec "$program") > "$work/app.log" 2>&1 &
app_pid=$!

wait_for() { # wait_for NAME: the id of the visible window of that name
  local id=""
  for _ in $(seq 200); do
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1) && [ -n "$id" ] && break
    sleep 0.05
  done
  [ -n "$id" ] || fail "no window named '$1'"
  echo "$id"
}
# The program's windows on screen: its pop-ups (a list, a menu) are windows of their own.
shown_windows() { xdotool search --onlyvisible --classname kernobrevo 2>/dev/null | wc -l; }
wait_windows() { # wait_windows N: until N of them are on screen
  for _ in $(seq 200); do [ "$(shown_windows)" -eq "$1" ] && return 0; sleep 0.05; done
  return 1
}
under_pointer() { xdotool mousemove --sync "$1" "$2" && xdotool getmouselocation --shell | sed -n 's/^WINDOW=//p'; }

# The main window, where PLAY puts it on a 1024 x 768 screen.
form_x=347 form_y=94

# From the launcher to the device in the middle of the screen, with "(no sound)" picked.
launcher_to_play() {
  splash=$(wait_for "About Kerno - Brevo...")
  eval "$(xdotool getwindowgeometry --shell "$splash")"
  [ "$WIDTH" = 269 ] && [ "$HEIGHT" = 405 ] || fail "launcher is $WIDTH x $HEIGHT"
  local sx=$X sy=$Y

  # The main window waits off the screen until PLAY.
  form1=$(xdotool search --name '^Kerno \(Brevo\) Simulator$' | head -n 1)
  [ -n "$form1" ] || fail "no main window"
  eval "$(xdotool getwindowgeometry --shell "$form1")"
  [ "$WIDTH" = 329 ] && [ "$HEIGHT" = 580 ] || fail "main window is $WIDTH x $HEIGHT"

  # Pick "(no sound)": open the list, then its third entry, with the keyboard.
  local windows
  windows=$(shown_windows)
  xdotool mousemove --sync $((sx + 187)) $((sy + 340)) click 1
  wait_windows $((windows + 1)) || fail "the sound list did not open"
  xdotool key Down Down Down Return
  wait_windows "$windows" || fail "the sound list did not close"
  # PLAY
  xdotool mousemove --sync $((sx + 134)) $((sy + 380)) click 1
  for _ in $(seq 100); do
    eval "$(xdotool getwindowgeometry --shell "$form1")"
    [ "$X" = $form_x ] && [ "$Y" = $form_y ] && break
    sleep 0.05
  done
  [ "$X" = $form_x ] && [ "$Y" = $form_y ] ||
    fail "main window at $X,$Y after PLAY, not centred at $form_x,$form_y"
  for _ in $(seq 100); do
    xdotool search --onlyvisible --name "^About Kerno - Brevo...\$" > /dev/null || break
    sleep 0.05
  done
  xdotool search --onlyvisible --name "^About Kerno - Brevo...\$" > /dev/null && fail "launcher still shown"
  return 0
}

# Esc, with the main window focused, ends the program.
escape_ends_the_program() {
  xdotool windowfocus --sync "$form1" 2>/dev/null || xdotool windowfocus "$form1"
  xdotool key Escape
  for _ in $(seq 100); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.05; done
  kill -0 "$app_pid" 2>/dev/null && fail "Esc did not end the program"
  wait "$app_pid" || fail "the program ended with status $?"
  app_pid=""
}
