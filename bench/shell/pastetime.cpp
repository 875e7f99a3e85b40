// SPDX-FileCopyrightText: 2026 ソラリム制作室
// SPDX-License-Identifier: GPL-3.0-or-later

// How long a paste into a lot field keeps the program from answering, on
// whatever platform QT_QPA_PLATFORM names (bench/run.sh: xcb on its own
// Xvfb). The real wizard is walked to its page of lots; the clipboard holds
// the text; Ctrl+V goes to the first lot field as the key would.
//
//   pastetime [repetitions]     (default 5)
//
// "answering" runs from the key to the end of the field's next paint (the
// next turn of the event loop after a paint event reached it); "gap" is the
// longest wait of a 10 ms ticker over the 300 ms after the key. Prints one
// tab-separated line per paste.
#include "form2.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

class QuietDesktop final : public Desktop {
public:
    int beeps = 0;
    void MessageBox(const QString&, MsgIcon, const QString&) override {}
    void Beep() override { ++beeps; }
    void EndProgram() override { std::exit(1); }
};

// Waits for the next paint of a widget to be done.
class PaintWatch final : public QObject {
public:
    explicit PaintWatch(QWidget* widget) { widget->installEventFilter(this); }
    bool painted = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            QTimer::singleShot(0, this, [this] { painted = true; });
        return false;
    }
};

void Wait(int ms)
{
    QElapsedTimer wait;
    wait.start();
    while (wait.elapsed() < ms)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
}

}  // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;

    QuietDesktop desktop;
    auto* wizard = new Form2(desktop);
    wizard->show();
    wizard->activateWindow();
    Wait(300);
    auto* next = wizard->findChild<QPushButton*>(QStringLiteral("Command3"));
    next->click();
    wizard->findChild<QLineEdit*>(QStringLiteral("Text1"))->setText(QStringLiteral("2"));
    next->click();
    QLineEdit* field = wizard->findChild<QLineEdit*>(QStringLiteral("Text2_0"));
    field->setFocus();
    Wait(200);

    const QString emoji = QStringLiteral("\U0001F38D\U0001F340\U0001F600");
    struct Case {
        const char* name;
        QString text;
    };
    const Case cases[] = {
        {"a lot's worth", QString(Form2::LotLength, QChar(0x6885))},
        {"1,000,000 characters", QString(1000000, QChar(0x6885))},
        {"150,000 colour emoji", emoji.repeated(50000)},
        {"100,000 letters with marks", QStringLiteral("e\u0301").repeated(100000)},
    };
    std::printf("platform\t%s\n", qPrintable(QGuiApplication::platformName()));
    std::printf("case\trepetition\tpasted_units\tkept_units\tbeeps\tanswering_ms\tgap_ms\n");
    for (const Case& c : cases) {
        for (int r = 0; r < repetitions; ++r) {
            field->clear();
            QApplication::clipboard()->setText(c.text);
            Wait(50);
            desktop.beeps = 0;
            PaintWatch watch(field);
            QElapsedTimer clock;
            double last = 0, gap = 0;
            QTimer ticker;
            ticker.setTimerType(Qt::PreciseTimer);
            QObject::connect(&ticker, &QTimer::timeout, [&] {
                const double now = clock.nsecsElapsed() / 1e6;
                gap = std::max(gap, now - last);
                last = now;
            });
            clock.start();
            ticker.start(10);
            QKeyEvent press(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier,
                            QStringLiteral("\x16"));
            QApplication::sendEvent(field, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_V, Qt::ControlModifier);
            QApplication::sendEvent(field, &release);
            while (!watch.painted && clock.elapsed() < 120000)
                QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
            const double answering = clock.nsecsElapsed() / 1e6;
            gap = std::max(gap, answering - last);
            while (clock.elapsed() < 300)
                QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
            ticker.stop();
            std::printf("%s\t%d\t%lld\t%lld\t%d\t%.2f\t%.2f\n", c.name, r + 1,
                        static_cast<long long>(c.text.size()),
                        static_cast<long long>(field->text().size()), desktop.beeps, answering,
                        gap);
            std::fflush(stdout);
        }
    }
    delete wizard;
    return 0;
}
