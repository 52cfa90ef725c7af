#!/usr/bin/env bash
# Installs the Debian 12 packages the simulator needs: by default what it takes to build and run
# the game; with --package, also what making its Debian package takes; with --web, also what the
# browser's site is built and served with; with --tests, also what the test suite, the
# benchmarks, the package's checks and the browser tests need.
# usage: install-deps.sh [--package] [--tests] [--web]
set -euo pipefail

# To build the program and run it.
game=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev libgl-dev libfontconfig-dev
  libsdl2-dev libturbojpeg0-dev libjpeg62-turbo-dev
  libpulse-dev  # the sound server's client library, which the sound module loads
  libxcb1-dev  # the X event the launcher watches for
  libxcb-xkb-dev libwayland-dev  # the desktop's key repeat, on X and on Wayland
  fonts-liberation fonts-dejavu-core  # the launcher's and the About box's faces
  xdg-utils  # through which the menu opens the texts
  libdbus-1-dev  # the buses the accessibility bridge would wait on, asked first
)
# Besides, to make the .deb: cpack's dpkg-shlibdeps and dpkg-deb, and file, through which it
# finds what to strip.
package=(
  dpkg-dev file
)
# Besides, to test it.
tests=(
  libgtest-dev libgmock-dev libbenchmark-dev libx11-dev
  xvfb xauth xdotool x11-utils imagemagick
  openbox weston qt6-wayland xwayland wmctrl  # the desktops the end-to-end runs start, a pager
  mutter kwin-x11 kwin-wayland kwin-style-breeze dbus  # GNOME's and KDE's, and the session bus
  desktop-file-utils appstream lintian  # the checks of what is installed
  at-spi2-core python3-pyatspi  # the accessibility bus, and the screen reader's view of the program
  orca speech-dispatcher  # a real screen reader, whose speech the accessibility run listens to
  stress-ng  # the load beside the exit benchmark
  iproute2  # ss: which daemon listens on a bus's socket
  pipewire pipewire-pulse wireplumber pulseaudio-utils  # a sound server of the sound benches' own
)

# The browser's site: Emscripten (Debian's, with no ports: nothing is downloaded at build time),
# the site's compressor and the server the run command starts.
web=(
  emscripten python3
  zopfli  # the site's gzip files, 4 % smaller
)
# Besides, to test the site: node runs the tests and the script driver, Chromium and Firefox
# (over WebDriver BiDi) the page.
web_tests=(
  nodejs chromium firefox-esr
)

packages=("${game[@]}")
for flag in "$@"; do
  case $flag in
    --tests) packages+=("${package[@]}" "${tests[@]}" "${web[@]}" "${web_tests[@]}") ;;
    --package) packages+=("${package[@]}") ;;
    --web) packages+=("${web[@]}") ;;
    *) echo "usage: $0 [--package] [--tests] [--web]" >&2; exit 2 ;;
  esac
done
# npm, for the tests' DevTools client: nodesource's nodejs has it, Debian's comes without.
if [[ " ${packages[*]} " == *" chromium "* ]] && ! command -v npm > /dev/null; then
  packages+=(npm)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq "${missing[@]}"
