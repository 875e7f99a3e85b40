#!/usr/bin/env bash
# Sets up everything on a fresh Debian 12 machine, builds and starts ソラリム.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

solarim_install_packages "${SOLARIM_PACKAGES[@]}"
solarim_build default
exec "$SOLARIM_ROOT/build/default/shell/solarim" "$@"
