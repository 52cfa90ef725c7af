# Sourced by the scripts that need a display of their own (the end-to-end tests, the benches).
# own_display SIZE WORK: starts Xvfb with one screen of SIZE (W x H x depth) and exports
# DISPLAY once it accepts clients; xvfb_pid is the server, WORK/xvfb.log what it printed.
# Returns 1 if it did not start.
# Xvfb picks the number itself, the first it can listen on: one picked from the lock files could
# be held by a server that another /tmp hides, or by one starting at the same moment. And it
# never resets: a reset, when its last client leaves (a readiness check), can turn away the
# client that comes next.
source "$(dirname "${BASH_SOURCE[0]}")/own_processes.sh"
own_display() {
  local size=$1 work=$2
  Xvfb -displayfd 3 -noreset -screen 0 "$size" -nolisten tcp 3> "$work/display" \
    > "$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  own "$xvfb_pid"
  for _ in $(seq 200); do
    grep -q '^[0-9][0-9]*$' "$work/display" 2> /dev/null && break
    kill -0 "$xvfb_pid" 2> /dev/null || break
    sleep 0.05
  done
  grep -q '^[0-9][0-9]*$' "$work/display" 2> /dev/null || return 1
  export DISPLAY=":$(cat "$work/display")"
}
