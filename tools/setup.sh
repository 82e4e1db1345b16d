#!/usr/bin/env bash
# Installs every Debian package the game, its tools and its tests need.
# Safe to run again: it only calls apt-get when something is missing.
set -euo pipefail

PACKAGES=(
  # compiler and build
  build-essential cmake pkg-config git
  # engine and libraries
  libogre-1.12-dev libmygui-dev libois-dev liblua5.1-0-dev libtinyxml-dev libboost-dev
  libsdl2-dev libsdl2-mixer-dev qtbase5-dev libx11-dev libfreetype-dev libstb-dev
  # fonts the game ships with (copied into media/ by the build)
  fonts-wqy-microhei fonts-dejavu-core
  # display for windowed runs without a desktop, and its GL driver
  xvfb xauth libgl1-mesa-dri libglx-mesa0 x11-utils xdotool
  # tests and benchmarks; the fuzz targets are built with clang and its libFuzzer and sanitizer runtimes
  libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev llvm
  # content tools: sound generation and encoding, screenshots, checks
  sox libsox-fmt-base lame imagemagick lua-check libxml2-utils
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all packages present"
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi
echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
