#!/usr/bin/env bash
# Sets up the packages of the game and of its tests, builds with warnings as errors and runs the
# whole suite; then builds again under AddressSanitizer and UndefinedBehaviorSanitizer and runs
# it once more. The GUI tests start their own Xvfb. Last, it builds the browser's site and runs
# its tests under node and in headless Chromium, against the ci build's simulator.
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

echo "== web build"
cmake --preset web
cmake --build --preset web
echo "== web tests"
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
KB_SIM="$PWD/build/ci/run/kernobrevo-sim" KB_SITE="$PWD/build/web/site" node --test tests/web/
