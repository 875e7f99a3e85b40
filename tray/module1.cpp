// SPDX-FileCopyrightText: 2026 ソラリム制作室
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "module1.h"

#include "randomsource.h"
#include "traygeometry.h"

#include <algorithm>
#include <limits>

// Resets a lottery, lays out and scatters the lot pictures, and adds 16-bit numbers without
// wrapping. ScatterLot() takes two draws from the caller's RandomSource, so swapping its
// assignments would change where a given sequence puts the lots.
void Module1::ResetLottery()
{
    // Must run before LastLot is zeroed, as it sets how many names are cleared: 2 clears three, -1
    // none.
    for (int i = 0; i <= std::min<int>(LastLot, MaxLots - 1); ++i)
        LotNames[i].clear();
    FallCounts.fill(0);
    LastLot = 0;
    DecideCount = 0;
}

std::array<Module1::Lot, Module1::MaxLots> Module1::LoadPlaces()
{
    std::array<Lot, MaxLots> lots;
    for (int i = 0; i < MaxLots; ++i)
        lots[i] = {float(2520 + 240 * i), 4440.0f, false, false};
    return lots;
}

void ScatterLot(Module1& state, RandomSource& random, int i)
{
    using namespace TrayGeometry;
    Module1::Lot& lot = state.Lots.at(i);
    lot.Top = random() * ScatterSpan + ScatterBase;
    lot.Left = random() * ScatterSpan + ScatterBase;
}

std::int16_t SaturatingAdd(std::int16_t value, int delta)
{
    // Summed as int, 32767 + 1 gives 32768, which the clamp brings back to 32767.
    const int sum = int(value) + delta;
    return std::int16_t(std::clamp(sum, int(std::numeric_limits<std::int16_t>::min()),
                                   int(std::numeric_limits<std::int16_t>::max())));
}
