// SPDX-FileCopyrightText: 2026 ソラリム制作室
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include <array>
#include <cstdint>

// The one lottery of the program: the wizard writes it, the tray reads it and
// adds to its fall counts, the wizard menu command clears it.
struct Module1 {
    static constexpr int MaxLots = 10;

    std::array<QString, MaxLots> LotNames;
    std::array<std::int16_t, MaxLots> FallCounts{};
    std::int16_t LastLot = 0;      // number of lots minus 1; -1 for none
    std::int16_t DecideCount = 0;  // falls that choose a lot

    void ResetLottery();
};

// Whole numbers here are 16-bit; long play must stop at the bounds, not wrap.
std::int16_t SaturatingAdd(std::int16_t value, int delta);
