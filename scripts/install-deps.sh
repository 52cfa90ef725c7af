#!/usr/bin/env bash
# Installs the Debian 12 packages the simulator needs: by default what it takes to build and run
# the game; with --tests, also what the test suite, the benchmarks and the package's checks need.
# usage: install-deps.sh [--tests]
set -euo pipefail

# To build the program and run it.
game=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev libgl-dev libfontconfig-dev
  libsdl2-dev libturbojpeg0-dev libjpeg62-turbo-dev
  libxcb1-dev  # the X event the launcher watches for
  fonts-liberation fonts-dejavu-core  # the launcher's and the About box's faces
  xdg-utils  # through which the menu opens the texts
)
# Besides, to test it.
tests=(
  libgtest-dev libgmock-dev libbenchmark-dev libx11-dev
  xvfb xauth xdotool x11-utils imagemagick
  openbox weston qt6-wayland xwayland wmctrl  # the desktops the end-to-end runs start, a pager
  mutter kwin-x11 kwin-wayland kwin-style-breeze dbus  # GNOME's and KDE's, and the session bus
  dpkg-dev file desktop-file-utils appstream lintian  # the .deb, and the checks of what is installed
)

packages=("${game[@]}")
case ${1:-} in
  "") ;;
  --tests) packages+=("${tests[@]}") ;;
  *) echo "usage: $0 [--tests]" >&2; exit 2 ;;
esac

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
