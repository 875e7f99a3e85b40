// SPDX-FileCopyrightText: 2026 ソラリム制作室
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "placement.h"

#include <QScreen>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <cmath>
#include <optional>

Q_DECLARE_METATYPE(std::optional<QRect>)

// Where windows go, frames included: centred, kept inside the free area,
// beside another window; and the free area and frames as rounding to device
// pixels leaves them at a fractional scale.
class TstPlacement : public QObject {
    Q_OBJECT

private slots:
    void centredOver_data();
    void centredOver();
    void keptInside_data();
    void keptInside();
    void beside_data();
    void beside();
    void coverable_data();
    void coverable();
    void coveringFrame_data();
    void coveringFrame();
    void besideAWindow();
};

void TstPlacement::centredOver_data()
{
    QTest::addColumn<QSize>("outer");
    QTest::addColumn<QRect>("other");
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QPoint>("at");

    const QRect screen(0, 0, 1024, 768);
    QTest::newRow("over the middle")
        << QSize(200, 100) << QRect(300, 200, 400, 300) << screen << QPoint(400, 300);
    QTest::newRow("pushed in from the bottom right")
        << QSize(600, 500) << QRect(700, 500, 300, 250) << screen << QPoint(424, 268);
    QTest::newRow("pushed in from the top left")
        << QSize(600, 500) << QRect(-50, -40, 200, 100) << screen << QPoint(0, 0);
    // The title bar and the close box stay on the screen.
    QTest::newRow("larger than the area")
        << QSize(1100, 800) << QRect(300, 200, 400, 300) << screen << QPoint(0, 0);
    QTest::newRow("below a panel, on a second screen")
        << QSize(722, 525) << QRect(1100, 40, 314, 349) << QRect(1024, 32, 640, 448)
        << QPoint(1024, 32);
}

void TstPlacement::centredOver()
{
    QFETCH(QSize, outer);
    QFETCH(QRect, other);
    QFETCH(QRect, area);
    QFETCH(QPoint, at);
    QCOMPARE(CentredOver(outer, other, area), at);
}

void TstPlacement::keptInside_data()
{
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QSize>("outer");
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QPoint>("at");

    const QRect small(0, 0, 640, 480);
    QTest::newRow("inside already") << QPoint(10, 20) << QSize(300, 200) << small << QPoint(10, 20);
    QTest::newRow("title bar above") << QPoint(0, -20) << QSize(640, 480) << small << QPoint(0, 0);
    QTest::newRow("border past the bottom")
        << QPoint(0, 0) << QSize(640, 484) << small << QPoint(0, 0);
    QTest::newRow("past the right")
        << QPoint(400, 10) << QSize(300, 200) << small << QPoint(340, 10);
    QTest::newRow("right of a panel")
        << QPoint(0, 0) << QSize(300, 200) << QRect(48, 0, 592, 480) << QPoint(48, 0);
}

void TstPlacement::keptInside()
{
    QFETCH(QPoint, from);
    QFETCH(QSize, outer);
    QFETCH(QRect, area);
    QFETCH(QPoint, at);
    QCOMPARE(KeptInside(from, outer, area), at);
}

void TstPlacement::beside_data()
{
    QTest::addColumn<QSize>("outer");
    QTest::addColumn<int>("narrowest");
    QTest::addColumn<QRect>("other");
    QTest::addColumn<QRect>("area");
    QTest::addColumn<std::optional<QRect>>("placed");

    // The help (722 x 525 with its frame, 402 wide at the least) and the
    // wizard (423 x 355) centred on screens of several sizes.
    const QSize help(722, 525);
    const int least = 402;
    QTest::newRow("room on the right")
        << help << least << QRect(748, 362, 423, 355) << QRect(0, 0, 1920, 1080)
        << std::optional<QRect>(QRect(1171, 362, 722, 525));
    QTest::newRow("room on the left only")
        << help << least << QRect(1400, 362, 423, 355) << QRect(0, 0, 1920, 1080)
        << std::optional<QRect>(QRect(678, 362, 722, 525));
    QTest::newRow("narrowed to the room on the right")
        << help << least << QRect(428, 334, 423, 355) << QRect(0, 0, 1280, 1024)
        << std::optional<QRect>(QRect(851, 334, 429, 525));
    QTest::newRow("narrowed to the room on the left")
        << help << least << QRect(1500, 100, 423, 355) << QRect(1000, 0, 1000, 1080)
        << std::optional<QRect>(QRect(1000, 100, 500, 525));
    QTest::newRow("no room on either side") << help << least << QRect(300, 206, 423, 355)
                                            << QRect(0, 0, 1024, 768) << std::optional<QRect>();
    QTest::newRow("its top kept on the screen")
        << help << least << QRect(100, 700, 423, 355) << QRect(0, 0, 1920, 1080)
        << std::optional<QRect>(QRect(523, 555, 722, 525));
    QTest::newRow("below a panel")
        << help << least << QRect(100, 10, 423, 355) << QRect(0, 32, 1920, 1048)
        << std::optional<QRect>(QRect(523, 32, 722, 525));
    QTest::newRow("taller than the area") << help << least << QRect(0, 0, 423, 355)
                                          << QRect(0, 0, 1920, 500) << std::optional<QRect>();
}

void TstPlacement::beside()
{
    QFETCH(QSize, outer);
    QFETCH(int, narrowest);
    QFETCH(QRect, other);
    QFETCH(QRect, area);
    QFETCH(std::optional<QRect>, placed);
    const std::optional<QRect> got = Beside(outer, narrowest, other, area);
    QCOMPARE(got.has_value(), placed.has_value());
    if (!got)
        return;
    QCOMPARE(*got, *placed);
    QVERIFY(area.contains(*got));
    QVERIFY(!got->intersects(other));
}

void TstPlacement::coverable_data()
{
    QTest::addColumn<qreal>("ratio");
    for (qreal ratio : {1.0, 1.25, 1.5, 1.75, 2.0, 3.0})
        QTest::addRow("at %g", ratio) << ratio;
}

// Whatever the screen's device pixels, a window as large as the coverable
// area, rounded to device pixels as it is drawn, ends on the screen.
void TstPlacement::coverable()
{
    QFETCH(qreal, ratio);
    for (int device = 300; device <= 2000; ++device) {
        const int logical = qRound(device / ratio);
        const QRect area = Coverable(QRect(0, 0, logical, logical), ratio);
        QVERIFY2(qRound(area.width() * ratio) <= device, qPrintable(QString::number(device)));
        // And no more than a pixel short of the whole.
        QVERIFY2(qRound((area.width() + 2) * ratio) > device, qPrintable(QString::number(device)));
        if (ratio == 1.0)
            QCOMPARE(area.width(), logical);
    }
}

void TstPlacement::coveringFrame_data()
{
    QTest::addColumn<qreal>("ratio");
    for (qreal ratio : {1.0, 1.25, 1.5, 2.0, 2.5})
        QTest::addRow("at %g", ratio) << ratio;
}

// A frame told in logical pixels, each side rounded, stands for no more
// device pixels across its width or its height than the covering frame.
void TstPlacement::coveringFrame()
{
    QFETCH(qreal, ratio);
    for (int left = 0; left <= 6; ++left) {
        for (int top = 0; top <= 30; ++top) {
            const int right = left;
            const int bottom = (top * 7) % 8;
            const QMargins told(qRound(left / ratio), qRound(top / ratio), qRound(right / ratio),
                                qRound(bottom / ratio));
            // A frame that rounds to nothing on every side cannot be told
            // from no frame at all.
            if (told.isNull())
                continue;
            const QMargins covering = CoveringFrame(told, ratio);
            const QString where =
                QStringLiteral("%1 %2 %3 %4").arg(left).arg(top).arg(right).arg(bottom);
            QVERIFY2((covering.left() + covering.right()) * ratio >= left + right - 1e-9,
                     qPrintable(where));
            QVERIFY2((covering.top() + covering.bottom()) * ratio >= top + bottom - 1e-9,
                     qPrintable(where));
            // At a whole ratio the frame is taken as told.
            if (ratio == std::round(ratio))
                QCOMPARE(covering, told);
        }
    }
    QCOMPARE(CoveringFrame(QMargins(), ratio), QMargins());
}

// A window placed beside another on the screen lies beside its frame, and
// over the fallback window where there is no room.
void TstPlacement::besideAWindow()
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget other;
    other.setFixedSize(area.width() / 3, area.height() / 3);
    other.move(area.topLeft());
    other.show();
    QVERIFY(QTest::qWaitForWindowExposed(&other));

    QWidget window;
    window.setMinimumSize(area.width() / 8, area.height() / 8);
    window.resize(area.width() / 2, area.height() / 2);
    FitOnScreen(&window, other.screen());
    PlaceBeside(&window, &other, &other);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.frameGeometry().left(), other.frameGeometry().right() + 1);
    QCOMPARE(window.frameGeometry().top(), other.frameGeometry().top());
    QCOMPARE(window.size(), QSize(area.width() / 2, area.height() / 2));

    // Wider than the room on either side, even at its narrowest: over it.
    QWidget wide;
    wide.setMinimumSize(area.width() * 3 / 4, area.height() / 8);
    wide.resize(area.width() * 3 / 4, area.height() / 2);
    other.move(area.left() + area.width() / 3, area.top());
    PlaceBeside(&wide, &other, &other);
    wide.show();
    QVERIFY(QTest::qWaitForWindowExposed(&wide));
    QVERIFY(wide.frameGeometry().intersects(other.frameGeometry()));
    QVERIFY(area.contains(wide.frameGeometry()));
    QVERIFY(qAbs(wide.frameGeometry().center().x() - other.frameGeometry().center().x()) <= 1);
}

QTEST_MAIN(TstPlacement)
#include "tst_placement.moc"
