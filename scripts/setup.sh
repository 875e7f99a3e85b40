#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 ソラリム制作室
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Installs the Debian packages the build needs (only those missing), then
# configures and builds one preset. Sourced by run.sh and test.sh.
set -euo pipefail

SOLARIM_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# What building and running need.
SOLARIM_PACKAGES=(
  build-essential cmake pkg-config
  qt6-base-dev qt6-qpa-plugins libxkbcommon-x11-0
  fonts-ipafont-gothic fonts-ipafont-mincho fonts-noto-color-emoji
)
# What the tests need on top: a headless X server, screenshots, input, the
# desktop's own checkers of the desktop entry and the AppStream file, a
# private session bus with the accessibility bus and its Python bindings,
# and what builds the .deb and checks it and every file's licence.
SOLARIM_TEST_PACKAGES=(
  xvfb xauth x11-utils imagemagick xdotool
  desktop-file-utils appstream
  dbus-daemon at-spi2-core python3-pyatspi python3-xlib python3-pil
  dpkg-dev lintian reuse git
)

solarim_install_packages() {
  local missing=() pkg
  for pkg in "$@"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# cmake --build --preset and ctest --preset read the presets of the current
# folder, so both run from the top of the source, wherever the script started.
solarim_build() {
  local preset=$1
  (cd "$SOLARIM_ROOT" && cmake --preset "$preset" >/dev/null && cmake --build --preset "$preset" -j"$(nproc)")
}

solarim_test() {
  local preset=$1
  (cd "$SOLARIM_ROOT" && ctest --preset "$preset" -j"$(nproc)")
}
