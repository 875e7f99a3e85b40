// SPDX-FileCopyrightText: 2026 ソラリム制作室
//
// SPDX-License-Identifier: GPL-3.0-or-later

// One rocking step with ten lots in play, with and without a fall.
#include "benchwindow.h"
#include "tray.h"

#include <benchmark/benchmark.h>

namespace {

// Draws that keep every lot still, then (after a fall) re-scatter it.
class ZeroRandom final : public RandomSource {
public:
    float operator()() override { return 0.0f; }
    void Reseed() override {}
};

struct Setup {
    BenchWindow window;
    Module1 lottery;
    ZeroRandom still;
    Tray tray{window, lottery, still};
    Setup()
    {
        lottery.LastLot = 9;
        lottery.DecideCount = 32767;  // never decides
        for (int i = 0; i < 10; ++i) {
            lottery.LotNames[i] = QStringLiteral("事項%1").arg(i);
            window.left[i] = window.top[i] = 2000.0f;
        }
    }
};

void BM_StepNoFall(benchmark::State& state)
{
    Setup s;
    int index = 0;
    for (auto _ : state) {
        s.tray.Command1Click(index);
        index ^= 1;
        benchmark::DoNotOptimize(s.window.left);
    }
}
BENCHMARK(BM_StepNoFall);

void BM_StepWithFall(benchmark::State& state)
{
    Setup s;
    int index = 0;
    QString last;
    s.window.onBox = [&](const QString& prompt) { last = prompt; };
    for (auto _ : state) {
        s.window.left[4] = -1000.0f;  // lot 4 lies off the tray
        s.lottery.FallCounts[4] = 0;
        s.tray.Command1Click(index);
        index ^= 1;
        benchmark::DoNotOptimize(last);
    }
}
BENCHMARK(BM_StepWithFall);

}  // namespace

BENCHMARK_MAIN();
