#!/usr/bin/env bash
# Sets up everything on a fresh Debian 12 machine, builds with warnings as
# errors and runs the whole test suite headless.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

solarim_install_packages "${SOLARIM_PACKAGES[@]}" "${SOLARIM_TEST_PACKAGES[@]}"
solarim_build ci
ctest --preset ci -j"$(nproc)"
