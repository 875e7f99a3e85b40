// SPDX-FileCopyrightText: 2026 ソラリム制作室
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <random>

// Single-precision numbers uniform in [0, 1). Tests replace it by a script.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual float operator()() = 0;
    // New seed from the clock; the main window and the wizard do this on load.
    virtual void Reseed() = 0;
};

class ClockRandomSource final : public RandomSource {
public:
    ClockRandomSource();
    float operator()() override;
    void Reseed() override;

private:
    std::mt19937 m_engine;
};
