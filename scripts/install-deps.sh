#!/usr/bin/env bash
# Installs every Debian 12 package needed to build, test and look at Dayloom.
# Runs as root or through sudo; does nothing when everything is already there.
set -euo pipefail

packages=(
  build-essential cmake pkg-config ninja-build clang clang-format git
  qt6-base-dev qt6-svg-dev libqt6svg6 qt6-base-dev-tools libgl-dev
  qt6-tools-dev qt6-l10n-tools qt6-translations-l10n
  libxcb1-dev libxcb-shape0-dev
  libcurl4-openssl-dev libssl-dev libarchive-dev libarchive-tools libsodium-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  python3
  python3-icalendar dbus-daemon
  libyaml-cpp-dev python3-jsonschema python3-yaml
  libical-dev
  xvfb xauth openbox picom trayer imagemagick x11-utils xdotool dunst
  sway xwayland grim python3-pyatspi at-spi2-core python3-dbus
  hsetroot x11-xserver-utils patchelf
  desktop-file-utils appstream libglib2.0-bin
  fonts-dejavu-core fonts-liberation fonts-noto-core
  # the Windows build (scripts/windows/): cross compilers, Wine, Debian's sources
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix libz-mingw-w64-dev
  wine64 wine libwine-dev dpkg-dev patch autoconf automake libtool bc
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
