# SPDX-FileCopyrightText: 2026 ソラリム制作室
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The square sizes of the application icon, in pixels: the window icon's 32
# and its 2x drawing 64, and what the desktop's hicolor theme asks for. The
# program, the install, the generator and the tests take them from here.
set(SOLARIM_ICON_SIZES 16 32 48 64 128 256)
list(JOIN SOLARIM_ICON_SIZES "," SOLARIM_ICON_SIZES_CSV)
