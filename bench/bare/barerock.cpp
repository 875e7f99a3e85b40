// SPDX-FileCopyrightText: 2026 ソラリム制作室
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The floor that auto-rocking is measured against: a plain Qt window of the
// main window's size, a menu bar above a white client area, that moves the
// program's tray and lot pictures as a tick moves them, every 100 ms: the
// tray 50 twips left and right by turns, each of ten lots by up to 200 twips
// on each axis, all lots put back on the tray when one leaves it. No
// buttons, no boxes, no lottery; plain QLabels moved with setGeometry.
//
//   barerock [ticks]      (default 600)
//
// Prints key=value lines: the ticks, and the process's CPU over them as
// bench/shell/cadence prints it for the program.
#include "pictures.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QTimer>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <sys/resource.h>

namespace {

double CpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_utime.tv_usec / 1e6 + u.ru_stime.tv_sec
           + u.ru_stime.tv_usec / 1e6;
}

int Px(double twips)
{
    return int(std::lround(twips / 15.0));
}

struct Lot {
    QLabel* picture = nullptr;
    float left = 0;
    float top = 0;
};

}  // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const int ticks = argc > 1 ? std::max(2, std::atoi(argv[1])) : 600;

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("barerock"));
    window.menuBar()->addMenu(QStringLiteral("&File"));
    window.menuBar()->addMenu(QStringLiteral("&Help"));
    auto* client = new QWidget(&window);
    client->setFixedSize(312, 310);
    client->setBackgroundRole(QPalette::HighlightedText);
    client->setAutoFillBackground(true);
    window.setCentralWidget(client);

    const qreal ratio = window.devicePixelRatio();
    auto* tray = new QLabel(client);
    tray->setPixmap(Art::Picture(QStringLiteral("tray"), ratio));
    int offset = 0;
    tray->setGeometry(Px(240), Px(120), Px(4170), Px(4245));

    std::mt19937 engine(std::random_device{}());
    std::uniform_real_distribution<float> draw(0, 1);
    std::array<Lot, 10> lots;
    auto place = [](Lot& lot) {
        lot.picture->setGeometry(Px(lot.left), Px(lot.top), Px(270), Px(270));
    };
    auto scatter = [&](Lot& lot) {
        lot.top = draw(engine) * 1215 + 1680;
        lot.left = draw(engine) * 1215 + 1680;
        place(lot);
    };
    for (Lot& lot : lots) {
        lot.picture = new QLabel(client);
        lot.picture->setPixmap(Art::Picture(QStringLiteral("lot"), ratio));
        scatter(lot);
    }
    window.show();

    int done = 0;
    QTimer timer;
    timer.setInterval(100);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        offset += offset > 0 ? -50 : 50;
        tray->setGeometry(Px(240 + offset), Px(120), Px(4170), Px(4245));
        bool fell = false;
        for (Lot& lot : lots) {
            float dy = draw(engine) * 200;
            if (int(draw(engine) * 10) <= 4)
                dy = -dy;
            float dx = draw(engine) * 200;
            if (int(draw(engine) * 10) <= 4)
                dx = -dx;
            lot.left -= dx;
            lot.top -= dy;
            place(lot);
            const double ex = (offset + 2362.5) - (lot.left + 135.0);
            const double ey = 2242.5 - (lot.top + 135.0);
            fell = fell || std::sqrt(ex * ex + ey * ey) >= 2122.5;
        }
        if (fell)
            for (Lot& lot : lots)
                scatter(lot);
        if (++done == ticks)
            QCoreApplication::quit();
    });

    double cpuBefore = 0;
    QElapsedTimer wall;
    QTimer::singleShot(0, [&] {
        cpuBefore = CpuSeconds();
        wall.start();
        timer.start();
    });
    app.exec();
    const double wallSeconds = wall.nsecsElapsed() / 1e9;
    const double cpu = CpuSeconds() - cpuBefore;
    std::printf("platform=%s\n", qPrintable(QGuiApplication::platformName()));
    std::printf("ticks=%d\n", done);
    std::printf("cpu_s=%.4f\n", cpu);
    std::printf("wall_s=%.4f\n", wallSeconds);
    std::printf("cpu_percent=%.3f\n", 100.0 * cpu / wallSeconds);
    return 0;
}
