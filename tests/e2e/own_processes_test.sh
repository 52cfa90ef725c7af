#!/usr/bin/env bash
# A run ends only the processes it started: one whose number has come back to another process
# since is left alone, one it was not told of is ended as before.
set -euo pipefail
source "$(dirname "$0")/../../tools/own_processes.sh"
fail() { echo "FAIL: $*" >&2; exit 1; }
sleep 60 &
noted=$!
own "$noted"
# As the same number looks once another process has it: a later start.
real=${own_started[$noted]}
own_started[$noted]=$((real - 1))
end_own "$noted"
sleep 0.2
kill -0 "$noted" 2> /dev/null || fail "a process that is no longer the one noted was ended"
own_started[$noted]=$real
end_own "$noted"
wait "$noted" 2> /dev/null || true
kill -0 "$noted" 2> /dev/null && fail "the process noted was not ended"
sleep 60 &
unnoted=$!
end_own "$unnoted"
wait "$unnoted" 2> /dev/null || true
kill -0 "$unnoted" 2> /dev/null && fail "a process not noted was not ended"
echo OK
