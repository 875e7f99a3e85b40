// SPDX-FileCopyrightText: 2026 ソラリム制作室
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "randomsource.h"

#include <QList>

#include <cstdint>

// Hands out a fixed script of draws; running dry is a test failure, reported
// through exhausted() rather than an abort so the test can say what it wanted.
// The largest draw there is: the float just below 1.
inline constexpr float MaxDraw = 0.99999994f;

// Lot left and top that put its centre on the tray circle's centre.
inline constexpr float MidLeft = 2362.5f - 135.0f;
inline constexpr float MidTop = 2242.5f - 135.0f;

class ScriptedRandom final : public RandomSource {
public:
    QList<float> script;
    int drawn = 0;
    // The seeds it was given; the script goes on as it was.
    QList<std::uint64_t> seeds;
    bool exhausted = false;

    ScriptedRandom() = default;
    explicit ScriptedRandom(QList<float> s) : script(std::move(s)) {}

    void push(std::initializer_list<float> values) { script.append(QList<float>(values)); }
    // Draws for a jostle that leaves each of so many lots where it is.
    void pushStill(int lots)
    {
        for (int i = 0; i < lots; ++i)
            push({0, 0, 0, 0});
    }
    // Draws that put each of so many lots back on one spot, 2287.5 twips each way.
    void pushScatter(int lots)
    {
        for (int i = 0; i < lots; ++i)
            push({0.5f, 0.5f});
    }
    int left() const { return int(script.size()) - drawn; }

    float operator()() override
    {
        if (drawn >= script.size()) {
            exhausted = true;
            return 0.0f;
        }
        return script[drawn++];
    }
    void Seed(std::uint64_t seed) override { seeds << seed; }
};
