#!/usr/bin/env bash
# The texts behind the program say what it does today: readme.txt (F2), whatsnew.txt (F3, and so
# the package's changelog), the manual page and --help each name the zoom and its keys, full
# screen, the front panel's keys, the menu's keys, the gamepad, the recordings and the simulator
# the package ships, and none says what is no longer so.
# usage: texts_test.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source_dir=$1 build=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failed=0
fail() { echo "FAIL: $*" >&2; failed=1; }

docs=$source_dir/assets/docs
cp "$docs/readme.txt" "$tmp/readme"
cp "$docs/whatsnew.txt" "$tmp/whatsnew"
# The manual page's words, without roff's escapes and fonts.
sed -e 's/\\-/-/g' -e 's/\\f[BIRP]//g' -e 's/^\.[A-Z]* //' "$docs/kernobrevo.6" | tr -d '"' |
  sed -e 's/  */ /g' -e 's/ ,/,/g' >"$tmp/man"
env -u DISPLAY -u WAYLAND_DISPLAY "$build/run/kernobrevo" --help >"$tmp/help"

# One line a text: what it must name, by a pattern (grep -E), each separated by " ; ".
must() {
  local text=$1; shift
  for pattern in "$@"; do
    tr '\n' ' ' <"$tmp/$text" | tr -s ' ' | grep -Eq -- "$pattern" || fail "$text does not name: $pattern"
  done
}
for text in readme man help; do
  must "$text" "--zoom" "0\.5" "--record" "--replay" "kernobrevo-sim" "F11" "Shift\+F10" \
    "menu key" "A, B, T,? (and )?R" "\+ and -|\+, -|\+ / -" "GAME A" "[Mm]anual"
done
for text in readme man; do
  must "$text" "Start is GAME A|Start, Back" "manual\.html" "quarter step"
done
must help "Start is GAME A" "full screen"
must readme "IN A BROWSER" "RECORDED GAMES" "full screen" "game controller"
must whatsnew "--zoom" "F11" "--record" "--replay" "kernobrevo-sim" "game controller" \
  "A, B, T and R" "menu key" "web browser" "manual\.html"

# What was so in an earlier release and is no longer.
for text in readme whatsnew man help; do
  for stale in "no zoom of its own" "1 to 4" "one whole step" "whole step" "no manual comes with" \
    "simulator built with the program"; do
    ! grep -qi -- "$stale" "$tmp/$text" || fail "$text still says: $stale"
  done
done
[ "$failed" -eq 0 ] && echo "texts: ok"
exit "$failed"
