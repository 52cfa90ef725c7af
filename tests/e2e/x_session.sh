# Sourced by the end-to-end runs: a desktop of their own, the real program started in its run
# folder with its own settings, and the helpers they share. Expects `program` and `run_dir` to
# be set, and `desktop` to name the desktop (by default `bare`):
#   bare             Xvfb alone, no window manager
#   openbox          Xvfb with openbox
#   mutter           Xvfb with GNOME's mutter as its X window manager
#   kwin             Xvfb with KDE's KWin as its X window manager (Breeze frames)
#   weston           weston nested in Xvfb, the program a native Wayland client
#   weston-xwayland  weston nested in Xvfb with its XWayland, the program an X client of that
#   mutter-wayland   mutter nested in Xvfb as a Wayland compositor, the program its client
#   kwin-wayland     KWin nested in Xvfb as a Wayland compositor, the program its client
# Input and screenshots always go through Xvfb. A nested compositor shows its 1024 x 768 output
# in a window at 0,0 of a larger screen; input reaches it through that window, and the window
# queries of an XWayland run go to XWayland's display. A native Wayland client has no window
# queries: its windows are found in the screenshots, and which of them has the keyboard in the
# protocol the program speaks (WAYLAND_DEBUG).
# Every wait is for a state (a window, a pixel, the keyboard, the program's end), up to a limit
# that only a fault reaches, also on a machine busy with other work: KB_E2E_PATIENCE seconds.

program=$(realpath "$program") run_dir=$(realpath "$run_dir")
desktop=${desktop:-bare}
patience=${KB_E2E_PATIENCE:-60}
work=$(mktemp -d)
source "$(dirname "${BASH_SOURCE[0]}")/../../tools/own_processes.sh"
cleanup() {
  end_own "${app_pid:-}" "${desktop_pid:-}" "${bus_pid:-}" "${xvfb_pid:-}"
  [ -n "${KB_E2E_KEEP:-}" ] || rm -rf "$work"
}
trap cleanup EXIT
# fail WHY: the run ends, saying why and what the program printed. To standard error, so that a
# failure inside $(...) is seen too.
fail() {
  [ -n "${KB_E2E_SHOTS:-}" ] && [ -f "$work/screen.ppm" ] && mkdir -p "$KB_E2E_SHOTS" &&
    convert "$work/screen.ppm" "$KB_E2E_SHOTS/$desktop-failed.png"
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
    # Without the Wayland protocol's own lines.
    # Where a program that will not end is stuck, when asked for.
    if [ -n "${KB_E2E_STACKS:-}" ] && [ -n "${app_pid:-}" ] && kill -0 "$app_pid" 2>/dev/null; then
      echo "--- the program's threads:"
      gdb -p "$app_pid" -batch -ex "thread apply all bt" 2>&1 | grep -E "^Thread|^#" | head -80
    fi
    echo "--- the program printed:"; grep -v '^\[ *[0-9.]*\] ' "$work/app.log" 2>/dev/null || true
    # A display whose server has gone may answer again, as another run's.
    [ -n "${xvfb_pid:-}" ] && [ "$(started_at "$xvfb_pid" || true)" != "${own_started[$xvfb_pid]:-}" ] &&
      echo "--- this run's X server ($xvfb_pid) is gone"
    # What the X server holds of the program: its windows, each with its map state and name.
    if [ -n "${xdisplay:-}" ] && [ -n "${app_pid:-}" ]; then
      echo "--- the program's windows:"
      local window
      for window in $(xq xdotool search --classname kernobrevo 2>/dev/null); do
        echo "$window $(xq xwininfo -id "$window" 2>/dev/null | awk '/Map State/ { print $NF }')" \
          "$(xq xprop -id "$window" WM_NAME _NET_WM_STATE WM_STATE 2>/dev/null | tr '\n' ' ')"
      done
    fi
    [ -s "$work/xvfb.log" ] && { echo "--- Xvfb printed:"; tail -n 30 "$work/xvfb.log"; }
    [ -s "$work/desktop.log" ] && { echo "--- $desktop printed:"; tail -n 30 "$work/desktop.log"; }
  } >&2
  exit 1
}
# Desktops whose compositor runs nested in Xvfb, and where the program is a Wayland client.
nested() { [[ $desktop == weston* || $desktop == *-wayland ]]; }
on_wayland() { [[ $desktop == weston || $desktop == *-wayland ]]; }
on_weston() { [[ $desktop == weston* ]]; }

# eventually WHAT COMMAND...: until COMMAND succeeds; fails, saying WHAT did not come about,
# after `patience` seconds or as soon as the program is found to have ended.
eventually() {
  local what=$1 deadline=$((SECONDS + patience))
  shift
  until "$@"; do
    [ -n "${app_pid:-}" ] && ! kill -0 "$app_pid" 2> /dev/null && fail "the program ended: $what"
    [ $SECONDS -ge $deadline ] && fail "$what"
    sleep 0.05
  done
}

# The screen the program sees: 1024 x 768 unless the run sets screen_w and screen_h.
screen_w=${screen_w:-1024} screen_h=${screen_h:-768}

# A display of our own.
source "$(dirname "${BASH_SOURCE[0]}")/../../tools/own_display.sh"
xvfb_size=${screen_w}x${screen_h}
nested && xvfb_size=$((screen_w + 256))x$((screen_h + 256))
own_display "${xvfb_size}x24" "$work" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
display=$DISPLAY
xdpyinfo > /dev/null 2>&1 || fail "Xvfb does not answer on $display"

export XDG_CONFIG_HOME=$work/config
export SDL_AUDIODRIVER=dummy
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
# Where the program's X windows are; none on native Wayland.
xdisplay=$display
app_env=(QT_QPA_PLATFORM=xcb)
# An X window manager: started, and running once it has said so on the root window.
x_window_manager() {
  "$@" > "$work/desktop.log" 2>&1 &
  desktop_pid=$!
  own "$desktop_pid"
  wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2> /dev/null | grep -q "window id"; }
  eventually "$desktop did not start" wm_running
}
# A nested compositor: started, and running once its socket is there and its output window is
# on Xvfb, named NAME.
nested_compositor() {
  local name=$1
  shift
  "$@" > "$work/desktop.log" 2>&1 &
  desktop_pid=$!
  own "$desktop_pid"
  eventually "$desktop did not start" test -S "$XDG_RUNTIME_DIR/kb-wayland"
  output_window() {
    nested_window=$(xwininfo -root -tree | awk -v name="$name" 'index($0, "\"" name) { print $1; exit }')
    [ -n "$nested_window" ]
  }
  eventually "no window of $desktop's on Xvfb" output_window
  # Keys go to the compositor's window wherever the pointer is.
  xdotool windowfocus "$nested_window"
}
# session_bus: a session bus of this run's own for the desktop (mutter insists on one), in
# bus_env; the program is not given it, as before.
session_bus() {
  dbus-daemon --session --fork --print-address=3 --print-pid=4 3> "$work/bus" 4> "$work/bus.pid" ||
    fail "no session bus"
  bus_pid=$(cat "$work/bus.pid")
  own "$bus_pid"
  bus_env=(env "DBUS_SESSION_BUS_ADDRESS=$(cat "$work/bus")")
}
case $desktop in
  bare) ;;
  openbox) x_window_manager openbox --sm-disable ;;
  mutter)
    session_bus
    x_window_manager "${bus_env[@]}" mutter --replace --x11 --sm-disable
    ;;
  kwin)
    # Without compositing the root keeps its colour.
    x_window_manager env KWIN_COMPOSE=N kwin_x11 --replace
    ;;
  weston | weston-xwayland)
    # One colour behind the windows, no panel, no lock, nothing fading in or out.
    printf '%s\n' '[core]' 'idle-time=0' '[shell]' 'background-color=0xffff00ff' \
      'panel-position=none' 'locking=false' 'startup-animation=none' 'animation=none' \
      'close-animation=none' 'focus-animation=none' > "$work/weston.ini"
    xwayland=()
    [ "$desktop" = weston-xwayland ] && xwayland=(--xwayland)
    nested_compositor "Weston Compositor" weston --backend=x11-backend.so --use-pixman \
      --width=$screen_w --height=$screen_h --config="$work/weston.ini" --socket=kb-wayland \
      "${xwayland[@]}"
    ;;
  mutter-wayland)
    session_bus
    nested_compositor mutter "${bus_env[@]}" MUTTER_DEBUG_DUMMY_MODE_SPECS=${screen_w}x$screen_h \
      mutter --nested --wayland --no-x11 --wayland-display=kb-wayland
    ;;
  kwin-wayland)
    # The installed binary carries a file capability that a container refuses to start; a copy
    # has none, and keeps its name, by which KWin knows its own start.
    mkdir "$work/kwin"
    cp "$(command -v kwin_wayland)" "$work/kwin/kwin_wayland"
    nested_compositor "KDE Wayland Compositor" "$work/kwin/kwin_wayland" --x11-display "$display" \
      --width $screen_w --height $screen_h --socket kb-wayland --no-lockscreen
    ;;
  *) fail "no desktop '$desktop'" ;;
esac
if on_wayland; then
  # Every message of the protocol, for who has the keyboard. The Mesa driver Qt loads for its
  # client buffers keeps a block that LeakSanitizer can only tell from the full stack.
  app_env=(QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=kb-wayland DISPLAY= WAYLAND_DEBUG=client
    "LSAN_OPTIONS=${LSAN_OPTIONS:-}${LSAN_OPTIONS:+:}fast_unwind_on_malloc=0")
  xdisplay=""
elif [ "$desktop" = weston-xwayland ]; then
  xwayland_listens() {
    xdisplay=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$work/desktop.log" | head -n 1)
    [ -n "$xdisplay" ]
  }
  eventually "weston's XWayland does not listen" xwayland_listens
  app_env=(QT_QPA_PLATFORM=xcb WAYLAND_DISPLAY= DISPLAY=$xdisplay)
fi
# A run's own additions to the program's environment (QT_SCALE_FACTOR=2, say).
app_env+=(${app_extra_env[@]+"${app_extra_env[@]}"})

# start_program: the program, in its run folder, with the arguments in `program_args` if that is
# set; its output goes to $work/app.log. A run after another starts once the X server has let go
# of the last one's windows and the desktop has had a moment to do the same, as when a person
# starts it again.
started=0
start_program() {
  if [ $started = 1 ]; then
    no_windows() { [ -z "$xdisplay" ] || [ -z "$(xq xdotool search --classname kernobrevo 2> /dev/null || true)" ]; }
    eventually "the last run's windows are not gone" no_windows
    sleep 0.5
  fi
  started=1
  : > "$work/app.log"
  (cd "$run_dir" && exec env "${app_env[@]}" "$program" ${program_args[@]+"${program_args[@]}"}) >> "$work/app.log" 2>&1 &
  app_pid=$!
  own "$app_pid"
}

# An X query of the program's windows.
xq() { DISPLAY=$xdisplay "$@"; }

# warp X Y: the X pointer to X, Y, if it can go there. (`xdotool mousemove --sync` to where the
# pointer already is waits for a move that never comes.)
warp() {
  xdotool mousemove "$1" "$2"
  local i
  for i in $(seq 200); do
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
# A nested compositor draws its pointer into its output: for a screenshot it is put out of the
# way, in the bottom-right corner, where nothing of it shows but its tip.
park_pointer() { nested && point $((screen_w - 1)) $((screen_h - 1)) || true; }

# shoot_screen: a screenshot of the screen the program sees, into $work/screen.ppm; on a nested
# compositor the corner where the pointer's tip may show is painted over in the colour of the
# empty desktop's bottom-left corner.
shoot_screen() {
  park_pointer
  local corner=()
  nested && [ -n "${background:-}" ] &&
    corner=(-fill "#$background" -draw "rectangle $((screen_w - 16)),$((screen_h - 16)) $screen_w,$screen_h")
  import -window root -crop "${screen_w}x${screen_h}+0+0" +repage -depth 8 "$work/screen.ppm"
  [ ${#corner[@]} = 0 ] || convert "$work/screen.ppm" "${corner[@]}" "$work/screen.ppm"
}

# The desktop before the program starts, once it has drawn itself (the same for a second): what
# shows where no window is.
background=""
shoot_screen
background=$(convert "$work/screen.ppm" -format "%[hex:p{5,$((screen_h - 5))}]" info:)
shoot_screen
cp "$work/screen.ppm" "$work/empty.ppm"
still=0
desktop_still() {
  sleep 0.25
  shoot_screen
  if [ "$(compare -metric AE "$work/screen.ppm" "$work/empty.ppm" null: 2>&1 || true)" = 0 ]; then
    still=$((still + 1))
  else
    still=0
    cp "$work/screen.ppm" "$work/empty.ppm"
  fi
  [ $still -ge 4 ]
}
eventually "$desktop does not settle on a picture" desktop_still
background=$(convert "$work/empty.ppm" -format "%[hex:p{5,$((screen_h - 5))}]" info:)
shoot_screen
cp "$work/screen.ppm" "$work/empty.ppm"
# Black all over: a black launcher is told from it by its frame only.
black_desktop=no
[ "$(convert "$work/empty.ppm" -format "%[fx:maxima.r+maxima.g+maxima.b]" info:)" = 0 ] &&
  black_desktop=yes

# focused_window: on native Wayland, the title of the window that has the keyboard, as the
# protocol's messages to the program last said; nothing while none has it.
focused_window() {
  perl -ne '
    $xdg{$1} = $2 if /get_xdg_surface\(new id xdg_surface@(\d+), wl_surface@(\d+)\)/;
    $top{$2} = $xdg{$1} if /xdg_surface@(\d+)\.get_toplevel\(new id xdg_toplevel@(\d+)\)/;
    $title{$top{$1}} = $2 if /xdg_toplevel@(\d+)\.set_title\("(.*)"\)/;
    $focus = $1 if /wl_keyboard@\d+\.enter\(\d+, wl_surface@(\d+)/;
    $focus = "" if /wl_keyboard@\d+\.leave\(\d+, wl_surface@(\d+)/ && $1 eq $focus;
    # A surface destroyed and its number given to another keeps no title.
    delete $title{$1} if /-> wl_surface@(\d+)\.destroy\(\)/;
    END { print $focus eq "" ? "" : ($title{$focus} // "") }' "$work/app.log"
}
# has_keyboard TITLE: the program's window of that title has the keyboard.
has_keyboard() {
  if [ -z "$xdisplay" ]; then
    [ "$(focused_window)" = "$1" ]
  else
    local id
    id=$(xq xdotool getwindowfocus 2> /dev/null) || return 1
    [ "$(xq xdotool getwindowname "$id" 2> /dev/null)" = "$1" ]
  fi
}

# wait_for NAME: the id of the visible window of that name
wait_for() {
  local id=""
  window_named() { id=$(xq xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1) && [ -n "$id" ]; }
  eventually "no window named '$1'" window_named "$1"
  echo "$id"
}
geometry_of() { # geometry_of ID: "X Y W H", the window's place on the screen and its size
  xq xwininfo -id "$1" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
    /^  Width/ { w = $NF } /^  Height/ { h = $NF } END { print x, y, w, h }'
}
# The program's windows on screen: its pop-ups (a list, a menu) are windows of their own.
shown_windows() { { xq xdotool search --onlyvisible --classname kernobrevo 2>/dev/null || true; } | wc -l; }
windows_shown() { [ "$(shown_windows)" -eq "$1" ]; }
wait_windows() { # wait_windows N WHAT: until N of them are on screen
  eventually "$2" windows_shown "$1"
}
under_pointer() { xdotool mousemove --sync "$1" "$2" && xdotool getmouselocation --shell | sed -n 's/^WINDOW=//p'; }

# The toolkit's scale (QT_SCALE_FACTOR), by which the launcher is found and clicked on native
# Wayland.
ui=${ui:-1}
# The main window, where PLAY puts it on a 1024 x 768 screen.
form_x=347 form_y=94

# find_launcher: sx, sy := the top-left corner of the launcher's window, without its frame.
find_launcher() {
  if [ -z "$xdisplay" ]; then
    launcher_block() {
      local w="" h="" x="" y=""
      shoot_screen
      if [ $black_desktop = yes ]; then
        # What is not black is the compositor's frame above the launcher, 269 wide, and what
        # the launcher shows: the launcher starts in the first black row below the frame.
        read -r w h x y < <(convert "$work/screen.ppm" -alpha off -fill white +opaque "#000000" \
          -trim -format "%w %h %X %Y" info: 2>/dev/null) || true
        [ "${w:-}" = $((269 * ui)) ] || return 1
        x=${x#+} y=${y#+}
        local below
        below=$(convert "$work/screen.ppm" -crop "1x$((screen_h - y))+$((x + 1))+$y" +repage \
          -alpha off -depth 8 txt:- | awk -F'[,:]' '/^[0-9]/ && !/#000000/ { frame = 1 } frame && /#000000/ { print $2; exit }')
        [ -n "$below" ] && [ "$below" -gt 0 ] || return 1
        sx=$x sy=$((y + below))
        return 0
      fi
      # The launcher is the one black block on the screen. The title the toolkit draws above an
      # active window is black too: the launcher is the bottom 405 rows of the block.
      read -r w h x y < <(convert "$work/screen.ppm" -alpha off -fill white +opaque "#000000" \
        -trim -format "%w %h %X %Y" info: 2>/dev/null) || true
      [ "${w:-}" = $((269 * ui)) ] && [ "$h" -ge $((405 * ui)) ] && [ "$h" -le $((440 * ui)) ] ||
        return 1
      sx=${x#+} sy=$((${y#+} + h - 405 * ui))
    }
    # Where it stays: a compositor may show it at first in one place and then put it in another.
    local last=""
    launcher_stays() {
      launcher_block || return 1
      [ "$sx,$sy" = "$last" ] && return 0
      last=$sx,$sy
      sleep 0.2
      return 1
    }
    eventually "no launcher on the screen" launcher_stays
    launcher_drawn
  else
    splash=$(wait_for "About Kerno - Brevo...")
    # Where it stays once the desktop has drawn it there: at first the desktop frames it and
    # the program centres it again with its frame.
    local w h drawn="" last=""
    placed_and_drawn() {
      read -r sx sy w h < <(geometry_of "$splash")
      [ "$w" = 269 ] && [ "$h" = 405 ] || fail "launcher is $w x $h"
      shoot_screen
      drawn=$(convert "$work/screen.ppm" -alpha off \
        -format "%[hex:p{$((sx + 1)),$((sy + 1))}] %[hex:p{5,$((screen_h - 5))}]" info:)
      local here="$sx,$sy $drawn"
      [ "$here" = "$last" ] && [ "$drawn" = "000000 $background" ] && return 0
      last=$here
      sleep 0.2
      return 1
    }
    eventually "the launcher is not drawn where it is" placed_and_drawn
    launcher_drawn
  fi
}
# launcher_drawn: until the desktop has drawn the launcher at sx, sy: black there, and the
# empty desktop's colour in the screen's bottom-left corner.
launcher_drawn() {
  local drawn="" want="000000 $background"
  is_drawn() {
    shoot_screen
    drawn=$(convert "$work/screen.ppm" -alpha off \
      -format "%[hex:p{$((sx + 1)),$((sy + 1))}] %[hex:p{5,$((screen_h - 5))}]" info:)
    [ "$drawn" = "$want" ]
  }
  is_drawn && return 0
  local deadline=$((SECONDS + patience))
  until is_drawn; do
    if [ $SECONDS -ge $deadline ]; then
      # Where black shows on the screen, for the report.
      local black
      black=$(convert "$work/screen.ppm" -alpha off -fill white +opaque "#000000" -trim \
        -format "%wx%h%X%Y" info: 2>/dev/null || true)
      fail "the launcher is not drawn at $sx,$sy (pixels $drawn; black on the screen: ${black:-none})"
    fi
    sleep 0.05
  done
}

# popup_shown: on native Wayland, 1 while the program's last pop-up (a list, a menu) is on
# screen, as the protocol's messages say: the compositor has placed it, and it is not yet gone.
popup_shown() {
  perl -ne '
    $last = $1, $shown = 0 if /get_popup\(new id xdg_popup@(\d+)/;
    $shown = 1 if /^\[[ 0-9.]*\] xdg_popup@(\d+)\.configure\(/ && $1 eq $last;
    $shown = 0 if /(-> xdg_popup@(\d+)\.destroy\(|xdg_popup@(\d+)\.popup_done\()/ && ($2 // $3) eq $last;
    END { print $shown // 0 }' "$work/app.log"
}
# wait_list N: until the launcher's sound list has opened (1) or closed (0): on X one more of
# the program's windows than before is on screen, or none more; on Wayland its pop-up is shown,
# or gone.
wait_list() {
  if [ -z "$xdisplay" ]; then
    list_is() { [ "$(popup_shown)" = "$1" ]; }
    if [ "$1" = 1 ]; then
      eventually "the sound list did not open" list_is 1
    else
      eventually "the sound list did not close" list_is 0
    fi
    return 0
  fi
  local what="the sound list did not open"
  [ "$1" = 0 ] && what="the sound list did not close"
  wait_windows $((windows + $1)) "$what"
}

# click_at X Y: a left click there. A nested compositor busy with other work may drop a click
# that comes just after the pointer's move: on native Wayland, where the protocol shows whether
# the program got the press, the click is made again while it has not.
click_at() {
  point "$1" "$2"
  if [ -n "$xdisplay" ]; then
    xdotool click 1
    return 0
  fi
  presses() { grep -c -E 'wl_pointer@[0-9]+\.button\([0-9]+, [0-9]+, 272, 1\)' "$work/app.log" || true; }
  local before deadline=$((SECONDS + patience)) again=$((SECONDS + 3))
  before=$(presses)
  xdotool click 1
  while [ "$(presses)" = "$before" ]; do
    [ $SECONDS -ge $deadline ] && fail "a click at $1,$2 never reached the program"
    if [ $SECONDS -ge $again ]; then
      point "$1" "$2"
      xdotool click 1
      again=$((SECONDS + 3))
    fi
    sleep 0.05
  done
}

# pick_no_sound_and_play: "(no sound)" picked in the launcher's list with the keyboard, then PLAY.
pick_no_sound_and_play() {
  [ -n "$xdisplay" ] && windows=$(shown_windows)
  click_at $((sx + 187 * ui)) $((sy + 340 * ui))
  wait_list 1 || fail "the sound list did not open"
  xdotool key Down Down Down Return
  wait_list 0 || fail "the sound list did not close"
  # A compositor that places windows itself may have put the launcher elsewhere meanwhile
  # (mutter, at times, once it has been clicked).
  [ -n "$xdisplay" ] || find_launcher
  click_at $((sx + 134 * ui)) $((sy + 380 * ui))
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
  centred() {
    form1=$(xq xdotool search --onlyvisible --name '^Kerno \(Brevo\) Simulator$' | head -n 1)
    [ -n "$form1" ] && read -r x y w h < <(geometry_of "$form1")
    [ "$x" = $form_x ] && [ "$y" = $form_y ]
  }
  eventually "the main window is not centred at $form_x,$form_y after PLAY" centred
  launcher_gone() { ! xq xdotool search --onlyvisible --name "^About Kerno - Brevo...\$" > /dev/null; }
  eventually "the launcher is still shown after PLAY" launcher_gone
}

source "$(dirname "${BASH_SOURCE[0]}")/wait_ended.sh"

# escape_ends WHAT: Esc, pressed on the window that has the keyboard, ends the program. A nested
# compositor busy with other work may drop a key that reaches it just as a window comes on
# screen: on native Wayland, where the protocol shows whether the program got the key, Esc is
# pressed again while it has not.
escape_ends() {
  escapes() { grep -c -E 'wl_keyboard@[0-9]+\.key\([0-9]+, [0-9]+, 1, 1\)' "$work/app.log" || true; }
  local before
  [ -z "$xdisplay" ] && before=$(escapes)
  xdotool key Escape
  if [ -z "$xdisplay" ]; then
    local deadline=$((SECONDS + patience)) again=$((SECONDS + 3))
    while kill -0 "$app_pid" 2> /dev/null && [ "$(escapes)" = "$before" ]; do
      [ $SECONDS -ge $deadline ] && fail "Esc never reached the program ($1)"
      [ $SECONDS -ge $again ] && { xdotool key Escape; again=$((SECONDS + 3)); }
      sleep 0.05
    done
  fi
  wait_ended "$1"
}

# Esc, with the main window focused, ends the program.
escape_ends_the_program() {
  xdotool windowfocus --sync "$form1" 2>/dev/null || xdotool windowfocus "$form1"
  eventually "the device does not have the keyboard" has_keyboard "Kerno (Brevo) Simulator"
  escape_ends Esc
}

# --- the device's picture on the screen --------------------------------------------------------

# The device as it looks from start-up to the first game, outline applied, drawn by the
# simulator at `zoom` (1 unless the run sets it): the reference for the screenshots. dev_w,
# dev_h := its size; dev_left, dev_top := where the outline's first pixel is, across and down.
zoom=${zoom:-1}
device_reference() {
  local reference=$work/device-$zoom.png
  if [ ! -f "$reference" ]; then
    printf 'zoom %s\nshot %s\n' "$zoom" "$reference" |
      (cd "$run_dir" && XDG_CONFIG_HOME=$work/sim-config "$run_dir/kernobrevo-sim") > /dev/null ||
      fail "the simulator drew no device at $zoom x"
  fi
  cp "$reference" "$work/device.png"
  read -r dev_w dev_h dev_left dev_top < <(convert "$reference" -format "%w %h %@" info: |
    sed 's/ [0-9]*x[0-9]*+\([0-9]*\)+\([0-9]*\)$/ \1 \2/')
}
# device_pixels_at X Y: how many pixels of the device's outline differ on the screen from the
# device drawn with its top-left corner at X, Y (0: the whole device shows there).
device_pixels_at() {
  device_reference
  convert "$work/screen.ppm" -crop "${dev_w}x$dev_h+$1+$2" +repage "$work/crop.ppm"
  convert "$work/crop.ppm" "$work/device.png" -composite "$work/expected.ppm"
  { compare -metric AE "$work/crop.ppm" "$work/expected.ppm" null: 2>&1 || true; } | cut -d" " -f1
}
# nothing_but_launcher: how many pixels of the screen, outside the launcher and its frame, are
# not as on the empty desktop.
nothing_but_launcher() {
  shoot_screen
  local box=(-fill black -draw "rectangle $((sx - 64)),$((sy - 64)) $((sx + 269 + 64)),$((sy + 405 + 64))")
  convert "$work/screen.ppm" -alpha off "${box[@]}" "$work/outside.ppm"
  convert "$work/empty.ppm" -alpha off "${box[@]}" "$work/empty-outside.ppm"
  # A desktop may draw its background anew, dithered a little differently.
  { compare -metric AE -fuzz 4% "$work/outside.ppm" "$work/empty-outside.ppm" null: 2>&1 || true; } | cut -d" " -f1
}
# device_on_screen: form_x, form_y := where the device's picture is: on X its window's place, on
# Wayland the box of what is not as on the empty desktop; fails unless the whole device shows
# there.
device_on_screen() {
  local x y w h diff=""
  device_whole() {
    x="" y=""
    if [ -n "$xdisplay" ]; then
      form1=$(xq xdotool search --onlyvisible --name '^Kerno \(Brevo\) Simulator$' | head -n 1)
      [ -n "$form1" ] && read -r x y w h < <(geometry_of "$form1")
      shoot_screen
    else
      # The outline leaves out the window's first column (or columns, at a zoom).
      shoot_screen
      device_reference
      read -r w h x y < <(convert "$work/screen.ppm" "$work/empty.ppm" -alpha off -compose difference \
        -composite -threshold 4% -trim -format "%w %h %X %Y" info: 2>/dev/null) || true
      x=${x#+} y=${y#+}
      [ -n "$x" ] && x=$((x - dev_left)) y=$((y - dev_top))
    fi
    device_reference
    [ -n "$x" ] && [ "$x" -ge 0 ] && [ "$y" -ge 0 ] &&
      [ $((x + dev_w)) -le $screen_w ] && [ $((y + dev_h)) -le $screen_h ] || return 1
    diff=$(device_pixels_at "$x" "$y")
    [ "$diff" = 0 ] && form_x=$x form_y=$y
  }
  local deadline=$((SECONDS + patience))
  until device_whole; do
    [ $SECONDS -ge $deadline ] && fail "the device does not show whole on the screen (at $x,$y; $diff pixels differ)"
    sleep 0.05
  done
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
# shoot: a screenshot into $work/screen.ppm; `counts` gets the white pixels in each box of the
# device at form_x, form_y.
shoot() {
  shoot_screen
  local crops=()
  for b in "${boxes[@]}"; do
    read -r x y w h <<< "$b"
    crops+=("(" mpr:shot -crop "${w}x${h}+$((form_x + x))+$((form_y + y))" +repage ")")
  done
  counts=$(convert "$work/screen.ppm" -colorspace gray -threshold 80% -write mpr:shot +delete \
    "${crops[@]}" -format "%[fx:round(mean*w*h)] " info:)
}
keep() { # keep NAME: the last screenshot, kept where KB_E2E_SHOTS says
  shots=$((shots + 1))
  [ -z "${KB_E2E_SHOTS:-}" ] && return 0
  mkdir -p "$KB_E2E_SHOTS"
  convert "$work/screen.ppm" "$KB_E2E_SHOTS/$desktop-$(printf %02d $shots)-$1.png"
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
# wait_place NAME P: shoots until the dog is at P.
wait_place() {
  local deadline=$((SECONDS + patience))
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
  local released=$EPOCHREALTIME
  # A program slowed by other work may still show the screen of before, every segment lit (a
  # picture of no one place), until it has taken the press and the release.
  local deadline=$((SECONDS + patience))
  shoot
  while [ "$(place_of "$counts")" = - ] && [ $SECONDS -lt $deadline ]; do
    sleep 0.05
    shoot
  done
  keep intro
  # Only a picture taken well inside the intro's 6.7 s tells (a busy machine may take longer).
  local within
  within=$(awk -v a="$released" -v b="$EPOCHREALTIME" 'BEGIN { print (b - a < 5) ? 1 : 0 }')
  [ "$within" = 0 ] || [ "$(place_of "$counts")" = 0 ] ||
    fail "a dog in the intro (white pixels in the boxes: $counts)"
  wait_place play-starts 2
}

# The first run of the program.
start_program
