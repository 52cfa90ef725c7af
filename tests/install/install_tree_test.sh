#!/usr/bin/env bash
# Installs into a temporary prefix, checks where each file went, validates the menu entry and the
# metainfo, checks the icons, asks the installed command for --help and --version with no
# display, then moves the whole tree and starts the launcher from another folder.
# usage: install_tree_test.sh BUILD_DIR CMAKE
set -euo pipefail
build=$1 cmake=$2
source "$(dirname "$0")/started_from_folder.sh"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
prefix=$tmp/prefix
fail() { echo "FAIL: $*" >&2; exit 1; }

"$cmake" --install "$build" --prefix "$prefix" >/dev/null

# The commands in games/, the program, the simulator and the module in libexec/kernobrevo/, the data
# in share/.
for f in games/kernobrevo libexec/kernobrevo/kernobrevo libexec/kernobrevo/kernobrevo-sdl-sound.so \
  games/kernobrevo-sim libexec/kernobrevo/kernobrevo-sim share/man/man6/kernobrevo-sim.6.gz \
  share/kernobrevo/SOUND/Chance.wav share/kernobrevo/SOUND/Note28.wav share/kernobrevo/manual.html \
  share/kernobrevo/readme.txt share/kernobrevo/whatsnew.txt share/man/man6/kernobrevo.6.gz \
  share/doc/kernobrevo/copyright share/doc/kernobrevo/changelog.gz; do
  [ -f "$prefix/$f" ] || fail "$f missing"
done
[ -z "$(find "$prefix/share" -type f -exec file {} + | grep ELF)" ] || fail "a binary under share/"
[ ! -e "$prefix/bin" ] || fail "something in bin/: $(ls "$prefix/bin")"

entry=$prefix/share/applications/kernobrevo.desktop
desktop-file-validate "$entry"
grep -qx "Exec=$prefix/games/kernobrevo" "$entry" || fail "Exec= of $entry"
# Everything but the reach of the homepage, which needs the network (and an .example address
# has none). "example" is the reserved top level of such addresses, which appstream takes for a
# name that may not be a reversed domain.
appstreamcli validate --no-net --strict --override=cid-maybe-not-rdns=pedantic \
  "$prefix/share/metainfo/example.orvane.KernoBrevo.metainfo.xml"

for size in 16 32 48 64 128 256; do
  icon=$prefix/share/icons/hicolor/${size}x${size}/apps/example.orvane.KernoBrevo.png
  file "$icon" | grep -q "PNG image data, $size x $size, 8-bit/color RGBA" ||
    fail "$icon is not a $size x $size PNG with alpha"
done

# --help and --version answer on standard output and end, with no display and no settings
# written; the version is the project's.
version=$(sed -n 's/^project(KernoBrevo VERSION \([0-9.]*\).*/\1/p' "$(dirname "$0")/../../CMakeLists.txt")
for option in --help -h --version; do
  (cd / && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_CONFIG_HOME="$tmp/config" \
    "$prefix/games/kernobrevo" "$option" >"$tmp/out" 2>"$tmp/err") ||
    fail "kernobrevo $option ended with status $?: $(cat "$tmp/err")"
  [ ! -s "$tmp/err" ] || fail "kernobrevo $option wrote to standard error: $(cat "$tmp/err")"
  [ ! -e "$tmp/config" ] || fail "kernobrevo $option wrote settings"
  case $option in
    --version) want="kernobrevo $version" ;;
    *) want="Usage: kernobrevo " ;;
  esac
  [[ "$(head -n 1 "$tmp/out")" == "$want"* ]] || fail "kernobrevo $option printed: $(cat "$tmp/out")"
done
! "$prefix/libexec/kernobrevo/kernobrevo" --version >/dev/full 2>/dev/null ||
  fail "--version into a full output ended with status 0"

# The installed simulator runs a script from any folder: it finds its sounds in the data folder,
# and a shot with a relative name lands where the command was typed.
mkdir "$tmp/typed-in"
printf 'print window\nshot device.png\n' >"$tmp/script"
(cd "$tmp/typed-in" && env -u DISPLAY -u WAYLAND_DISPLAY XDG_CONFIG_HOME="$tmp/sim-config" \
  "$prefix/games/kernobrevo-sim" <"$tmp/script" >"$tmp/out" 2>"$tmp/err") ||
  fail "kernobrevo-sim ended with status $?: $(cat "$tmp/err")"
grep -q '^window Form1=' "$tmp/out" || fail "kernobrevo-sim printed: $(cat "$tmp/out")"
file "$tmp/typed-in/device.png" | grep -q "PNG image data, 329 x 580" ||
  fail "kernobrevo-sim's shot is not in the caller's folder: $(ls "$tmp/typed-in" "$prefix/share/kernobrevo")"
rm -rf "$tmp/sim-config"

mv "$prefix" "$tmp/moved"
started_from_folder "$tmp/moved/games/kernobrevo" "$tmp/moved/share/kernobrevo"

# A recording named by a relative path is written where the command was called, not in the
# data folder the program runs in; it holds the start of the run as soon as that is played.
mkdir "$tmp/caller"
(cd "$tmp/caller" && exec env QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME="$tmp/config" \
  "$tmp/moved/games/kernobrevo" --record game.sim >/dev/null 2>&1) &
pid=$!
for _ in $(seq 100); do grep -q '^clock ' "$tmp/caller/game.sim" 2>/dev/null && break; sleep 0.05; done
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
rm -rf "$tmp/config"
grep -q '^clock ' "$tmp/caller/game.sim" 2>/dev/null || fail "no recording in the caller's folder"
[ ! -e "$tmp/moved/share/kernobrevo/game.sim" ] || fail "the recording went to the data folder"
echo "install tree: ok"
