#!/usr/bin/env bash
# Sets up the packages of the game and of its tests, builds with warnings as errors and runs the
# whole suite; then builds again under AddressSanitizer and UndefinedBehaviorSanitizer and runs
# it once more. The GUI tests start their own Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --tests

jobs=$(nproc)
for preset in ci asan; do
  echo "== $preset build"
  cmake --preset "$preset"
  cmake --build --preset "$preset" -j "$jobs"
  echo "== $preset tests"
  ctest --preset "$preset" -j "$jobs"
done
