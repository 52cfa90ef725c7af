#!/usr/bin/env bash
# Sets up what the game needs, builds the run folder alone (the program, its sound module, the
# simulator and the sounds; no tests, no benchmarks) and starts the simulator from that folder.
# Arguments go to the program (--help, --version, Qt's options).
# With --web instead: sets up Emscripten, builds the browser's site (build/web/site) and serves it
# on http://127.0.0.1:8080/ until stopped (Ctrl+C).
# The build says nothing unless it fails; then what it said is shown, and the run stops there.
set -euo pipefail
cd "$(dirname "$0")/.."
quietly() {
  local log status=0
  log=$(mktemp)
  "$@" >"$log" 2>&1 || status=$?
  if [ "$status" -ne 0 ]; then
    cat "$log" >&2
    echo "run.sh: '$*' failed (status $status)" >&2
  fi
  rm -f "$log"
  return "$status"
}
if [ "${1:-}" = "--web" ]; then
  scripts/install-deps.sh --web
  quietly cmake --preset web
  quietly cmake --build --preset web
  echo "Serving the site on http://127.0.0.1:8080/ (Ctrl+C stops)"
  exec python3 -m http.server 8080 --bind 127.0.0.1 --directory build/web/site
fi
scripts/install-deps.sh
quietly cmake --preset default
quietly cmake --build --preset run
cd build/default/run
exec ./kernobrevo "$@"
