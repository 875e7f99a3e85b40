// SPDX-FileCopyrightText: 2026 ソラリム制作室
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Auto-rock cadence of the real main window: the real Form1 with its real
// Timer1 under the real event loop, on whatever platform QT_QPA_PLATFORM
// names. Each delivery of Timer1's timer event is timestamped before the tick
// runs. Boxes are counted, not shown, so the ticks go on through the falls.
//
//   cadence [ticks]      (default 600 intervals)
//
// Prints key=value lines: the intervals' mean, spread and extremes, the drift
// (slope of lateness against the tick number and the whole run's length
// against ticks × 100 ms), and the process's CPU over the run.
#include "form1.h"
#include "module1.h"
#include "randomsource.h"
#include "tray.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sys/resource.h>
#include <vector>

namespace {

class CountingDesktop final : public Desktop {
public:
    int boxes = 0;
    void MessageBox(const QString&, MsgIcon, const QString&) override { ++boxes; }
    void Beep() override {}
    void EndProgram() override { std::exit(1); }
};

// Timer1 is the tray's own: its timer events are seen on their way to it.

class TickClock final : public QObject {
public:
    explicit TickClock(int intervals) : m_intervals(intervals)
    {
        m_times.reserve(intervals + 1);
        QCoreApplication::instance()->installEventFilter(this);
        m_clock.start();
    }
    const std::vector<double>& Times() const { return m_times; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Timer && qobject_cast<QTimer*>(watched)
            && watched->objectName() == QLatin1String("Timer1")) {
            m_times.push_back(m_clock.nsecsElapsed() / 1e6);
            if (int(m_times.size()) == m_intervals + 1)
                QCoreApplication::quit();
        }
        return false;
    }

private:
    int m_intervals;
    QElapsedTimer m_clock;
    std::vector<double> m_times;
};

double CpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_utime.tv_usec / 1e6 + u.ru_stime.tv_sec
           + u.ru_stime.tv_usec / 1e6;
}

}  // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const int intervals = argc > 1 ? std::max(2, std::atoi(argv[1])) : 600;

    SeededRandomSource random;
    CountingDesktop desktop;
    Tray tray(desktop, random);
    Form1 window(tray, desktop);
    window.show();

    // Ten lots, as a finished wizard leaves them, with a decide count that
    // the run never reaches.
    QStringList names;
    for (int i = 0; i < 10; ++i)
        names << QStringLiteral("事項%1").arg(i + 1);
    tray.StartLottery(names, 32767);
    tray.WizardFinished();

    auto* autoButton = window.findChild<QPushButton*>(QStringLiteral("Command2"));
    if (!autoButton) {
        std::fprintf(stderr, "cadence: Command2 not found\n");
        return 2;
    }
    TickClock clock(intervals);
    const double cpuBefore = CpuSeconds();
    QElapsedTimer wall;
    wall.start();
    QTimer::singleShot(0, autoButton, &QPushButton::click);
    app.exec();
    const double wallSeconds = wall.nsecsElapsed() / 1e9;
    const double cpu = CpuSeconds() - cpuBefore;

    const std::vector<double>& t = clock.Times();
    std::vector<double> d;
    for (size_t k = 1; k < t.size(); ++k)
        d.push_back(t[k] - t[k - 1]);
    const double n = double(d.size());
    double mean = 0;
    for (double x : d)
        mean += x;
    mean /= n;
    double var = 0;
    for (double x : d)
        var += (x - mean) * (x - mean);
    const double sd = std::sqrt(var / (n - 1));
    std::vector<double> sorted = d;
    std::sort(sorted.begin(), sorted.end());
    auto quantile = [&](double q) { return sorted[size_t(q * (sorted.size() - 1) + 0.5)]; };

    // Lateness of tick k against an ideal 100 ms grid from the first tick;
    // its least-squares slope is the drift per tick.
    double sk = 0, sl = 0, skk = 0, skl = 0;
    for (size_t k = 0; k < t.size(); ++k) {
        const double late = (t[k] - t[0]) - 100.0 * double(k);
        sk += double(k);
        sl += late;
        skk += double(k) * double(k);
        skl += double(k) * late;
    }
    const double m = double(t.size());
    const double slope = (m * skl - sk * sl) / (m * skk - sk * sk);

    std::printf("platform=%s\n", qPrintable(QGuiApplication::platformName()));
    std::printf("intervals=%d\n", int(d.size()));
    std::printf("mean_ms=%.4f\n", mean);
    std::printf("sd_ms=%.4f\n", sd);
    std::printf("min_ms=%.3f\n", sorted.front());
    std::printf("p01_ms=%.3f\n", quantile(0.01));
    std::printf("median_ms=%.3f\n", quantile(0.5));
    std::printf("p99_ms=%.3f\n", quantile(0.99));
    std::printf("max_ms=%.3f\n", sorted.back());
    std::printf("total_ms=%.3f\n", t.back() - t.front());
    std::printf("ideal_total_ms=%.3f\n", 100.0 * n);
    std::printf("drift_ms_per_tick=%.5f\n", slope);
    std::printf("falls=%d\n", desktop.boxes);
    std::printf("cpu_s=%.4f\n", cpu);
    std::printf("wall_s=%.4f\n", wallSeconds);
    std::printf("cpu_percent=%.3f\n", 100.0 * cpu / wallSeconds);
    return 0;
}
