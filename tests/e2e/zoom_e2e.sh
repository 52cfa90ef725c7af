#!/usr/bin/env bash
# The device at the sizes between the whole ones, on a desktop of 1920 x 1080 (see x_session.sh):
# after PLAY, + steps it by a quarter to the largest size that fits (1.75x, 576 x 1015), and once
# more changes nothing. At each size the whole device shows, as the simulator draws it at that
# size, and its window stays on the screen: where the program places its window (X), centred,
# where the compositor does (Wayland), wherever it puts it. A press on TIME at its place at the
# largest size reaches it, and a drag moves the device by the pointer's travel.
# `zoom_e2e.sh DESKTOP PROGRAM RUN_DIR scaled`: native Wayland with QT_SCALE_FACTOR=2 on a
# 1600 x 1300 output, where the device at 1x is 658 x 1160: the whole window takes the mouse
# (a press on TIME, near the window's bottom-right, reaches it).
# With KB_E2E_SHOTS set to a folder, the screenshots are kept there.
set -euo pipefail
desktop=$1 program=$2 run_dir=$3 kind=${4:-steps}
if [ "$kind" = scaled ]; then
  screen_w=1600 screen_h=1300 zoom=2 ui=2
  app_extra_env=(QT_SCALE_FACTOR=2)
else
  screen_w=1920 screen_h=1080
fi

source "$(dirname "$0")/x_session.sh"

# TIME's button, 19 x 11 at 235, 446 at 1x: its middle at the zoom, in the device.
time_x() { awk -v z="$zoom" 'BEGIN { printf "%d", 244.5 * z }'; }
time_y() { awk -v z="$zoom" 'BEGIN { printf "%d", 451.5 * z }'; }
# pixels_changed_in_time: how many pixels of TIME's button differ from the device as drawn,
# which shows it raised.
pixels_changed_in_time() {
  local box
  box=$(awk -v z="$zoom" 'BEGIN { printf "%dx%d+%d+%d", 19 * z, 11 * z, 235 * z, 446 * z }')
  convert "$work/screen.ppm" -crop "${dev_w}x$dev_h+$form_x+$form_y" +repage -crop "$box" +repage \
    "$work/time-shown.ppm"
  convert "$work/device.png" -crop "$box" +repage -background black -flatten "$work/time-drawn.ppm"
  { compare -metric AE -fuzz 4% "$work/time-shown.ppm" "$work/time-drawn.ppm" null: 2>&1 || true; } |
    cut -d" " -f1
}
# press_time_reaches_it: TIME pressed at its place shows the pressed button; released, the
# raised one again.
press_time_reaches_it() {
  point $((form_x + $(time_x))) $((form_y + $(time_y)))
  xdotool mousedown 1
  pressed() { shoot_screen && [ "$(pixels_changed_in_time)" -gt 10 ]; }
  eventually "a press on TIME at $((form_x + $(time_x))),$((form_y + $(time_y))) does not reach it" pressed
  keep time-pressed
  xdotool mouseup 1
  released() { shoot_screen && [ "$(pixels_changed_in_time)" -le 10 ]; }
  eventually "TIME does not come up again" released
}
# The device's window, on X, is where it shows.
window_is_the_device() {
  [ -z "$xdisplay" ] && return 0
  local x y w h
  read -r x y w h < <(geometry_of "$form1")
  [ "$w x $h" = "$dev_w x $dev_h" ] || fail "the window is $w x $h at $zoom x, not $dev_w x $dev_h"
}

find_launcher
pick_no_sound_and_play
device_on_screen
keep after-play
eventually "the device does not have the keyboard after PLAY" has_keyboard "Kerno (Brevo) Simulator"

if [ "$kind" = scaled ]; then
  press_time_reaches_it
  escape_ends "Esc at QT_SCALE_FACTOR=2"
  exit 0
fi

# + to the largest size that fits, and once more.
for zoom in 1.25 1.5 1.75 1.75; do
  xdotool key plus
  device_on_screen
  keep "zoom-$zoom"
  window_is_the_device
  # Shown anew on Wayland, it has the keyboard again.
  eventually "the device does not have the keyboard at $zoom x" has_keyboard "Kerno (Brevo) Simulator"
  if [ -n "$xdisplay" ]; then
    # Its middle where it was, at the screen's: 960, 540, within the rounding to whole pixels.
    mid_x=$((2 * form_x + dev_w)) mid_y=$((2 * form_y + dev_h))
    [ $((mid_x - 1920)) -ge -2 ] && [ $((mid_x - 1920)) -le 2 ] && [ $((mid_y - 1080)) -ge -2 ] &&
      [ $((mid_y - 1080)) -le 2 ] ||
      fail "at $zoom x the device is at $form_x,$form_y: its middle is not the screen's"
  fi
done

# The drag, on the picture below the screen, by 140 across and 15 down (or back): its end well
# away from the screen's edges, where KWin snaps a window to them.
dx=140 dy=15
[ $((form_x + dx + dev_w)) -le $((screen_w - 12)) ] || dx=-140
[ $((form_y + dy + dev_h)) -le $((screen_h - 12)) ] || dy=-15
[ $((form_y + dy)) -ge 12 ] || dy=0
from_x=$form_x from_y=$form_y
point $((form_x + dev_w / 2)) $((form_y + 300))
if nested; then
  xdotool mousedown 1 sleep 0.3 mousemove_relative -- $((dx / 3)) $((dy / 3)) sleep 0.3 \
    mousemove_relative -- $((dx - dx / 3)) $((dy - dy / 3)) sleep 0.3 mouseup 1
else
  xdotool mousedown 1 mousemove_relative -- $((dx / 3)) $((dy / 3)) \
    mousemove_relative -- $((dx - dx / 3)) $((dy - dy / 3)) mouseup 1
fi
dragged() {
  device_on_screen
  [ "$form_x,$form_y" = "$((from_x + dx)),$((from_y + dy))" ]
}
eventually "dragged by $dx,$dy from $from_x,$from_y, the device is not there" dragged
keep dragged

# - back to 1x and + again: the whole device at each size.
for step in minus:1.5 minus:1.25 minus:1 plus:1.25 plus:1.5 plus:1.75; do
  zoom=${step#*:}
  xdotool key "${step%:*}"
  device_on_screen
  window_is_the_device
  eventually "the device does not have the keyboard at $zoom x" has_keyboard "Kerno (Brevo) Simulator"
done
keep back-at-1.75x
# (TIME shows the alarm's time, not the screen the reference shows: it comes last.)
press_time_reaches_it
eventually "the device does not have the keyboard after TIME" has_keyboard "Kerno (Brevo) Simulator"
escape_ends "Esc after the zoom"
