#!/usr/bin/env bash
# Makes the Debian package from the build, checks its fields and its files, has lintian check it
# (an error or a warning fails), unpacks it into a throwaway root and starts the launcher there.
# Nothing is installed on the machine.
# usage: deb_package_test.sh BUILD_DIR CPACK
set -euo pipefail
build=$1 cpack=$2
source "$(dirname "$0")/started_from_folder.sh"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$tmp/out" >"$tmp/cpack.log" 2>&1 ||
  { cat "$tmp/cpack.log" >&2; fail "cpack"; }
debs=("$tmp"/out/kernobrevo_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "no single kernobrevo_*.deb"
deb=${debs[0]}

[ "$(dpkg-deb -f "$deb" Package)" = kernobrevo ] || fail "Package field"
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libqt6widgets6 libturbojpeg0 libsdl2-2.0-0; do
  [[ ", $depends," == *", $lib "* ]] || fail "Depends lacks $lib: $depends"
done
[[ "$(dpkg-deb -f "$deb" Recommends)" == *xdg-utils* ]] || fail "Recommends lacks xdg-utils"

dpkg-deb -c "$deb" | awk '{print $NF}' >"$tmp/contents"
for path in usr/games/kernobrevo usr/libexec/kernobrevo/kernobrevo usr/games/kernobrevo-sim \
  usr/libexec/kernobrevo/kernobrevo-sim usr/share/man/man6/kernobrevo-sim.6.gz \
  usr/share/kernobrevo/manual.html \
  usr/libexec/kernobrevo/kernobrevo-sdl-sound.so usr/share/kernobrevo/SOUND/Chance.wav \
  usr/share/kernobrevo/SOUND/Note28.wav usr/share/kernobrevo/readme.txt \
  usr/share/kernobrevo/whatsnew.txt usr/share/applications/kernobrevo.desktop \
  usr/share/metainfo/example.orvane.KernoBrevo.metainfo.xml \
  usr/share/icons/hicolor/16x16/apps/example.orvane.KernoBrevo.png \
  usr/share/icons/hicolor/256x256/apps/example.orvane.KernoBrevo.png \
  usr/share/man/man6/kernobrevo.6.gz usr/share/doc/kernobrevo/copyright \
  usr/share/doc/kernobrevo/changelog.gz; do
  grep -qx "./$path" "$tmp/contents" || fail "the package lacks /$path"
done
# Everything lies below /usr.
! grep -v -e '^\./$' -e '^\./usr/' "$tmp/contents" || fail "files outside /usr"

# Every tag is shown, the informational and pedantic ones too; an error or a warning fails.
lintian --pedantic --display-info --display-experimental --fail-on error,warning "$deb" >"$tmp/lintian.log" 2>&1 ||
  { cat "$tmp/lintian.log" >&2; fail "lintian"; }
cat "$tmp/lintian.log"

dpkg -x "$deb" "$tmp/root"
grep -qx "Exec=/usr/games/kernobrevo" "$tmp/root/usr/share/applications/kernobrevo.desktop" ||
  fail "Exec= of the menu entry"
started_from_folder "$tmp/root/usr/games/kernobrevo" "$tmp/root/usr/share/kernobrevo"
echo "deb package: ok"
