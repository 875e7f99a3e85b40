// SPDX-FileCopyrightText: 2026 ソラリム制作室
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The main window as the X server shows it, frame by frame through a scripted
// play: the real Form1 over the real tray, drawn by Qt on the platform that
// QT_QPA_PLATFORM names (xcb on an Xvfb), each lottery from a fixed seed so
// that every run shows the same frames. Each frame is read back from the screen,
// so it holds what the user sees after Qt's partial repaints, not a fresh
// drawing of the whole window. Two runs of different builds are compared
// pixel for pixel (ImageMagick's compare -metric AE).
//
//   lookshots FOLDER        writes FOLDER/NN-what.png
//
// The script: ten lots; rock by hand and by tick, the focus on each button in
// turn; the pointer over a button while the tray moves under it; a button
// held down; a fall; a lottery decided at its first fall, all buttons then
// disabled.
#include "form1.h"
#include "module1.h"
#include "randomsource.h"
#include "tray.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QWindow>

#include <cstdio>
#include <cstdlib>

namespace {

class SilentDesktop final : public Desktop {
public:
    int boxes = 0;
    void MessageBox(const QString&, MsgIcon, const QString&) override { ++boxes; }
    void Beep() override {}
    void EndProgram() override { std::exit(1); }
};

class Shots {
public:
    Shots(QWidget& window, QString folder) : m_window(window), m_folder(std::move(folder)) {}

    // Lets Qt paint what is pending and the X server take it, then reads the
    // window's client area and menu bar back from the screen.
    void Take(const char* what)
    {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
        QGuiApplication::sync();
        QScreen* screen = m_window.screen();
        const QRect place(m_window.mapToGlobal(QPoint(0, 0)), m_window.size());
        const QPixmap shot =
            screen->grabWindow(0, place.x() - screen->geometry().x(),
                               place.y() - screen->geometry().y(), place.width(), place.height());
        const QString file = QStringLiteral("%1/%2-%3.png")
                                 .arg(m_folder)
                                 .arg(m_count++, 2, 10, QLatin1Char('0'))
                                 .arg(QLatin1String(what));
        if (!shot.toImage().save(file)) {
            std::fprintf(stderr, "lookshots: cannot write %s\n", qPrintable(file));
            std::exit(2);
        }
    }

private:
    QWidget& m_window;
    QString m_folder;
    int m_count = 0;
};

// Events until the X server has told what was asked; a few seconds at most.
template <typename Done> void WaitFor(Done done)
{
    QElapsedTimer waited;
    waited.start();
    while (!done()) {
        if (waited.elapsed() > 5000) {
            std::fprintf(stderr, "lookshots: the X server never answered\n");
            std::exit(2);
        }
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
}

void Press(QPushButton* button, QEvent::Type type)
{
    const QPointF at(button->width() / 2.0, button->height() / 2.0);
    QMouseEvent event(type, at, button->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(button, &event);
}

}  // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: lookshots FOLDER\n");
        return 2;
    }
    QDir().mkpath(QString::fromLocal8Bit(argv[1]));

    SeededRandomSource random;
    SilentDesktop desktop;
    Tray tray(desktop, random);
    Form1 window(tray, desktop);
    window.show();
    // Active, so that the focused button shows its focus.
    window.activateWindow();
    WaitFor([&] { return window.windowHandle()->isExposed() && window.isActiveWindow(); });
    // The pointer away from every window.
    QCursor::setPos(window.screen(), window.screen()->geometry().bottomRight());

    auto* left = window.findChild<QPushButton*>(QStringLiteral("Command1_0"));
    auto* right = window.findChild<QPushButton*>(QStringLiteral("Command1_1"));
    auto* autoButton = window.findChild<QPushButton*>(QStringLiteral("Command2"));
    if (!left || !right || !autoButton) {
        std::fprintf(stderr, "lookshots: the buttons are not found\n");
        return 2;
    }

    Shots shots(window, QString::fromLocal8Bit(argv[1]));
    shots.Take("empty");
    QStringList names;
    for (int i = 0; i < 10; ++i)
        names << QStringLiteral("事項%1").arg(i + 1);
    // Fixed seeds: every run shows the same frames.
    tray.StartLottery(names, 32767, 20261220);
    tray.WizardFinished();
    shots.Take("start");

    // By hand: the focus follows the presses.
    for (int i = 0; i < 4; ++i) {
        tray.Command1Click(i % 2);
        shots.Take("hand");
    }
    // By tick with the focus on each button in turn, the auto button last.
    for (QPushButton* focus : {left, right, autoButton}) {
        focus->setFocus(Qt::TabFocusReason);
        shots.Take("focus");
        for (int i = 0; i < 4; ++i) {
            tray.Timer1Timer();
            shots.Take("tick");
        }
    }
    // The pointer over each button while the tray moves under it.
    for (QPushButton* hover : {left, right, autoButton}) {
        QCursor::setPos(hover->mapToGlobal(hover->rect().center()));
        WaitFor([&] { return hover->underMouse(); });
        shots.Take("hover");
        for (int i = 0; i < 2; ++i) {
            tray.Timer1Timer();
            shots.Take("hover-tick");
        }
    }
    QCursor::setPos(window.screen(), window.screen()->geometry().bottomRight());
    WaitFor([&] { return !autoButton->underMouse(); });
    // The auto button held down, then let go outside it.
    Press(autoButton, QEvent::MouseButtonPress);
    shots.Take("down");
    tray.Timer1Timer();
    shots.Take("down-tick");
    autoButton->setDown(false);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(-10, -10), QPointF(-10, -10),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(autoButton, &release);
    shots.Take("up");

    // Ticks until a fall, the frame of the fall and the one after.
    for (int i = 0; i < 400 && desktop.boxes == 0; ++i)
        tray.Timer1Timer();
    shots.Take("fell");
    tray.Timer1Timer();
    shots.Take("after-fall");

    // A lottery decided at its first fall: every button disabled, the answer
    // drawn.
    tray.StartLottery(names, 1, 20261221);
    tray.WizardFinished();
    shots.Take("second");
    const int before = desktop.boxes;
    for (int i = 0; i < 400 && desktop.boxes == before; ++i)
        tray.Timer1Timer();
    shots.Take("decided");
    std::printf("frames written to %s\n", argv[1]);
    return 0;
}
