#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 ソラリム制作室
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Sets up everything on a fresh Debian 12 machine, then builds and runs the
# whole test suite headless twice: with warnings as errors, and under
# AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

solarim_install_packages "${SOLARIM_PACKAGES[@]}" "${SOLARIM_TEST_PACKAGES[@]}"
for preset in ci asan; do
  echo "== $preset"
  solarim_build "$preset"
  solarim_test "$preset"
done
