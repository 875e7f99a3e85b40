#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 ソラリム制作室
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Sets up everything on a fresh Debian 12 machine, builds and starts ソラリム.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

solarim_install_packages "${SOLARIM_PACKAGES[@]}"
solarim_build default
exec "$SOLARIM_ROOT/build/default/shell/solarim" "$@"
