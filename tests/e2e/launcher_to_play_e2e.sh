#!/usr/bin/env bash
# The real program under Xvfb, driven with real X input: the launcher comes up, "(no sound)" is
# picked and PLAY pressed, the shaped main window comes to the centre of the screen, a right
# click opens the menu, and Esc ends the program.
set -euo pipefail
program=$1 run_dir=$2

source "$(dirname "$0")/x_session.sh"

launcher_to_play

# Shaped: the corners of its box are not part of the window, its middle is.
[ "$(under_pointer $((347 + 165)) $((94 + 300)))" = "$form1" ] || fail "the middle is not the window"
[ "$(under_pointer 348 95)" != "$form1" ] || fail "the top-left corner belongs to the window"
[ "$(under_pointer $((347 + 328)) $((94 + 579)))" != "$form1" ] || fail "the bottom-right corner belongs to the window"

# A right click over the device opens the menu, and Escape closes it.
windows=$(shown_windows)
xdotool mousemove --sync $((347 + 165)) $((94 + 300)) click 3
wait_windows $((windows + 1)) "no menu opened on the right click"
xdotool key Escape
wait_windows "$windows" "the menu did not close"

escape_ends_the_program
