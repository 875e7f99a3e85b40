// SPDX-FileCopyrightText: 2026 ソラリム制作室
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "randomsource.h"

std::uint64_t FreshSeed()
{
    // Not the clock: two lotteries in one tick, or two copies of the
    // program started together, still get seeds of their own.
    thread_local std::random_device device;
    const std::uint64_t high = device();
    return high << 32 | device();
}

SeededRandomSource::SeededRandomSource(std::uint64_t seed)
{
    Seed(seed);
}

float SeededRandomSource::operator()()
{
    // 24 bits fill a float's mantissa exactly, so 1.0 can never come out
    // (std::generate_canonical<float> may round up to it).
    return float(m_engine() >> 8) * (1.0f / 16777216.0f);
}

void SeededRandomSource::Seed(std::uint64_t seed)
{
    // All 64 bits count: the engine's own seed takes only 32.
    std::seed_seq seq{std::uint32_t(seed), std::uint32_t(seed >> 32)};
    m_engine.seed(seq);
}
