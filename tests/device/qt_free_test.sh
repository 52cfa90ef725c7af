#!/usr/bin/env bash
# The device is the program without its toolkit: no Qt on the include path of any of its
# sources or of its tests' sources, no Qt include in them, and no Qt library in its test
# program.
#   qt_free_test.sh COMPILE_COMMANDS TEST_PROGRAM SOURCE_DIR...
set -euo pipefail
commands=$1 program=$2
shift 2
fail=0
for dir in "$@"; do
  dir=$(realpath "$dir")
  found=0
  for file in "$dir"/*.cpp; do
    entry=$(python3 -c '
import json, sys
for c in json.load(open(sys.argv[1])):
    if c["file"] == sys.argv[2]:
        print(c.get("command") or " ".join(c["arguments"]))
        break
' "$commands" "$file")
    if [ -z "$entry" ]; then
      echo "not compiled: $file"; fail=1; continue
    fi
    found=1
    if grep -qiE '(-I|-isystem ?)[^ ]*qt' <<<"$entry"; then
      echo "Qt on the include path of $file"; fail=1
    fi
    if grep -qiE '(-D)QT_' <<<"$entry"; then
      echo "Qt's definitions in the command of $file"; fail=1
    fi
  done
  [ "$found" = 1 ] || { echo "no sources in $dir"; fail=1; }
  if grep -lE '#include *<Q' "$dir"/*.h "$dir"/*.cpp 2>/dev/null; then
    echo "a Qt header included above"; fail=1
  fi
done
if readelf -d "$program" | grep -iE 'NEEDED.*libQt'; then
  echo "$program links Qt"; fail=1
fi
readelf -d "$program" | grep -q NEEDED || { echo "cannot read $program"; fail=1; }
[ "$fail" = 0 ] && echo "no Qt in the device or its tests"
exit "$fail"
