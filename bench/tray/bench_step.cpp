// SPDX-FileCopyrightText: 2026 ソラリム制作室
//
// SPDX-License-Identifier: GPL-3.0-or-later

// One rocking step with ten lots in play, with and without a fall, through
// the tray alone: no window, and boxes that only keep their prompt.
#include "tray.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

// Draws that keep every lot still, then (after a fall) re-scatter it.
class ZeroRandom final : public RandomSource {
public:
    float operator()() override { return 0.0f; }
    void Seed(std::uint64_t) override {}
};

class KeepingBoxes final : public MessageBoxes {
public:
    QString last;
    void MessageBox(const QString& prompt, MsgIcon, const QString&) override { last = prompt; }
};

struct Setup {
    KeepingBoxes desktop;
    ZeroRandom still;
    Tray tray{desktop, still};
    Module1 start;
    Setup()
    {
        start.LastLot = 9;
        start.DecideCount = 32767;  // never decides
        for (int i = 0; i < 10; ++i) {
            start.LotNames[i] = QStringLiteral("事項%1").arg(i);
            start.Lots[i] = {2000.0f, 2000.0f, true, false};
        }
        if (!tray.Restore(start))
            std::abort();
    }
};

void BM_StepNoFall(benchmark::State& state)
{
    Setup s;
    int index = 0;
    for (auto _ : state) {
        s.tray.Command1Click(index);
        index ^= 1;
        benchmark::DoNotOptimize(s.tray.State().Lots);
    }
}
BENCHMARK(BM_StepNoFall);

void BM_StepWithFall(benchmark::State& state)
{
    Setup s;
    int index = 0;
    Module1 off = s.start;
    off.Lots[4].Left = -1000.0f;  // lot 4 lies off the tray
    for (auto _ : state) {
        state.PauseTiming();
        off.TrayOffset = s.tray.State().TrayOffset;
        off.Command1Enabled = s.tray.State().Command1Enabled;
        if (!s.tray.Restore(off))
            std::abort();
        state.ResumeTiming();
        s.tray.Command1Click(index);
        index ^= 1;
        benchmark::DoNotOptimize(s.desktop.last);
    }
}
BENCHMARK(BM_StepWithFall);

}  // namespace

BENCHMARK_MAIN();
