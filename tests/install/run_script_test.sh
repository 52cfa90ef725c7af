#!/usr/bin/env bash
# The run command keeps the build quiet: `scripts/run.sh --help` prints the program's help and
# nothing else, and a build that fails shows what it said and stops. It runs a copy of the
# script in a scratch tree, with a cmake of its own that chatters (and fails when told to) and
# a program that prints its help, so that nothing is built or installed.
# usage: run_script_test.sh SOURCE_DIR
set -euo pipefail
source_dir=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

tree=$tmp/tree
mkdir -p "$tree/scripts" "$tree/build/default/run" "$tmp/bin"
cp "$source_dir/scripts/run.sh" "$tree/scripts/run.sh"
printf '#!/bin/sh\nexit 0\n' >"$tree/scripts/install-deps.sh"
printf '#!/bin/sh\necho "Usage: kernobrevo [--help]"\n' >"$tree/build/default/run/kernobrevo"
cat >"$tmp/bin/cmake" <<'CMAKE'
#!/bin/sh
echo "-- Configuring done ($*)"
echo "[1/8] Building CXX object ..."
[ -n "${FAIL_BUILD:-}" ] && [ "$1" = "--build" ] && { echo "error: it broke" >&2; exit 3; }
exit 0
CMAKE
chmod +x "$tree/scripts/"*.sh "$tree/build/default/run/kernobrevo" "$tmp/bin/cmake"

out=$(PATH="$tmp/bin:$PATH" bash "$tree/scripts/run.sh" --help 2>&1) || fail "run.sh --help ended with status $?: $out"
[ "$out" = "Usage: kernobrevo [--help]" ] || fail "run.sh --help printed more than the help: $out"

status=0
out=$(FAIL_BUILD=1 PATH="$tmp/bin:$PATH" bash "$tree/scripts/run.sh" --help 2>&1) || status=$?
[ "$status" -ne 0 ] || fail "a failed build ended with status 0"
[[ "$out" == *"error: it broke"* && "$out" == *"Building CXX object"* ]] ||
  fail "a failed build did not show what it said: $out"
[[ "$out" != *"Usage: kernobrevo"* ]] || fail "the program was started after a failed build"
echo "run.sh: ok"
