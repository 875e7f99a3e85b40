// SPDX-FileCopyrightText: 2026 ソラリム制作室
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// The grid the windows were designed on: 1440 twips to the inch, 15 to the
// pixel at 96 dots per inch.
namespace Twips {
inline constexpr int PerPixel = 15;

// Nearest pixel; bounded far beyond any screen so that any float converts.
int Px(double twips);
inline QPoint Point(double x, double y)
{
    return {Px(x), Px(y)};
}
inline QSize Size(double w, double h)
{
    return {Px(w), Px(h)};
}
inline QRect Rect(double x, double y, double w, double h)
{
    return {Point(x, y), Size(w, h)};
}
}  // namespace Twips
