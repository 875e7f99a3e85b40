// SPDX-FileCopyrightText: 2026 ソラリム制作室
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "faketraywindow.h"
#include "scriptedrandom.h"
#include "tray.h"
#include "traygeometry.h"

#include <QTest>

#include <limits>
#include <random>

namespace {

struct Rig {
    FakeTrayWindow window;
    Module1 lottery;
    ScriptedRandom random;
    Tray tray{window, lottery, random};

    Rig() { window.onPress = [this](int i) { tray.Command1Click(i); }; }

    // A lottery with the given texts, every lot parked at the circle's centre.
    void play(const QStringList& names, int decide)
    {
        lottery.LastLot = std::int16_t(names.size() - 1);
        for (int i = 0; i < names.size(); ++i) {
            lottery.LotNames[i] = names[i];
            window.lotLeft[i] = MidLeft;
            window.lotTop[i] = MidTop;
        }
        lottery.DecideCount = std::int16_t(decide);
    }
    void still(int lots) { random.pushStill(lots); }
    void scatter(int lots) { random.pushScatter(lots); }
    QStringList boxPrompts() const
    {
        QStringList out;
        for (const auto& b : window.boxes)
            out << b.prompt;
        return out;
    }
};
}  // namespace

class TstTray : public QObject {
    Q_OBJECT

private slots:
    void fallBoundary_data();
    void fallBoundary();
    void scatterDrawsTopThenLeft();
    void scatterStaysOnTray_data();
    void scatterStaysOnTray();
    void shift_data();
    void shift();
    void shiftThereAndBack();
    void jostleSignsAndOrder_data();
    void jostleSignsAndOrder();
    void passesRespectLastLot_data();
    void passesRespectLastLot();
    void fallCountsAndTally();
    void fallTestFollowsTray();
    void twoLotsOutsideOnlyLowerFalls();
    void decidesOnSecondFall();
    void decideCountZeroAnnouncesEveryOtherLot();
    void loneLotAfterResetIsNeverChosen();
    void overflowStopsAtBounds();
    void autoButtonToggles();
    void ticksAlternateFromLeft();
    void decisionStopsTimerInSameTick();
    void tickDuringBoxDoesNothing();
    void disabledRightButtonIgnoresTick();
    void settleTray_data();
    void settleTray();
    void longAutoSessionStaysOnTray();
};

void TstTray::fallBoundary_data()
{
    QTest::addColumn<double>("left");
    QTest::addColumn<double>("top");
    QTest::addColumn<int>("offset");
    QTest::addColumn<bool>("fallen");

    // Centre exactly one radius to the left of the circle centre.
    QTest::newRow("on radius, left") << 105.0 << 2107.5 << 0 << true;
    QTest::newRow("just inside, left") << 105.01 << 2107.5 << 0 << false;
    // 3-4-5 triangle scaled to the radius: 1273.5, 1698, 2122.5.
    QTest::newRow("on radius, diagonal") << 954.0 << 409.5 << 0 << true;
    QTest::newRow("just inside, diagonal") << 954.0 << 409.51 << 0 << false;
    QTest::newRow("on radius, right") << 4350.0 << 2107.5 << 0 << true;
    QTest::newRow("on radius, bottom") << 2227.5 << 4230.0 << 0 << true;
    QTest::newRow("centre") << 2227.5 << 2107.5 << 0 << false;
    // The circle moves with the tray.
    QTest::newRow("offset moves circle right") << 105.0 << 2107.5 << 50 << true;
    QTest::newRow("offset moves circle left") << 105.0 << 2107.5 << -50 << false;
    QTest::newRow("on radius with offset") << 155.0 << 2107.5 << 50 << true;
    QTest::newRow("inside with offset") << 155.01 << 2107.5 << 50 << false;
}

void TstTray::fallBoundary()
{
    QFETCH(double, left);
    QFETCH(double, top);
    QFETCH(int, offset);
    QFETCH(bool, fallen);
    QCOMPARE(IsOffTray(left, top, offset), fallen);
}

void TstTray::scatterDrawsTopThenLeft()
{
    FakeTrayWindow window;
    ScriptedRandom random({0.0f, 0.5f, MaxDraw, 0.25f});
    ScatterLot(window, random, 3);
    QCOMPARE(window.lotTop[3], 1680.0f);
    QCOMPARE(window.lotLeft[3], 2287.5f);
    ScatterLot(window, random, 3);
    QCOMPARE(window.lotTop[3], MaxDraw * 1215.0f + 1680.0f);
    QVERIFY(window.lotTop[3] <= 2895.0f);
    QCOMPARE(window.lotLeft[3], 1983.75f);
    QCOMPARE(window.lotLeft[2], 2520.0f + 480.0f);  // others untouched
}

void TstTray::scatterStaysOnTray_data()
{
    QTest::addColumn<int>("offset");
    for (int offset = -1000; offset <= 1000; offset += 250)
        QTest::addRow("offset %d", offset) << offset;
}

void TstTray::scatterStaysOnTray()
{
    QFETCH(int, offset);
    const float corners[] = {0.0f, MaxDraw};
    for (float rt : corners)
        for (float rl : corners) {
            FakeTrayWindow window;
            ScriptedRandom random({rt, rl});
            ScatterLot(window, random, 0);
            QVERIFY2(!IsOffTray(window.lotLeft[0], window.lotTop[0], offset),
                     qPrintable(QStringLiteral("%1,%2").arg(window.lotLeft[0]).arg(window.lotTop[0])));
        }
}

void TstTray::shift_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("offset");
    QTest::addColumn<bool>("leftEnabled");
    QTest::addColumn<bool>("rightEnabled");
    QTest::addColumn<int>("focus");

    QTest::newRow("rock left") << 0 << -50 << false << true << 1;
    QTest::newRow("rock right") << 1 << 50 << true << false << 0;
    QTest::newRow("index 2") << 2 << 0 << true << true << -1;
    QTest::newRow("index -1") << -1 << 0 << true << true << -1;
}

void TstTray::shift()
{
    QFETCH(int, index);
    QFETCH(int, offset);
    QFETCH(bool, leftEnabled);
    QFETCH(bool, rightEnabled);
    QFETCH(int, focus);

    Rig rig;
    rig.play({QStringLiteral("A")}, 2);
    rig.still(1);
    rig.tray.Command1Click(index);
    QCOMPARE(rig.tray.TrayOffset(), offset);
    QCOMPARE(rig.window.image1Left, 240 + offset);
    QCOMPARE(rig.window.rockEnabled[0], leftEnabled);
    QCOMPARE(rig.window.rockEnabled[1], rightEnabled);
    QCOMPARE(rig.window.focused, focus);
    // Every index still jostles and tests for falls.
    QCOMPARE(rig.random.drawn, 4);
    QVERIFY(rig.window.boxes.isEmpty());
}

void TstTray::shiftThereAndBack()
{
    Rig rig;
    rig.play({}, 2);
    rig.tray.Command1Click(1);
    rig.tray.Command1Click(0);
    QCOMPARE(rig.tray.TrayOffset(), 0);
    QCOMPARE(rig.window.image1Left, 240);
    // The offset carries into the next lottery: nothing here resets it.
    rig.tray.Command1Click(0);
    rig.lottery.ResetLottery();
    QCOMPARE(rig.tray.TrayOffset(), -50);
}

void TstTray::jostleSignsAndOrder_data()
{
    QTest::addColumn<QList<float>>("draws");
    QTest::addColumn<float>("dLeft");
    QTest::addColumn<float>("dTop");

    // Draw order: |dy|, sign of y, |dx|, sign of x. A sign draw of 0 to 4
    // (times ten) moves down or right; 5 to 9 moves up or left.
    QTest::newRow("sign 4 both") << QList<float>{0.25f, 0.49f, 0.5f, 0.499f} << 100.0f << 50.0f;
    QTest::newRow("sign 5 both") << QList<float>{0.25f, 0.5f, 0.5f, 0.5f} << -100.0f << -50.0f;
    QTest::newRow("y up, x right") << QList<float>{0.1f, 0.9f, 0.3f, 0.0f} << 60.0f << -20.0f;
    QTest::newRow("y down, x left") << QList<float>{0.1f, 0.0f, 0.3f, MaxDraw} << -60.0f << 20.0f;
    QTest::newRow("largest magnitude") << QList<float>{MaxDraw, 0.7f, MaxDraw, 0.7f}
                                       << -(MaxDraw * 200.0f) << -(MaxDraw * 200.0f);
}

void TstTray::jostleSignsAndOrder()
{
    QFETCH(QList<float>, draws);
    QFETCH(float, dLeft);
    QFETCH(float, dTop);

    Rig rig;
    rig.play({QStringLiteral("A")}, 2);
    rig.random.script = draws;
    rig.tray.Command1Click(1);
    QCOMPARE(rig.random.drawn, 4);
    QCOMPARE(rig.window.lotLeft[0], MidLeft + dLeft);
    QCOMPARE(rig.window.lotTop[0], MidTop + dTop);
}

void TstTray::passesRespectLastLot_data()
{
    QTest::addColumn<int>("lastLot");
    QTest::newRow("no lots") << -1;
    QTest::newRow("lot 0 only") << 0;
    QTest::newRow("three lots") << 2;
}

void TstTray::passesRespectLastLot()
{
    QFETCH(int, lastLot);
    Rig rig;
    // All ten lots far outside the circle and visible; only those in play count.
    for (int i = 0; i < 10; ++i) {
        rig.window.lotLeft[i] = -5000.0f;
        rig.window.lotTop[i] = -5000.0f;
        rig.window.lotVisible[i] = true;
        rig.lottery.LotNames[i] = QString::number(i);
    }
    rig.lottery.LastLot = std::int16_t(lastLot);
    rig.lottery.DecideCount = 5;
    for (int i = 0; i <= lastLot; ++i)
        rig.random.push({0.5f, 0.9f, 0.5f, 0.9f});  // moves each lot by (-100, -100)
    rig.scatter(lastLot + 1);
    rig.tray.Command1Click(0);
    QVERIFY(!rig.random.exhausted);
    QCOMPARE(rig.random.left(), 0);
    QCOMPARE(rig.tray.TrayOffset(), -50);
    for (int i = lastLot + 1; i < 10; ++i) {
        QCOMPARE(rig.window.lotLeft[i], -5000.0f);
        QCOMPARE(rig.lottery.FallCounts[i], 0);
    }
    QCOMPARE(rig.window.boxes.size(), lastLot >= 0 ? 1 : 0);
    if (lastLot >= 0)
        QCOMPARE(rig.lottery.FallCounts[0], 1);
}

void TstTray::fallCountsAndTally()
{
    Rig rig;
    rig.play({QStringLiteral("A"), QStringLiteral("B")}, 3);
    rig.window.lotLeft[0] = -1000.0f;  // lot 0 lies off the tray
    rig.still(2);
    rig.random.push({0.0f, 0.0f, MaxDraw, MaxDraw});  // re-scatter draws
    rig.tray.Command1Click(1);

    QCOMPARE(rig.lottery.FallCounts[0], 1);
    QCOMPARE(rig.lottery.FallCounts[1], 0);
    QCOMPARE(rig.window.boxes.size(), 1);
    const RecordedBox& box = rig.window.boxes[0];
    QCOMPARE(box.prompt, QStringLiteral("A\t1\rB\t0\r"));
    QCOMPARE(box.title, QStringLiteral("神籤"));
    QCOMPARE(box.icon, MsgIcon::Information);
    // Every lot was put back, top drawn before left.
    QCOMPARE(rig.window.lotTop[0], 1680.0f);
    QCOMPARE(rig.window.lotLeft[0], 1680.0f);
    QCOMPARE(rig.window.lotTop[1], MaxDraw * 1215.0f + 1680.0f);
    QCOMPARE(rig.random.left(), 0);
    // Not decided: play goes on.
    QCOMPARE(rig.window.rockEnabled[0], true);
    QCOMPARE(rig.window.autoEnabled, true);
}

void TstTray::fallTestFollowsTray()
{
    // A lot 20 twips inside the left edge at offset 0 is outside once the
    // tray has moved 50 to the right.
    Rig rig;
    rig.play({QStringLiteral("A")}, 3);
    rig.window.lotLeft[0] = 125.0f;
    rig.still(1);
    rig.scatter(1);
    rig.tray.Command1Click(1);
    QCOMPARE(rig.lottery.FallCounts[0], 1);

    Rig left;
    left.play({QStringLiteral("A")}, 3);
    left.window.lotLeft[0] = 125.0f;
    left.still(1);
    left.tray.Command1Click(0);
    QCOMPARE(left.lottery.FallCounts[0], 0);
    QVERIFY(left.window.boxes.isEmpty());
}

void TstTray::twoLotsOutsideOnlyLowerFalls()
{
    Rig rig;
    rig.play({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}, 3);
    rig.window.lotLeft[1] = -1000.0f;
    rig.window.lotLeft[2] = 5000.0f;
    rig.still(3);
    rig.scatter(3);
    rig.tray.Command1Click(1);
    QCOMPARE(rig.lottery.FallCounts[0], 0);
    QCOMPARE(rig.lottery.FallCounts[1], 1);
    QCOMPARE(rig.lottery.FallCounts[2], 0);  // tested again at its new place
    QCOMPARE(rig.window.boxes.size(), 1);
    QCOMPARE(rig.window.lotLeft[2], 2287.5f);
}

void TstTray::decidesOnSecondFall()
{
    Rig rig;
    rig.play({QStringLiteral("梅"), QStringLiteral("桜")}, 2);
    rig.window.StartTimer1();
    rig.window.autoCaption = QStringLiteral("手動");

    rig.window.lotLeft[1] = -1000.0f;
    rig.still(2);
    rig.scatter(2);
    rig.tray.Command1Click(1);
    QCOMPARE(rig.window.boxes.size(), 1);
    QVERIFY(rig.window.timerRunning);

    rig.window.lotLeft[1] = -1000.0f;
    rig.still(2);
    rig.scatter(2);
    rig.tray.Command1Click(0);
    QCOMPARE(rig.boxPrompts(), (QStringList{QStringLiteral("梅\t0\r桜\t1\r"),
                                            QStringLiteral("梅\t0\r桜\t2\r"),
                                            QStringLiteral("神の答えは桜に決定しました")}));
    QCOMPARE(rig.window.boxes[2].title, QStringLiteral("神籤"));
    QCOMPARE(rig.window.boxes[2].icon, MsgIcon::Information);
    QCOMPARE(rig.window.rockEnabled[0], false);
    QCOMPARE(rig.window.rockEnabled[1], false);
    QCOMPARE(rig.window.timerRunning, false);
    QCOMPARE(rig.window.autoEnabled, false);
    QCOMPARE(rig.window.autoCaption, QStringLiteral("自動"));
    // The buttons go off after the answer box, and the lots are put back after that.
    const int answer = int(rig.window.log.indexOf(QStringLiteral("box 神の答えは桜に決定しました")));
    QVERIFY(answer >= 0);
    QCOMPARE(rig.window.log.indexOf(QStringLiteral("stop"), answer), answer + 1);
    QCOMPARE(rig.window.lotLeft[1], 2287.5f);
    QCOMPARE(rig.random.left(), 0);
}

void TstTray::decideCountZeroAnnouncesEveryOtherLot()
{
    Rig rig;
    rig.play({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}, 0);
    rig.window.lotTop[1] = 5000.0f;
    rig.still(3);
    rig.scatter(3);
    rig.tray.Command1Click(0);
    QCOMPARE(rig.boxPrompts(), (QStringList{QStringLiteral("A\t0\rB\t1\rC\t0\r"),
                                            QStringLiteral("神の答えはAに決定しました"),
                                            QStringLiteral("神の答えはCに決定しました")}));
    QCOMPARE(rig.window.rockEnabled[0], false);
    QCOMPARE(rig.window.rockEnabled[1], false);
}

void TstTray::loneLotAfterResetIsNeverChosen()
{
    Rig rig;
    rig.play({QStringLiteral("A"), QStringLiteral("B")}, 2);
    rig.lottery.FallCounts[0] = 1;
    rig.lottery.ResetLottery();
    QCOMPARE(rig.lottery.LastLot, 0);
    QCOMPARE(rig.lottery.FallCounts[0], 0);
    for (int n = 1; n <= 3; ++n) {
        rig.window.lotLeft[0] = -1000.0f;
        rig.still(1);
        rig.scatter(1);
        rig.tray.Command1Click(n % 2);
        QCOMPARE(rig.lottery.FallCounts[0], n);
        QCOMPARE(rig.window.boxes.last().prompt, QStringLiteral("\t%1\r").arg(n));
    }
    QCOMPARE(rig.window.boxes.size(), 3);
}

void TstTray::overflowStopsAtBounds()
{
    Rig rig;
    rig.play({QStringLiteral("A")}, 0);
    rig.lottery.FallCounts[0] = std::numeric_limits<std::int16_t>::max();
    rig.window.lotLeft[0] = -1000.0f;
    rig.still(1);
    rig.scatter(1);
    rig.tray.Command1Click(1);
    QCOMPARE(rig.lottery.FallCounts[0], std::numeric_limits<std::int16_t>::max());
    QCOMPARE(rig.window.boxes.last().prompt, QStringLiteral("A\t32767\r"));

    rig.lottery.LastLot = -1;
    for (int n = 0; n < 700; ++n)
        rig.tray.Command1Click(1);
    QCOMPARE(rig.tray.TrayOffset(), std::numeric_limits<std::int16_t>::max());
    QCOMPARE(rig.window.image1Left, 240 + 32767);
    for (int n = 0; n < 1400; ++n)
        rig.tray.Command1Click(0);
    QCOMPARE(rig.tray.TrayOffset(), std::numeric_limits<std::int16_t>::min());
    QCOMPARE(rig.window.image1Left, 240 - 32768);
}

void TstTray::autoButtonToggles()
{
    Rig rig;
    rig.tray.Command2Click();
    QVERIFY(rig.window.timerRunning);
    QCOMPARE(rig.window.autoCaption, QStringLiteral("手動"));
    rig.tray.Command2Click();
    QVERIFY(!rig.window.timerRunning);
    QCOMPARE(rig.window.autoCaption, QStringLiteral("自動"));
    QVERIFY(rig.window.autoEnabled);

    // Stopped from elsewhere with "手動" left in place: the next click starts it.
    rig.tray.Command2Click();
    rig.window.StopTimer1();
    rig.tray.Command2Click();
    QVERIFY(rig.window.timerRunning);
    QCOMPARE(rig.window.autoCaption, QStringLiteral("手動"));
}

void TstTray::ticksAlternateFromLeft()
{
    Rig rig;
    rig.play({}, 2);
    for (int n = 0; n < 4; ++n)
        rig.tray.Timer1Timer();
    QCOMPARE(rig.window.log, (QStringList{QStringLiteral("press 0"), QStringLiteral("press 1"),
                                          QStringLiteral("press 0"), QStringLiteral("press 1")}));
    QCOMPARE(rig.tray.TrayOffset(), 0);
}

void TstTray::decisionStopsTimerInSameTick()
{
    Rig rig;
    rig.play({QStringLiteral("A"), QStringLiteral("B")}, 1);
    rig.tray.Command2Click();
    rig.window.log.clear();
    rig.window.lotLeft[0] = -1000.0f;
    rig.still(2);
    rig.scatter(2);
    rig.tray.Timer1Timer();
    QCOMPARE(rig.window.log.first(), QStringLiteral("press 0"));
    QCOMPARE(rig.window.log.last(), QStringLiteral("stop"));
    QVERIFY(!rig.window.timerRunning);
    QCOMPARE(rig.window.autoCaption, QStringLiteral("自動"));
    QVERIFY(!rig.window.autoEnabled);
}

void TstTray::tickDuringBoxDoesNothing()
{
    // Ticks keep coming while a tally box is open. If one started a step, the
    // lot that just fell could fall again and pass the decide count unseen.
    Rig rig;
    rig.play({QStringLiteral("A"), QStringLiteral("B")}, 2);
    rig.window.lotLeft[0] = -1000.0f;
    rig.still(2);
    rig.scatter(2);
    int nestedTicks = 0;
    rig.window.whileBoxOpen = [&](const RecordedBox&) {
        if (nestedTicks++ > 0)
            return;
        rig.window.lotLeft[0] = -1000.0f;  // would fall again if tested
        rig.tray.Timer1Timer();
        rig.tray.Command1Click(0);
    };
    rig.tray.Command2Click();
    rig.tray.Timer1Timer();
    QCOMPARE(rig.lottery.FallCounts[0], 1);
    QCOMPARE(rig.tray.TrayOffset(), -50);
    QCOMPARE(rig.window.log.count(QStringLiteral("press 0")), 1);
    QCOMPARE(rig.window.log.count(QStringLiteral("press 1")), 0);
    QVERIFY(!rig.tray.InStep());
    QVERIFY(rig.window.timerRunning);

    // The next tick after the box has closed rocks again as usual.
    rig.window.lotLeft[0] = -1000.0f;
    rig.still(2);
    rig.scatter(2);
    rig.tray.Timer1Timer();
    QCOMPARE(rig.lottery.FallCounts[0], 2);
    QCOMPARE(rig.window.boxes.last().prompt, QStringLiteral("神の答えはAに決定しました"));
}

void TstTray::disabledRightButtonIgnoresTick()
{
    // After a decision, a wizard finished without lots leaves both rock
    // buttons off; a running timer then presses "＞", which does nothing.
    Rig rig;
    rig.play({}, 2);
    rig.window.rockEnabled = {false, false};
    rig.window.StartTimer1();
    rig.tray.Timer1Timer();
    QCOMPARE(rig.window.log.last(), QStringLiteral("press 1"));
    QCOMPARE(rig.tray.TrayOffset(), 0);
}

void TstTray::settleTray_data()
{
    QTest::addColumn<QList<int>>("presses");
    QTest::addColumn<int>("settled");
    QTest::newRow("in the middle") << QList<int>{} << 0;
    QTest::newRow("one step left stays") << QList<int>{0} << -50;
    QTest::newRow("one step right stays") << QList<int>{1} << 50;
    QTest::newRow("two steps left") << QList<int>{0, 0} << 0;
    QTest::newRow("three steps right") << QList<int>{1, 1, 1} << 0;
}

void TstTray::settleTray()
{
    QFETCH(QList<int>, presses);
    QFETCH(int, settled);
    Rig rig;
    rig.play({}, 2);
    for (int index : presses)
        rig.tray.Command1Click(index);
    rig.tray.SettleTray();
    QCOMPARE(rig.tray.TrayOffset(), settled);
    QCOMPARE(rig.window.image1Left, 240 + settled);
}

namespace {
class SeededRandom final : public RandomSource {
public:
    std::mt19937 engine{20261220};
    float operator()() override { return float(engine() >> 8) * (1.0f / 16777216.0f); }
    void Reseed() override {}
};
}  // namespace

void TstTray::longAutoSessionStaysOnTray()
{
    // Lottery after lottery in auto mode, each set up as the wizard's Finish
    // does: every one ends with exactly one answer, and the tray stays near
    // the middle of the window.
    FakeTrayWindow window;
    Module1 lottery;
    SeededRandom random;
    Tray tray(window, lottery, random);
    window.onPress = [&](int i) { tray.Command1Click(i); };
    int answers = 0;
    window.whileBoxOpen = [&](const RecordedBox& box) {
        answers += box.prompt.startsWith(QStringLiteral("神の答えは"));
    };
    for (int n = 0; n < 300; ++n) {
        lottery.ResetLottery();
        lottery.LastLot = 2;
        lottery.DecideCount = 2;
        tray.SettleTray();
        for (int i = 0; i <= 2; ++i)
            ScatterLot(window, random, i);
        window.rockEnabled = {true, true};
        window.autoEnabled = true;
        window.boxes.clear();
        window.log.clear();
        answers = 0;
        tray.Command2Click();
        QCOMPARE(window.autoCaption, QStringLiteral("手動"));
        for (int tick = 0; window.timerRunning; ++tick) {
            QVERIFY2(tick < 100000, "no answer");
            QVERIFY(std::abs(int(tray.TrayOffset())) <= 100);
            tray.Timer1Timer();
        }
        QVERIFY2(answers == 1, qPrintable(QStringLiteral("lottery %1: %2 answers").arg(n).arg(answers)));
    }
}

QTEST_GUILESS_MAIN(TstTray)
#include "tst_tray.moc"
