#!/usr/bin/env bash
# Sets up, builds and starts the simulator from its run folder.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset default
cmake --build --preset default
cd build/default/run
exec ./kernobrevo
