// SPDX-FileCopyrightText: 2026 ソラリム制作室
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "twips.h"

#include <QtGlobal>

#include <algorithm>

namespace Twips {
int Px(double twips)
{
    constexpr double Bound = 1.0e7;
    return qRound(std::clamp(twips / PerPixel, -Bound, Bound));
}
}  // namespace Twips
