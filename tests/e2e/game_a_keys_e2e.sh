#!/usr/bin/env bash
# Game A in the real program under Xvfb, with real X input: GAME A pressed and released with
# the mouse on the device's button, the intro, then the arrow keys, the dog read from the
# screen (x_session.sh). One press moves it one platform; a held right arrow hops it to the
# right end and off it.
# With KB_E2E_SHOTS set to a folder, the screenshots are kept there.
set -euo pipefail
program=$1 run_dir=$2

source "$(dirname "$0")/x_session.sh"

launcher_to_play
xdotool windowfocus --sync "$form1" 2>/dev/null || xdotool windowfocus "$form1"

start_game_a

xdotool key Right
wait_place right 3
xdotool key Left
wait_place left 2
xdotool key Left
wait_place left-again 1

# Held: hops over platforms 2, 3 and 4 and falls off the right end.
xdotool keydown Right
wait_place held-right 5
xdotool keyup Right

escape_ends_the_program
