#!/usr/bin/env bash
# Game A in the real program under Xvfb, with real X input: GAME A pressed and released with
# the mouse on the device's button, the intro, then the arrow keys. The dog's place is read
# from screenshots: the white pixels in the box of each standing dog, Im_Kerno1down to
# Im_Kerno4down, and of the fallen dog right of platform 4, Im_Kerno5down. One press moves
# it one platform; a held right arrow hops it to the right end and off it.
# With KB_E2E_SHOTS set to a folder, the screenshots are kept there.
set -euo pipefail
program=$1 run_dir=$2

source "$(dirname "$0")/x_session.sh"

# The boxes, in window coordinates: Im_Kerno1down .. Im_Kerno4down, Im_Kerno5down.
boxes=("103 175 16 20" "135 176 16 19" "178 176 15 19" "210 175 15 20" "227 199 28 15")
# A lit dog shows well over a hundred white pixels in its box; an empty box none.
lit=100 dark=20

shots=0
# shoot: a screenshot of the whole screen into $work/shot.png; `counts` gets the white pixels
# in each box.
shoot() {
  import -window root "$work/shot.png"
  local crops=()
  for b in "${boxes[@]}"; do
    read -r x y w h <<< "$b"
    crops+=("(" mpr:shot -crop "${w}x${h}+$((form_x + x))+$((form_y + y))" +repage ")")
  done
  counts=$(convert "$work/shot.png" -colorspace gray -threshold 80% -write mpr:shot +delete \
    "${crops[@]}" -format "%[fx:round(mean*w*h)] " info:)
}
keep() { # keep NAME: the last screenshot, kept where KB_E2E_SHOTS says
  shots=$((shots + 1))
  [ -z "${KB_E2E_SHOTS:-}" ] && return 0
  mkdir -p "$KB_E2E_SHOTS"
  cp "$work/shot.png" "$KB_E2E_SHOTS/$(printf %02d $shots)-$1.png"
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

launcher_to_play
xdotool windowfocus --sync "$form1" 2>/dev/null || xdotool windowfocus "$form1"

# GAME A, 19 x 11 at 175, 446: pressed in its middle, held a moment, released.
xdotool mousemove --sync $((form_x + 184)) $((form_y + 451)) mousedown 1
sleep 0.2
xdotool mouseup 1
# The intro shows no dog; after about 6.7 s it stands on platform 2.
shoot
keep intro
[ "$(place_of "$counts")" = 0 ] || fail "a dog in the intro (white pixels in the boxes: $counts)"
wait_place play-starts 2 12

xdotool key Right
wait_place right 3 3
xdotool key Left
wait_place left 2 3
xdotool key Left
wait_place left-again 1 3

# Held: hops over platforms 2, 3 and 4 and falls off the right end.
xdotool keydown Right
wait_place held-right 5 6
xdotool keyup Right

escape_ends_the_program
