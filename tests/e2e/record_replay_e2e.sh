#!/usr/bin/env bash
# A game recorded on the real program under Xvfb, with real X input, and replayed by the
# simulator: Game A played for twenty seconds with the arrows and CTRL (single presses and held keys,
# which the program repeats itself), then the clock shown with TIME, by the mouse and by its key, and Esc. The simulator,
# given the recording on its standard input, ends in the state the program printed as it ended.
# With KB_E2E_SHOTS set to a folder, the screenshots are kept there.
set -euo pipefail
program=$1 run_dir=$2

recording=$(mktemp -d)
program_args=(--record "$recording/game.sim")
# A time zone away from UTC: the clock shown reads local time, the draws UTC.
export TZ=Asia/Kathmandu
source "$(dirname "$0")/x_session.sh"
trap 'cleanup; [ -n "${KB_E2E_KEEP:-}" ] || rm -rf "$recording"' EXIT

launcher_to_play
xdotool windowfocus --sync "$form1" 2>/dev/null || xdotool windowfocus "$form1"
start_game_a

# About twenty seconds of play, at a person's pace: taps, strikes, and held keys that repeat.
for round in 1 2 3 4; do
  xdotool key Right
  sleep 0.3
  xdotool key ctrl
  sleep 0.4
  xdotool keydown ctrl
  sleep 0.9
  xdotool keyup ctrl
  xdotool key Left
  sleep 0.2
  xdotool key Left ctrl
  sleep 0.5
  xdotool keydown Right
  sleep $((round % 3)).7
  xdotool keyup Right
  sleep 0.6
  xdotool key ctrl
  sleep 0.5
done
keep played

# TIME, held a moment and released: the clock, read from the time of day.
point $((form_x + 244)) $((form_y + 451))
xdotool mousedown 1
sleep 0.3
xdotool mouseup 1
sleep 1.5
# And by its key: T held and released.
xdotool keydown t
sleep 0.3
xdotool keyup t
sleep 1
escape_ends_the_program

printed() { grep -E "^$1 " "$work/app.log" | tail -n 1; }
state=$(printed state) lit=$(printed lit)
[ -n "$state" ] && [ -n "$lit" ] || fail "the program printed no final state"
grep -q '^key down ctrl$' "$recording/game.sim" && grep -q '^mouse down gamea ' "$recording/game.sim" ||
  fail "the recording holds no game: $(head -n 40 "$recording/game.sim")"
[ "$(tail -n 2 "$recording/game.sim")" = "$(printf 'print state\nprint lit')" ] ||
  fail "the recording does not end with print state and print lit"

replayed=$(cd "$run_dir" && XDG_CONFIG_HOME=$work/sim-config ./kernobrevo-sim < "$recording/game.sim") ||
  fail "the simulator refused the recording"
[ "$(grep -E '^state ' <<< "$replayed")" = "$state" ] ||
  fail "the replay ends in another state:
  program: $state
  replay:  $(grep -E '^state ' <<< "$replayed")"
[ "$(grep -E '^lit ' <<< "$replayed")" = "$lit" ] ||
  fail "the replay ends with other segments lit:
  program: $lit
  replay:  $(grep -E '^lit ' <<< "$replayed")"
echo "replayed $(grep -c . "$recording/game.sim") lines to the same state: $state"
