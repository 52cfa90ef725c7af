#!/usr/bin/env bash
# Sets up what the game needs, builds the run folder alone (the program, its sound module, the
# simulator and the sounds; no tests, no benchmarks) and starts the simulator from that folder.
# Arguments go to the program (--help, --version, Qt's options).
# With --web instead: sets up Emscripten, builds the browser's site (build/web/site) and serves it
# on http://127.0.0.1:8080/ until stopped (Ctrl+C).
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${1:-}" = "--web" ]; then
  scripts/install-deps.sh --web
  cmake --preset web
  cmake --build --preset web
  echo "Serving the site on http://127.0.0.1:8080/ (Ctrl+C stops)"
  exec python3 -m http.server 8080 --bind 127.0.0.1 --directory build/web/site
fi
scripts/install-deps.sh
cmake --preset default
cmake --build --preset run
cd build/default/run
exec ./kernobrevo "$@"
