// SPDX-FileCopyrightText: 2026 ソラリム制作室
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "traygeometry.h"

#include <cmath>

using namespace TrayGeometry;

double DistanceFromCentre(double left, double top, int trayOffset)
{
    const double ex = (trayOffset + CentreX) - (left + LotHalf);
    const double ey = CentreY - (top + LotHalf);
    return std::sqrt(ex * ex + ey * ey);
}

bool IsOffTray(double left, double top, int trayOffset)
{
    return DistanceFromCentre(left, top, trayOffset) >= Radius;
}

bool TrayStaysInWindow(int trayOffset)
{
    // A lottery takes the tray one step to one side of where it starts.
    const int left = TrayLeft + trayOffset;
    return left - RockStep >= 0 && left + TrayWidth + RockStep <= ClientWidth;
}
