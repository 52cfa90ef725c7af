#!/usr/bin/env bash
# Sets up what the game needs, builds the run folder alone (the program, its sound module, the
# simulator and the sounds; no tests, no benchmarks) and starts the simulator from that folder.
# Arguments go to the program (--help, --version, Qt's options).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset default
cmake --build --preset run
cd build/default/run
exec ./kernobrevo "$@"
