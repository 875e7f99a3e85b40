#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 ソラリム制作室
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Installs the Debian packages the build needs (only those missing), then
# configures and builds one preset. Sourced by run.sh and test.sh.
set -euo pipefail

SOLARIM_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# What building and running need: Qt, its Japanese translations, the faces.
# (libqt6gui6, which qt6-base-dev brings, holds the X11 platform plugin and
# depends on its libraries.)
SOLARIM_PACKAGES=(
  build-essential cmake pkg-config
  qt6-base-dev qt6-translations-l10n libqt6sql6-sqlite
  fonts-ipafont-gothic fonts-ipafont-mincho fonts-noto-color-emoji
)
# What the tests of any build need on top, an unpacked release's too: a
# headless X server, a window manager that frames windows as a desktop
# does, input, the desktop's own checkers of the desktop entry
# and the AppStream file, a private session bus with the accessibility bus
# and its Python bindings, what builds the .deb and checks it (lintian,
# hardening-check), every file's licence and the house style. A
# distribution's Build-Depends name them all (see README.md).
SOLARIM_CHECK_PACKAGES=(
  xvfb xauth x11-utils xdotool openbox
  desktop-file-utils appstream
  dbus-daemon at-spi2-core python3-pyatspi python3-xlib python3-pil
  dpkg-dev lintian devscripts reuse clang-format
)
# The real screen reader and the real Japanese input method (run as an
# ordinary user, found with pgrep), for the ci preset's realclients tests.
SOLARIM_REALCLIENT_PACKAGES=(
  orca speech-dispatcher speech-dispatcher-espeak-ng espeak-ng
  fcitx5 fcitx5-mozc fcitx5-frontend-qt6 procps
)
# Everything test.sh runs: the above, git, which the source release is made
# from, and debhelper, which builds the package a distribution would.
SOLARIM_TEST_PACKAGES=(
  "${SOLARIM_CHECK_PACKAGES[@]}" "${SOLARIM_REALCLIENT_PACKAGES[@]}"
  git debhelper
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
  # Another apt-get may hold the lock for a while; wait for it.
  local apt=(apt-get -o DPkg::Lock::Timeout=600)
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive "${apt[@]}" update -q
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive "${apt[@]}" install -y -q --no-install-recommends "${missing[@]}"
}

# cmake --build --preset and ctest --preset read the presets of the current
# folder, so both run from the top of the source, wherever the script started.
solarim_build() {
  local preset=$1
  (cd "$SOLARIM_ROOT" && cmake --preset "$preset" >/dev/null && cmake --build --preset "$preset" -j"$(nproc)")
}

# Runs the preset's tests; a skipped test fails the run too, naming itself
# and its reason: these scripts install everything every test needs.
solarim_test() {
  local preset=$1
  local junit="$SOLARIM_ROOT/build/$preset/ctest-results.xml"
  rm -f "$junit"
  (cd "$SOLARIM_ROOT" && ctest --preset "$preset" -j"$(nproc)" --output-junit "$junit")
  solarim_no_skips "$junit"
}

# solarim_no_skips <CTest JUnit file>
solarim_no_skips() {
  python3 - "$1" <<'EOF'
import sys
import xml.etree.ElementTree as ElementTree

cases = list(ElementTree.parse(sys.argv[1]).getroot().iter("testcase"))
skipped = [case for case in cases if case.get("status") != "run"]
for case in skipped:
    print("SKIPPED: %s (%s)" % (case.get("name"), case.get("status")))
    for line in (case.findtext("system-out") or "").splitlines():
        if line.startswith(("skipped:", "SKIP")):
            print("  " + line.strip())
if not cases or skipped:
    print("%d of %d tests did not run; every test must run" % (len(skipped), len(cases)))
    sys.exit(1)
EOF
}
