#!/usr/bin/env bash
# Installs the Debian 12 packages the simulator needs to build, run and be tested.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev libgl-dev libfontconfig-dev libx11-dev
  libsdl2-dev libturbojpeg0-dev libjpeg62-turbo-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-liberation fonts-dejavu-core
  libxcb1-dev  # the X event the launcher watches for
  xvfb xauth xdotool x11-utils imagemagick
  openbox weston qt6-wayland xwayland wmctrl  # the desktops the end-to-end runs start, a pager
  mutter kwin-x11 kwin-wayland kwin-style-breeze dbus  # GNOME's and KDE's, and the session bus
  dpkg-dev file desktop-file-utils appstream  # the .deb, and the checks of what is installed
)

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
