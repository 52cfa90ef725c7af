#!/usr/bin/env bash
# The include graph goes one way: the script protocol below the device, the device below the
# frontends, and no frontend reaching into another (the program and the page use nothing of the
# simulator's).
#   layers_test.sh SOURCE_DIR
set -euo pipefail
src=$1/src
fail=0
# forbid FOLDER LAYER...: no source of src/FOLDER includes a header of src/LAYER.
forbid() {
  local folder=$1; shift
  for layer in "$@"; do
    if grep -rnE "#include \"$layer/" "$src/$folder"; then
      echo "src/$folder includes src/$layer"; fail=1
    fi
  done
}
forbid script device app sim web pads
forbid device app sim web pads
forbid app sim web
forbid web app sim pads
[ "$fail" = 0 ] && echo "the include graph goes one way"
exit "$fail"
