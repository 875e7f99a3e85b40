// SPDX-FileCopyrightText: 2026 ソラリム制作室
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "randomsource.h"

#include <chrono>

ClockRandomSource::ClockRandomSource()
{
    Reseed();
}

float ClockRandomSource::operator()()
{
    // 24 bits fill a float's mantissa exactly, so 1.0 can never come out
    // (std::generate_canonical<float> may round up to it).
    return float(m_engine() >> 8) * (1.0f / 16777216.0f);
}

void ClockRandomSource::Reseed()
{
    const auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    std::seed_seq seq{std::uint32_t(ticks), std::uint32_t(std::uint64_t(ticks) >> 32)};
    m_engine.seed(seq);
}
