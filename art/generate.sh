#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 ソラリム制作室
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Builds the picture generator and redraws the program's pictures into
# art/pictures/. Pass picture names to redraw only those (e.g. tray lot).
# Needs Qt 6 development files and the fonts-aoyagi-soseki and
# fonts-aoyagi-kouzan-t packages; the program's own build needs neither.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build="${SOLARIM_ART_BUILD:-$here/../build/art-generator}"
cmake -S "$here/generator" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j2 >/dev/null
QT_QPA_PLATFORM=offscreen "$build/solarim-art-generator" "$here/pictures" "$@"
