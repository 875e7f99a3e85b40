// SPDX-FileCopyrightText: 2026 ソラリム制作室
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <random>

// Single-precision numbers uniform in [0, 1). The tray seeds it afresh for
// each lottery, so that a seed and the presses replay a lottery exactly.
// Tests replace it by a script, which seeding leaves as it is.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual float operator()() = 0;
    // Starts over from this seed: the same seed gives the same draws.
    virtual void Seed(std::uint64_t seed) = 0;
};

// A seed of its own for each call, from the system's entropy.
std::uint64_t FreshSeed();

class SeededRandomSource final : public RandomSource {
public:
    explicit SeededRandomSource(std::uint64_t seed = FreshSeed());
    float operator()() override;
    void Seed(std::uint64_t seed) override;

private:
    std::mt19937 m_engine;
};
