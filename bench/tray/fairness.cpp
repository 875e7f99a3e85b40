// SPDX-FileCopyrightText: 2026 ソラリム制作室
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Plays many lotteries in a row with the real generator, as auto-rock plays
// them, and reports whether every lot has the same chance and where the tray
// wanders meanwhile. Prints one line per lot count; the lot counts are
// played side by side, each on a thread and a generator of its own.
//   fairness [lotteries [decide [fresh]]]
#include "tray.h"
#include "traygeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string_view>
#include <thread>
#include <vector>

namespace {

// Upper tail of the chi-square distribution: Q(k/2, x/2), the regularised
// upper incomplete gamma function, by series or continued fraction.
double GammaQ(double a, double x)
{
    if (x <= 0)
        return 1.0;
    const double lg = std::lgamma(a);
    if (x < a + 1) {
        double sum = 1.0 / a, term = sum;
        for (int n = 1; n < 1000; ++n) {
            term *= x / (a + n);
            sum += term;
            if (term < sum * 1e-15)
                break;
        }
        return 1.0 - sum * std::exp(-x + a * std::log(x) - lg);
    }
    double b = x + 1 - a, c = 1e300, d = 1 / b, h = d;
    for (int i = 1; i < 1000; ++i) {
        const double an = -i * (i - a);
        b += 2;
        d = an * d + b;
        if (std::fabs(d) < 1e-300)
            d = 1e-300;
        c = b + an / c;
        if (std::fabs(c) < 1e-300)
            c = 1e-300;
        d = 1 / d;
        const double del = d * c;
        h *= del;
        if (std::fabs(del - 1) < 1e-15)
            break;
    }
    return std::exp(-x + a * std::log(x) - lg) * h;
}

struct Result {
    std::vector<long> answers;
    long steps = 0;
    long falls = 0;
    long doubleOutside = 0;
    // Falls never counted: a lot still off the tray when a lot farther out
    // falls and puts every lot back.
    std::vector<long> lost;
    // The tray's drift: lotteries that began off the middle (the carry-over),
    // those that began by going back to the middle, the farthest it went, and
    // steps in which the picture was not wholly inside the window.
    long offCentreStarts = 0;
    long settled = 0;
    int lowest = 0;
    int highest = 0;
    long outsideWindow = 0;
};

// The boxes of a lottery, counted, never shown.
class HookBoxes final : public MessageBoxes {
public:
    std::function<void(const QString&)> onBox;
    void MessageBox(const QString& prompt, MsgIcon, const QString&) override { onBox(prompt); }
};

Result Play(int lots, int decide, int lotteries, bool fresh, RandomSource& random)
{
    Result r;
    r.answers.assign(lots, 0);
    r.lost.assign(lots, 0);
    HookBoxes desktop;
    // One tray for the whole run: it carries its place over from one lottery
    // to the next, as it does for a user who plays on and on. Fresh: each
    // lottery on a new tray, in the middle.
    auto tray = std::make_unique<Tray>(desktop, random);
    bool decided = false;
    desktop.onBox = [&](const QString& prompt) {
        if (prompt.startsWith(QStringLiteral("神の答えは"))) {
            decided = true;
            return;
        }
        // A tally box: the lots are not yet put back, so count those outside.
        // The one farthest out is the one that fell; the others' falls are
        // lost with the scatter.
        ++r.falls;
        const Module1& state = tray->State();
        int outside = 0;
        int farthest = -1;
        double most = 0;
        for (int i = 0; i < lots; ++i) {
            const Module1::Lot& lot = state.Lots[i];
            if (!IsOffTray(lot.Left, lot.Top, state.TrayOffset))
                continue;
            ++outside;
            ++r.lost[i];
            const double d = DistanceFromCentre(lot.Left, lot.Top, state.TrayOffset);
            if (farthest < 0 || d > most) {
                farthest = i;
                most = d;
            }
        }
        if (farthest >= 0)
            --r.lost[farthest];
        if (outside > 1)
            ++r.doubleOutside;
    };

    QStringList names;
    for (int i = 0; i < lots; ++i)
        names << QStringLiteral("籤%1").arg(i + 1);
    for (int n = 0; n < lotteries; ++n) {
        if (fresh)
            tray = std::make_unique<Tray>(desktop, random);
        tray->NewLottery();
        const int before = tray->State().TrayOffset;
        tray->StartLottery(names, std::int16_t(decide));
        tray->WizardFinished();
        const int offset = tray->State().TrayOffset;
        r.settled += offset != before;
        r.offCentreStarts += offset != 0;
        decided = false;
        // Ticks as auto-rock delivers them, without the timer's wait.
        while (!decided) {
            tray->Timer1Timer();
            ++r.steps;
            const int now = tray->State().TrayOffset;
            r.lowest = std::min(r.lowest, now);
            r.highest = std::max(r.highest, now);
            const int left = TrayGeometry::TrayLeft + now;
            r.outsideWindow +=
                left < 0 || left + TrayGeometry::TrayWidth > TrayGeometry::ClientWidth;
        }
        for (int i = 0; i < lots; ++i)
            if (tray->State().FallCounts[i] == decide)
                ++r.answers[i];
    }
    return r;
}

}  // namespace

int main(int argc, char** argv)
{
    const int lotteries = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int decide = argc > 2 ? std::atoi(argv[2]) : 2;
    const bool fresh = argc > 3 && std::string_view(argv[3]) == "fresh";
    std::printf(
        "lots\tlotteries\tdecide\tchi2\tp\tmean steps\tfalls\ttwo outside\tmin share\tmax share"
        "\tshares by lot\tlost falls by lot\toff-centre starts\tsettled\tlowest offset"
        "\thighest offset\tsteps outside window\n");
    constexpr int Fewest = 2, Most = 10;
    // One generator a thread; each tray seeds it afresh for every lottery.
    std::vector<std::unique_ptr<SeededRandomSource>> randoms;
    for (int lots = Fewest; lots <= Most; ++lots)
        randoms.push_back(std::make_unique<SeededRandomSource>());
    std::vector<Result> results(Most - Fewest + 1);
    std::vector<std::thread> threads;
    for (int lots = Fewest; lots <= Most; ++lots)
        threads.emplace_back([&, lots] {
            results[lots - Fewest] = Play(lots, decide, lotteries, fresh, *randoms[lots - Fewest]);
        });
    for (std::thread& t : threads)
        t.join();
    for (int lots = Fewest; lots <= Most; ++lots) {
        const Result& r = results[lots - Fewest];
        const double expected = double(lotteries) / lots;
        double chi2 = 0, lo = 1, hi = 0;
        for (long a : r.answers) {
            chi2 += (a - expected) * (a - expected) / expected;
            lo = std::min(lo, double(a) / lotteries);
            hi = std::max(hi, double(a) / lotteries);
        }
        const double p = GammaQ((lots - 1) / 2.0, chi2 / 2.0);
        std::printf("%d\t%d\t%d\t%.2f\t%.3f\t%.1f\t%ld\t%ld (%.3f%%)\t%.4f\t%.4f\t", lots,
                    lotteries, decide, chi2, p, double(r.steps) / lotteries, r.falls,
                    r.doubleOutside, 100.0 * r.doubleOutside / std::max(1L, r.falls), lo, hi);
        for (int i = 0; i < lots; ++i)
            std::printf(i ? " %.4f" : "%.4f", double(r.answers[i]) / lotteries);
        std::printf("\t");
        for (int i = 0; i < lots; ++i)
            std::printf(i ? " %ld" : "%ld", r.lost[i]);
        std::printf("\t%ld\t%ld\t%d\t%d\t%ld\n", r.offCentreStarts, r.settled, r.lowest, r.highest,
                    r.outsideWindow);
    }
    return 0;
}
