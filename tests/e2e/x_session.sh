# Sourced by the end-to-end runs: a desktop of their own, the real program started in its run
# folder with its own settings, and the helpers they share. Expects `program` and `run_dir` to
# be set, and `desktop` to name the desktop (by default `bare`):
#   bare             Xvfb alone, no window manager
#   openbox          Xvfb with openbox
#   weston           weston nested in Xvfb, the program a native Wayland client
#   weston-xwayland  weston nested in Xvfb with its XWayland, the program an X client of that
# Input and screenshots always go through Xvfb. On weston, Xvfb shows weston's 1024 x 768 output
# in a window at 0,0 of a larger screen; input reaches weston through that window, and the window
# queries of an XWayland run go to XWayland's display. A native Wayland client has no window
# queries: its windows are found in the screenshots.

program=$(realpath "$program") run_dir=$(realpath "$run_dir")
desktop=${desktop:-bare}
work=$(mktemp -d)
cleanup() {
  [ -n "${app_pid:-}" ] && kill "$app_pid" 2>/dev/null || true
  [ -n "${desktop_pid:-}" ] && kill "$desktop_pid" 2>/dev/null || true
  [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
# fail WHY: the run ends, saying why and what the program printed. To standard error, so that a
# failure inside $(...) is seen too.
fail() {
  {
    echo "FAIL ($desktop): $*"
    if [ -n "${app_pid:-}" ] && ! kill -0 "$app_pid" 2>/dev/null; then
      local status=0
      # Only the shell that started it can ask how it ended.
      if [ "$BASH_SUBSHELL" != 0 ]; then
        echo "--- the program is no longer running"
      elif wait "$app_pid" 2>/dev/null || status=$?; [ "$status" -gt 128 ]; then
        echo "--- the program was ended by signal $((status - 128)) ($(kill -l $((status - 128))))"
      else
        echo "--- the program ended with status $status"
      fi
      app_pid=""
    fi
    echo "--- the program printed:"; cat "$work/app.log" 2>/dev/null
    [ -s "$work/xvfb.log" ] && { echo "--- Xvfb printed:"; tail -n 30 "$work/xvfb.log"; }
    [ -f "$work/weston.log" ] && { echo "--- weston printed:"; tail -n 30 "$work/weston.log"; }
  } >&2
  exit 1
}
on_weston() { [[ $desktop == weston* ]]; }

# The screen the program sees, and what shows where no window is.
screen_w=1024 screen_h=768
background="#000000"
on_weston && background="#FF00FF"

# A display of our own.
source "$(dirname "${BASH_SOURCE[0]}")/../../tools/own_display.sh"
xvfb_size=${screen_w}x${screen_h}
on_weston && xvfb_size=1280x1024
own_display "${xvfb_size}x24" "$work" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
display=$DISPLAY
xdpyinfo > /dev/null 2>&1 || fail "Xvfb does not answer on $display"

export XDG_CONFIG_HOME=$work/config
export SDL_AUDIODRIVER=dummy
# Where the program's X windows are; none on native Wayland.
xdisplay=$display
app_env=(QT_QPA_PLATFORM=xcb)
case $desktop in
  bare) ;;
  openbox)
    openbox --sm-disable > "$work/openbox.log" 2>&1 &
    desktop_pid=$!
    for _ in $(seq 100); do
      xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
      sleep 0.05
    done
    xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id" || fail "openbox did not start"
    ;;
  weston | weston-xwayland)
    export XDG_RUNTIME_DIR=$work/runtime
    mkdir -m 700 "$XDG_RUNTIME_DIR"
    # One colour behind the windows, no panel, no lock, nothing fading in or out.
    printf '%s\n' '[core]' 'idle-time=0' '[shell]' 'background-color=0xffff00ff' \
      'panel-position=none' 'locking=false' 'startup-animation=none' 'animation=none' \
      'close-animation=none' 'focus-animation=none' > "$work/weston.ini"
    xwayland=()
    [ "$desktop" = weston-xwayland ] && xwayland=(--xwayland)
    weston --backend=x11-backend.so --use-pixman --width=$screen_w --height=$screen_h \
      --config="$work/weston.ini" --socket=kb-wayland "${xwayland[@]}" \
      --log="$work/weston.log" > /dev/null 2>&1 &
    desktop_pid=$!
    for _ in $(seq 200); do [ -S "$XDG_RUNTIME_DIR/kb-wayland" ] && break; sleep 0.05; done
    [ -S "$XDG_RUNTIME_DIR/kb-wayland" ] || fail "weston did not start"
    weston_window=""
    for _ in $(seq 100); do
      weston_window=$(xwininfo -root -tree | awk '/"Weston Compositor/ { print $1; exit }')
      [ -n "$weston_window" ] && break
      sleep 0.05
    done
    [ -n "$weston_window" ] || fail "no window of weston's on Xvfb"
    # Keys go to weston's window wherever the pointer is.
    xdotool windowfocus "$weston_window"
    if [ "$desktop" = weston ]; then
      app_env=(QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=kb-wayland DISPLAY=)
      xdisplay=""
    else
      for _ in $(seq 100); do
        xdisplay=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$work/weston.log" | head -n 1)
        [ -n "$xdisplay" ] && break
        sleep 0.05
      done
      [ -n "$xdisplay" ] || fail "weston's XWayland does not listen"
      app_env=(QT_QPA_PLATFORM=xcb WAYLAND_DISPLAY= DISPLAY=$xdisplay)
    fi
    ;;
  *) fail "no desktop '$desktop'" ;;
esac

# start_program: the program, in its run folder; its output goes to $work/app.log. A run after
# another starts once the X server has let go of the last one's windows and the desktop has had
# a moment to do the same, as when a person starts it again.
started=0
start_program() {
  if [ $started = 1 ]; then
    for _ in $(seq 100); do
      [ -z "$xdisplay" ] && break
      [ -z "$(xq xdotool search --classname kernobrevo 2> /dev/null || true)" ] && break
      sleep 0.05
    done
    sleep 0.5
  fi
  started=1
  (cd "$run_dir" && exec env "${app_env[@]}" "$program") >> "$work/app.log" 2>&1 &
  app_pid=$!
}
start_program

# An X query of the program's windows.
xq() { DISPLAY=$xdisplay "$@"; }

# warp X Y: the X pointer to X, Y, if it can go there. (`xdotool mousemove --sync` to where the
# pointer already is waits for a move that never comes.)
warp() {
  xdotool mousemove "$1" "$2"
  for _ in $(seq 20); do
    [ "$(xdotool getmouselocation | cut -d' ' -f1,2)" = "x:$1 y:$2" ] && return 0
    sleep 0.01
  done
  return 1
}
# The pointer to X, Y. Weston's X backend moves its pointer by the X pointer's travel, and puts
# it at the X pointer's place when the pointer comes into its window: on weston the pointer
# leaves that window first. Weston holds the X pointer in its window while a button is down, and
# after input as quick as xdotool's at times keeps holding it; then the two pointers have
# travelled alike since they last met, and the X pointer's place is weston's.
point() {
  on_weston && { warp $((screen_w + 100)) $((screen_h + 100)) || true; }
  warp "$1" "$2" || fail "the pointer did not go to $1,$2"
}
# Weston draws its pointer into its output: for a screenshot it is put out of the way, in the
# bottom-right corner, where nothing of it shows but its tip.
park_pointer() { on_weston && point $((screen_w - 1)) $((screen_h - 1)) || true; }

# shoot_screen: a screenshot of the screen the program sees, into $work/screen.png.
shoot_screen() {
  park_pointer
  local tip=()
  on_weston && tip=(-fill "$background" -draw "rectangle $((screen_w - 4)),$((screen_h - 4)) $screen_w,$screen_h")
  import -window root -crop "${screen_w}x${screen_h}+0+0" +repage "$work/screen.png"
  [ ${#tip[@]} = 0 ] || convert "$work/screen.png" "${tip[@]}" "$work/screen.png"
}

wait_for() { # wait_for NAME: the id of the visible window of that name
  local id=""
  for _ in $(seq 200); do
    id=$(xq xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1) && [ -n "$id" ] && break
    kill -0 "$app_pid" 2>/dev/null || fail "the program ended before a window named '$1' showed"
    sleep 0.05
  done
  [ -n "$id" ] || fail "no window named '$1'"
  echo "$id"
}
geometry_of() { # geometry_of ID: "X Y W H", the window's place on the screen and its size
  xq xwininfo -id "$1" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
    /^  Width/ { w = $NF } /^  Height/ { h = $NF } END { print x, y, w, h }'
}
# The program's windows on screen: its pop-ups (a list, a menu) are windows of their own.
shown_windows() { { xq xdotool search --onlyvisible --classname kernobrevo 2>/dev/null || true; } | wc -l; }
wait_windows() { # wait_windows N: until N of them are on screen
  for _ in $(seq 200); do [ "$(shown_windows)" -eq "$1" ] && return 0; sleep 0.05; done
  return 1
}
under_pointer() { xdotool mousemove --sync "$1" "$2" && xdotool getmouselocation --shell | sed -n 's/^WINDOW=//p'; }

# The main window, where PLAY puts it on a 1024 x 768 screen.
form_x=347 form_y=94

# find_launcher: sx, sy := the top-left corner of the launcher's window, without its frame.
find_launcher() {
  if [ -z "$xdisplay" ]; then
    # The launcher is the one black block on the screen.
    local w h x y
    for _ in $(seq 100); do
      shoot_screen
      read -r w h x y < <(convert "$work/screen.png" -alpha off -fill white +opaque "#000000" \
        -trim -format "%w %h %X %Y" info: 2>/dev/null) || true
      # The title the toolkit draws above an active window is black too: the launcher is the
      # bottom 405 rows of the block.
      [ "${w:-0}" = 269 ] && [ "${h:-0}" -ge 405 ] && [ "$h" -le 440 ] && break
      sleep 0.05
    done
    [ "${w:-0}" = 269 ] && [ "${h:-0}" -ge 405 ] && [ "$h" -le 440 ] ||
      fail "no launcher on the screen (a black block of ${w}x$h)"
    sx=${x#+} sy=$((${y#+} + h - 405))
    launcher_drawn
  else
    splash=$(wait_for "About Kerno - Brevo...")
    local w h
    read -r sx sy w h < <(geometry_of "$splash")
    [ "$w" = 269 ] && [ "$h" = 405 ] || fail "launcher is $w x $h"
    launcher_drawn
  fi
}
# launcher_drawn: until the desktop has drawn the launcher at sx, sy: black there, and the
# background in the screen's bottom-left corner.
launcher_drawn() {
  local drawn="" want="000000 ${background#\#}"
  for _ in $(seq 100); do
    shoot_screen
    drawn=$(convert "$work/screen.png" -alpha off \
      -format "%[hex:p{$((sx + 1)),$((sy + 1))}] %[hex:p{5,$((screen_h - 5))}]" info:)
    [ "$drawn" = "$want" ] && return 0
    sleep 0.05
  done
  # Where black shows on the screen, for the report.
  local black
  black=$(convert "$work/screen.png" -alpha off -fill white +opaque "#000000" -trim \
    -format "%wx%h%X%Y" info: 2>/dev/null || true)
  fail "the launcher is not drawn at $sx,$sy (pixels $drawn; black on the screen: ${black:-none})"
}

# wait_list N: until N more of the program's windows than before are on screen, as when the
# launcher's sound list has opened (1) or closed (0); on Wayland, where no window can be
# counted, a moment.
wait_list() {
  if [ -z "$xdisplay" ]; then sleep 0.5; return 0; fi
  wait_windows $((windows + $1))
}

# pick_no_sound_and_play: "(no sound)" picked in the launcher's list with the keyboard, then PLAY.
pick_no_sound_and_play() {
  [ -n "$xdisplay" ] && windows=$(shown_windows)
  point $((sx + 187)) $((sy + 340))
  xdotool click 1
  wait_list 1 || fail "the sound list did not open"
  xdotool key Down Down Down Return
  wait_list 0 || fail "the sound list did not close"
  point $((sx + 134)) $((sy + 380))
  xdotool click 1
}

# From the launcher to the device in the middle of the screen, with "(no sound)" picked.
launcher_to_play() {
  find_launcher
  # The main window waits off the screen until PLAY.
  form1=$(xq xdotool search --name '^Kerno \(Brevo\) Simulator$' | head -n 1)
  [ -n "$form1" ] || fail "no main window"
  local x y w h
  read -r x y w h < <(geometry_of "$form1")
  [ "$w" = 329 ] && [ "$h" = 580 ] || fail "main window is $w x $h"

  pick_no_sound_and_play
  for _ in $(seq 100); do
    form1=$(xq xdotool search --onlyvisible --name '^Kerno \(Brevo\) Simulator$' | head -n 1)
    [ -n "$form1" ] && read -r x y w h < <(geometry_of "$form1")
    [ "$x" = $form_x ] && [ "$y" = $form_y ] && break
    sleep 0.05
  done
  [ "$x" = $form_x ] && [ "$y" = $form_y ] ||
    fail "main window at $x,$y after PLAY, not centred at $form_x,$form_y"
  for _ in $(seq 100); do
    xq xdotool search --onlyvisible --name "^About Kerno - Brevo...\$" > /dev/null || break
    sleep 0.05
  done
  xq xdotool search --onlyvisible --name "^About Kerno - Brevo...\$" > /dev/null && fail "launcher still shown"
  return 0
}

# wait_ended WHAT: the program has ended, with status 0, soon after WHAT.
wait_ended() {
  for _ in $(seq 100); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.05; done
  kill -0 "$app_pid" 2>/dev/null && fail "$1 did not end the program"
  wait "$app_pid" || fail "the program ended with status $? after $1"
  app_pid=""
}

# Esc, with the main window focused, ends the program.
escape_ends_the_program() {
  xdotool windowfocus --sync "$form1" 2>/dev/null || xdotool windowfocus "$form1"
  xdotool key Escape
  wait_ended Esc
}

# --- the device's picture on the screen --------------------------------------------------------

# The device as it looks from start-up to the first game, outline applied, drawn by the
# simulator: the reference for the screenshots.
device_reference() {
  [ -f "$work/device.png" ] && return 0
  printf 'shot %s\n' "$work/device.png" |
    (cd "$run_dir" && XDG_CONFIG_HOME=$work/sim-config "$run_dir/kernobrevo-sim") > /dev/null ||
    fail "the simulator drew no device"
}
# device_pixels_at X Y: how many pixels of the device's outline differ on the screen from the
# device drawn with its top-left corner at X, Y (0: the whole device shows there).
device_pixels_at() {
  device_reference
  convert "$work/screen.png" -crop "329x580+$1+$2" +repage "$work/crop.png"
  convert "$work/crop.png" "$work/device.png" -composite "$work/expected.png"
  { compare -metric AE "$work/crop.png" "$work/expected.png" null: 2>&1 || true; } | cut -d" " -f1
}
# nothing_but_launcher: how many pixels of the screen, outside the launcher and its frame, are
# not the background.
nothing_but_launcher() {
  shoot_screen
  convert "$work/screen.png" -fill "$background" \
    -draw "rectangle $((sx - 64)),$((sy - 64)) $((sx + 269 + 64)),$((sy + 405 + 64))" \
    -alpha off -fill white +opaque "$background" -fill black -opaque "$background" \
    -colorspace gray -format "%[fx:round(mean*w*h)]" info:
}
# device_on_screen: form_x, form_y := where the device's picture is: on X its window's place, on
# Wayland the box of what is not background; fails unless the whole device shows there.
device_on_screen() {
  local x y w h diff=""
  for _ in $(seq 100); do
    if [ -n "$xdisplay" ]; then
      form1=$(xq xdotool search --onlyvisible --name '^Kerno \(Brevo\) Simulator$' | head -n 1)
      [ -n "$form1" ] && read -r x y w h < <(geometry_of "$form1")
      shoot_screen
    else
      # The outline leaves out the window's first column.
      shoot_screen
      read -r w h x y < <(convert "$work/screen.png" -alpha off -fill black +opaque "$background" \
        -fill white -opaque "$background" -trim -format "%w %h %X %Y" info: 2>/dev/null) || true
      x=${x#+} y=${y#+}
      [ -n "$x" ] && x=$((x - 1))
    fi
    if [ -n "$x" ] && [ "$x" -ge 0 ] && [ "$y" -ge 0 ] &&
      [ $((x + 329)) -le $screen_w ] && [ $((y + 580)) -le $screen_h ]; then
      diff=$(device_pixels_at "$x" "$y")
      [ "$diff" = 0 ] && { form_x=$x form_y=$y; return 0; }
    fi
    sleep 0.05
  done
  fail "the device does not show whole on the screen (at $x,$y; $diff pixels differ)"
}

# --- the dog, read from the screen ---------------------------------------------------------------
# The dog's place is read from screenshots: the white pixels in the box of each standing dog,
# Im_Kerno1down to Im_Kerno4down, and of the fallen dog right of platform 4, Im_Kerno5down.
# With KB_E2E_SHOTS set to a folder, the screenshots are kept there.

# The boxes, in window coordinates: Im_Kerno1down .. Im_Kerno4down, Im_Kerno5down.
boxes=("103 175 16 20" "135 176 16 19" "178 176 15 19" "210 175 15 20" "227 199 28 15")
# A lit dog shows well over a hundred white pixels in its box; an empty box none.
lit=100 dark=20

shots=0
# shoot: a screenshot into $work/screen.png; `counts` gets the white pixels in each box of the
# device at form_x, form_y.
shoot() {
  shoot_screen
  local crops=()
  for b in "${boxes[@]}"; do
    read -r x y w h <<< "$b"
    crops+=("(" mpr:shot -crop "${w}x${h}+$((form_x + x))+$((form_y + y))" +repage ")")
  done
  counts=$(convert "$work/screen.png" -colorspace gray -threshold 80% -write mpr:shot +delete \
    "${crops[@]}" -format "%[fx:round(mean*w*h)] " info:)
}
keep() { # keep NAME: the last screenshot, kept where KB_E2E_SHOTS says
  shots=$((shots + 1))
  [ -z "${KB_E2E_SHOTS:-}" ] && return 0
  mkdir -p "$KB_E2E_SHOTS"
  cp "$work/screen.png" "$KB_E2E_SHOTS/$desktop-$(printf %02d $shots)-$1.png"
}
# The dog where it stands: the one box lit, 1..4, or 5 for the fallen dog; 0 for none lit,
# - for a picture of another kind.
place_of() {
  local i=0 at=0 n
  for n in $1; do
    i=$((i + 1))
    if [ "$n" -ge $lit ]; then
      [ $at = 0 ] || { echo -; return; }
      at=$i
    elif [ "$n" -gt $dark ]; then
      echo -; return
    fi
  done
  echo $at
}
# wait_place NAME P SECONDS: shoots until the dog is at P.
wait_place() {
  local deadline=$((SECONDS + $3))
  while [ $SECONDS -le $deadline ]; do
    shoot
    [ "$(place_of "$counts")" = "$2" ] && { keep "$1"; return 0; }
    sleep 0.05
  done
  keep "$1"
  fail "$1: the dog is not at $2 (white pixels in the boxes: $counts)"
}
# start_game_a: GAME A, 19 x 11 at 175, 446, pressed in its middle, held a moment, released; the
# intro shows no dog, and after about 6.7 s it stands on platform 2.
start_game_a() {
  point $((form_x + 184)) $((form_y + 451))
  xdotool mousedown 1
  sleep 0.2
  xdotool mouseup 1
  shoot
  keep intro
  [ "$(place_of "$counts")" = 0 ] || fail "a dog in the intro (white pixels in the boxes: $counts)"
  wait_place play-starts 2 12
}
