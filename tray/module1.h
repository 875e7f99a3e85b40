// SPDX-FileCopyrightText: 2026 ソラリム制作室
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include <array>
#include <cstdint>

class RandomSource;

// One lottery as it stands: what the wizard wrote, the counts of the falls,
// the tray with the lots on it, whose turn it is and whether auto is on. The
// tray owns it; the main window draws it; the wizard menu command clears
// what the wizard wrote.
struct Module1 {
    static constexpr int MaxLots = 10;

    // A lot picture on the tray, in twips from the top-left corner of the
    // main window's client area.
    struct Lot {
        float Left = 0;
        float Top = 0;
        bool Visible = false;
        bool Answer = false;  // marked as the deity's answer
        friend bool operator==(const Lot&, const Lot&) = default;
    };
    // The caption of the auto button: the mode its next click switches to.
    enum class AutoCaption { Auto, Manual };

    std::array<QString, MaxLots> LotNames;
    std::array<std::int16_t, MaxLots> FallCounts{};
    std::int16_t LastLot = 0;      // number of lots minus 1; -1 for none
    std::int16_t DecideCount = 0;  // falls that choose a lot

    std::int16_t TrayOffset = 0;  // the tray's shift in twips, carried over
    std::array<Lot, MaxLots> Lots = LoadPlaces();
    std::array<bool, 2> Command1Enabled{true, true};  // "＜" and "＞"
    bool Command2Enabled = true;                      // the auto button
    AutoCaption Command2Caption = AutoCaption::Auto;
    bool Timer1Running = false;  // auto rocking

    friend bool operator==(const Module1&, const Module1&) = default;

    // Clears what the wizard wrote and the counts; the tray, the lots'
    // pictures and the buttons stay as they are.
    void ResetLottery();

    // Where the lot pictures lie when the main window loads: below the tray,
    // never seen, until a lottery puts them on it.
    static std::array<Lot, MaxLots> LoadPlaces();
};

// Puts lot i at a random spot well inside the tray: top drawn first, then left.
void ScatterLot(Module1& state, RandomSource& random, int i);

// Whole numbers here are 16-bit; long play must stop at the bounds, not wrap.
std::int16_t SaturatingAdd(std::int16_t value, int delta);
