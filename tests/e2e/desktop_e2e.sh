#!/usr/bin/env bash
# The real program on one desktop (see x_session.sh), driven with real input and read from the
# screen. Three runs of it:
# 1. The launcher is centred with its frame where windows may place themselves. Until PLAY
#    nothing of the device shows and it takes no input, wherever the desktop has put the
#    window, and the keyboard is the launcher's; after PLAY it shows whole, where it belongs,
#    and has the keyboard: Esc, with nothing clicked on the device, ends the program.
# 2. A drag of the picture moves the device by the pointer's travel, and a held right arrow
#    hops the dog across the platforms and off the right end.
# 3. Closing the launcher through the desktop ends the program.
# Where a compositor places windows itself, the device is checked whole on screen, not where.
# With KB_E2E_SHOTS set to a folder, the screenshots are kept there.
set -euo pipefail
desktop=$1 program=$2 run_dir=$3

source "$(dirname "$0")/x_session.sh"

# Where the device belongs after PLAY: centred where the program may place windows; where
# Wayland's compositor places it otherwise.
check_device_after_play() {
  device_on_screen
  keep after-play
  if [ -n "$xdisplay" ]; then
    [ "$form_x,$form_y" = 347,94 ] || fail "the device is at $form_x,$form_y, not centred at 347,94"
  fi
  eventually "the device does not have the keyboard after PLAY" has_keyboard "Kerno (Brevo) Simulator"
  xq xdotool search --onlyvisible --name "^About Kerno - Brevo...\$" > /dev/null 2>&1 &&
    fail "launcher still shown"
  return 0
}

# --- 1. before and after PLAY ---
find_launcher
case $desktop in
  bare | openbox | mutter | kwin)
    # Centred with the frame the window manager draws around it, once it has drawn it.
    root=$(xq xwininfo -root | sed -n 's/.*Window id: \(0x[0-9a-f]*\).*/\1/p')
    frame_centred() {
      # The frame is the window the launcher's lies in that is the root's child (KWin puts
      # a wrapper between the two).
      frame=$splash
      while parent=$(xq xwininfo -tree -id "$frame" | sed -n 's/.*Parent window id: \(0x[0-9a-f]*\).*/\1/p') &&
        [ -n "$parent" ] && [ "$parent" != "$root" ]; do
        frame=$parent
      done
      read -r fx fy fw fh < <(geometry_of "$frame")
      [ "$fx,$fy" = "$(((screen_w - fw) / 2)),$(((screen_h - fh) / 2))" ]
    }
    eventually "the launcher's frame is not centred (${fw:-?}x${fh:-?} at ${fx:-?},${fy:-?})" frame_centred
    find_launcher
    ;;
esac
eventually "the launcher does not have the keyboard at start" has_keyboard "About Kerno - Brevo..."
shoot_screen
keep before-play
others=$(nothing_but_launcher)
[ "$others" = 0 ] || fail "before PLAY $others pixels besides the launcher show"
if [ -n "$xdisplay" ]; then
  # Where the window manager has put any of the window on the screen, a drag there leaves
  # the window where it is: the device takes no input.
  form1=$(xq xdotool search --name '^Kerno \(Brevo\) Simulator$' | head -n 1)
  read -r x y w h < <(geometry_of "$form1")
  [ "$w" = 329 ] && [ "$h" = 580 ] || fail "main window is $w x $h"
  left=$((x < 0 ? 0 : x)) right=$((x + w > screen_w ? screen_w : x + w))
  if [ $left -lt $right ]; then
    point $(((left + right) / 2)) $((y + 300))
    xdotool mousedown 1 mousemove_relative 40 30 mouseup 1
    sleep 0.3
    [ "$(geometry_of "$form1")" = "$x $y $w $h" ] ||
      fail "a drag on the hidden device moved it from $x,$y to $(geometry_of "$form1")"
  fi
fi
# The keyboard is the launcher's: Esc, which ends the program from the device, does nothing.
# (A press where no window is, as the drag's, may have taken it to the desktop: a click on the
# launcher gives it back.)
point $((sx + 5)) $((sy + 5))
xdotool click 1
eventually "the launcher does not have the keyboard" has_keyboard "About Kerno - Brevo..."
xdotool key Escape
sleep 0.5
kill -0 "$app_pid" 2> /dev/null || fail "Esc before PLAY ended the program: the hidden device had the keyboard"
case $desktop in
  openbox | mutter | kwin)
    # Nothing the window manager offers reaches the hidden device: it is in no taskbar, pager
    # or switcher, Alt+Tab passes it by and an activation request (a taskbar's, wmctrl's)
    # gives it no keyboard.
    form1=$(xq xdotool search --name '^Kerno \(Brevo\) Simulator$' | head -n 1)
    states=$(xq xprop -id "$form1" _NET_WM_STATE)
    for state in _NET_WM_STATE_SKIP_TASKBAR _NET_WM_STATE_SKIP_PAGER; do
      [[ $states == *$state* ]] || fail "before PLAY the device is not in $state ($states)"
    done
    xdotool keydown alt key Tab keyup alt
    xq wmctrl -a 'Kerno (Brevo) Simulator'
    sleep 0.5
    eventually "after Alt+Tab and wmctrl -a the launcher does not have the keyboard" \
      has_keyboard "About Kerno - Brevo..."
    xdotool key Escape
    sleep 0.5
    kill -0 "$app_pid" 2> /dev/null ||
      fail "Esc after Alt+Tab and wmctrl -a ended the program before PLAY"
    ;;
esac
pick_no_sound_and_play
check_device_after_play
escape_ends "Esc after PLAY"

# --- 2. the drag and the dog ---
start_program
find_launcher
pick_no_sound_and_play
check_device_after_play
# On the picture below the screen: by 140 across and 60 down, or back where there is no room.
dx=140 dy=60
[ $((form_x + dx + 329)) -le $screen_w ] || dx=-140
[ $((form_y + dy + 580)) -le $screen_h ] || dy=-60
from_x=$form_x from_y=$form_y
point $((form_x + 165)) $((form_y + 300))
if nested; then
  # The compositor moves the window, from the press on, once the program has asked it to: the
  # button is still down then.
  xdotool mousedown 1 sleep 0.3 mousemove_relative -- $((dx * 2 / 7)) $((dy / 3)) sleep 0.3 \
    mousemove_relative -- $((dx * 5 / 7)) $((dy * 2 / 3)) sleep 0.3 mouseup 1
else
  # All at once.
  xdotool mousedown 1 mousemove_relative -- $((dx * 2 / 7)) $((dy / 3)) \
    mousemove_relative -- $((dx * 5 / 7)) $((dy * 2 / 3)) mouseup 1
fi
dragged() {
  device_on_screen
  [ "$form_x,$form_y" = "$((from_x + dx)),$((from_y + dy))" ]
}
eventually "dragged by $dx,$dy from $from_x,$from_y, the device is not there" dragged
keep dragged

start_game_a
# Held: hops over platforms 2, 3 and 4 and falls off the right end.
xdotool keydown Right
wait_place held-right 5
xdotool keyup Right
escape_ends "Esc in the game"

# --- 3. the launcher closed through the desktop ---
start_program
find_launcher
case $desktop in
  bare)
    # No window manager, no close button: another client destroys the window.
    xdotool windowclose "$splash"
    ;;
  openbox)
    # Openbox draws a close button on the launcher's frame, at the title bar's right end.
    point $((sx + 269 - 10)) $((sy - 10))
    xdotool click 1
    ;;
  weston-xwayland)
    # Weston draws the frame of an X window, with a close button at its right end.
    point $((sx + 269 - 14)) $((sy - 14))
    xdotool click 1
    ;;
  weston)
    # Weston offers no close of a Wayland window: the close button is the one the program's
    # toolkit draws on the launcher's title bar.
    point $((sx + 269 - 14)) $((sy - 15))
    xdotool click 1
    ;;
  mutter | mutter-wayland)
    # Alt+F4, the desktop's own close of the window that has the keyboard.
    eventually "the launcher does not have the keyboard" has_keyboard "About Kerno - Brevo..."
    xdotool key alt+F4
    ;;
  kwin)
    # KWin's shortcuts need its session services; a pager's close request (_NET_CLOSE_WINDOW)
    # goes the way of its menu's Close.
    xq wmctrl -c "About Kerno - Brevo..."
    ;;
  kwin-wayland)
    # The close button of KWin's Breeze frame, at the title bar's right end.
    point $((sx + 269 - 18)) $((sy - 19))
    xdotool click 1
    ;;
esac
wait_ended "closing the launcher"
