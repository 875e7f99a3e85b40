// SPDX-FileCopyrightText: 2026 ソラリム制作室
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "fakeboxes.h"
#include "fakerecorder.h"
#include "lotteryedit.h"
#include "recordingview.h"
#include "scriptedrandom.h"
#include "tray.h"
#include "traygeometry.h"
#include "traytimerprobe.h"

#include <QTest>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <random>

namespace {

struct Rig {
    RecordingView view;
    FakeBoxes desktop;
    ScriptedRandom random;
    FakeRecorder recorder;
    Tray tray{desktop, random};

    Rig()
    {
        desktop.log = &view.log;
        tray.SetView(&view);
        view.log.clear();
    }

    const Module1& s() const { return tray.State(); }
    const Module1::Lot& lot(int i) const { return tray.State().Lots.at(i); }
    template <typename Change> void edit(Change change) { EditLottery(tray, change); }
    void setLeft(int i, float left)
    {
        edit([&](Module1& m) { m.Lots.at(i).Left = left; });
    }
    void setTop(int i, float top)
    {
        edit([&](Module1& m) { m.Lots.at(i).Top = top; });
    }
    void play(const QStringList& names, int decide) { PlayAtCentre(tray, names, decide); }
    void still(int lots) { random.pushStill(lots); }
    void scatter(int lots) { random.pushScatter(lots); }
    // The recorder told of each lottery, in the log beside boxes and view.
    void listen()
    {
        recorder.log = &view.log;
        tray.SetRecorder(&recorder);
    }
    // Draws enough for anything, each keeping the lots in the middle.
    void plenty() { random.script.append(QList<float>(4000, 0.5f)); }
    // Lot i falls (by a press of whichever rock button is on) until it has
    // reached the decide count; the scripted draws are used up.
    void decide(int i)
    {
        const int lots = s().LastLot + 1;
        while (s().FallCounts[i] < s().DecideCount) {
            setLeft(i, -1000.0f);
            random.script.clear();
            random.drawn = 0;
            still(lots);
            scatter(lots);
            tray.Command1Click(s().Command1Enabled[0] ? 0 : 1);
        }
    }
    QStringList told() const { return recorder.calls; }
    QStringList boxPrompts() const
    {
        QStringList out;
        for (const auto& b : desktop.boxes)
            out << b.prompt;
        return out;
    }
};
// Floats compared bit for bit: QCOMPARE on floats forgives small differences,
// and a place computed in double precision differs from the single-precision
// one only in its last bits.
std::uint32_t Bits(float f)
{
    return std::bit_cast<std::uint32_t>(f);
}
using Change = std::function<void(Module1&)>;
}  // namespace

Q_DECLARE_METATYPE(Change)
Q_DECLARE_METATYPE(std::function<void(Rig&)>)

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
    void jostleDrawsLotByLot();
    void passesRespectLastLot_data();
    void passesRespectLastLot();
    void fallCountsAndTally();
    void fallTestFollowsTray();
    void severalOutsideFarthestFalls_data();
    void severalOutsideFarthestFalls();
    void decidesOnSecondFall();
    void decideCountZeroAnnouncesEveryOtherLot();
    void loneLotAfterResetIsNeverChosen();
    void overflowStopsAtBounds();
    void autoButtonToggles();
    void ticksAlternateFromLeft();
    void decisionStopsTimerInSameTick();
    void tickDuringBoxDoesNothing();
    void disabledRightButtonIgnoresTick();
    void startLottery_data();
    void startLottery();
    void startLotteryCountsFromNothing();
    void startLotteryKeepsOrSettlesTray_data();
    void startLotteryKeepsOrSettlesTray();
    void answerStaysMarkedUntilNextLottery();
    void tenLotsAllOutside();
    void singlePrecisionPlaces_data();
    void singlePrecisionPlaces();
    void longAutoSessionStaysOnTray();
    void newViewIsToldEverything();
    void eachLotteryHasItsSeed();
    void seedReplaysLottery();
    void restoreTakesOnlyWhatPlayLeadsTo_data();
    void restoreTakesOnlyWhatPlayLeadsTo();
    void playsWithoutAWindow();
    void recorderHearsWholeLottery();
    void recorderHearsEveryEnding_data();
    void recorderHearsEveryEnding();
    void askAgainSameLots();
    void askAgainWithoutAnswerRanksEveryLot();
    void askAgainEnabled_data();
    void askAgainEnabled();
    void playbackTellsNothingAndEndsStill();
    void playbackHeldByBox();
    void playbackStops_data();
    void playbackStops();
};

void TstTray::fallBoundary_data()
{
    // Where the lot lies and where the tray is once a press of "＞" has
    // brought it there; places in single precision, as lots have them.
    QTest::addColumn<float>("left");
    QTest::addColumn<float>("top");
    QTest::addColumn<int>("offset");
    QTest::addColumn<bool>("onRadius");
    QTest::addColumn<bool>("fallen");

    // Centre exactly one radius to the left of the circle centre.
    QTest::newRow("on radius, left") << 105.0f << 2107.5f << 0 << true << true;
    QTest::newRow("just inside, left") << 105.01f << 2107.5f << 0 << false << false;
    // 3-4-5 triangle scaled to the radius: 1273.5, 1698, 2122.5.
    QTest::newRow("on radius, diagonal") << 954.0f << 409.5f << 0 << true << true;
    QTest::newRow("just inside, diagonal") << 954.0f << 409.51f << 0 << false << false;
    QTest::newRow("on radius, right") << 4350.0f << 2107.5f << 0 << true << true;
    QTest::newRow("on radius, bottom") << 2227.5f << 4230.0f << 0 << true << true;
    QTest::newRow("centre") << 2227.5f << 2107.5f << 0 << false << false;
    // The circle moves with the tray.
    QTest::newRow("offset moves circle right") << 105.0f << 2107.5f << 50 << false << true;
    QTest::newRow("offset moves circle left") << 105.0f << 2107.5f << -50 << false << false;
    QTest::newRow("on radius with offset") << 155.0f << 2107.5f << 50 << true << true;
    QTest::newRow("on radius with offset, diagonal") << 904.0f << 409.5f << -50 << true << true;
    QTest::newRow("inside with offset") << 155.01f << 2107.5f << 50 << false << false;
    // Places a lot can really have, a hair inside the circle: measured in
    // single precision they would count as fallen.
    QTest::newRow("inside, single would fall, left")
        << 0x1.aa811ap+6f << 0x1.11d21ep+11f << 0 << false << false;
    QTest::newRow("inside, single would fall, top left")
        << 0x1.53ee12p+9f << 0x1.477d5cp+9f << 0 << false << false;
}

void TstTray::fallBoundary()
{
    QFETCH(float, left);
    QFETCH(float, top);
    QFETCH(int, offset);
    QFETCH(bool, onRadius);
    QFETCH(bool, fallen);
    if (onRadius)
        QCOMPARE(DistanceFromCentre(left, top, offset), TrayGeometry::Radius);
    QCOMPARE(IsOffTray(left, top, offset), fallen);

    // The same place through a rocking step: the press of "＞" brings the
    // tray to the offset, the jostle leaves the lot where it lies, and the
    // step's own fall test decides.
    Rig rig;
    rig.play({QStringLiteral("A")}, 3);
    rig.edit([&](Module1& m) {
        m.TrayOffset = std::int16_t(offset - 50);
        m.Lots[0].Left = left;
        m.Lots[0].Top = top;
    });
    rig.still(1);
    if (fallen)
        rig.scatter(1);
    rig.tray.Command1Click(1);
    QCOMPARE(int(rig.s().TrayOffset), offset);
    QCOMPARE(int(rig.s().FallCounts[0]), fallen ? 1 : 0);
    QCOMPARE(rig.boxPrompts(), fallen ? QStringList{QStringLiteral("A\t1\r")} : QStringList());
    QCOMPARE(rig.random.left(), 0);
}

void TstTray::scatterDrawsTopThenLeft()
{
    Module1 state;
    ScriptedRandom random({0.0f, 0.5f, MaxDraw, 0.25f});
    ScatterLot(state, random, 3);
    QCOMPARE(state.Lots[3].Top, 1680.0f);
    QCOMPARE(state.Lots[3].Left, 2287.5f);
    ScatterLot(state, random, 3);
    QCOMPARE(state.Lots[3].Top, MaxDraw * 1215.0f + 1680.0f);
    QVERIFY(state.Lots[3].Top <= 2895.0f);
    QCOMPARE(state.Lots[3].Left, 1983.75f);
    QCOMPARE(state.Lots[2].Left, 2520.0f + 480.0f);  // others untouched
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
            Module1 state;
            ScriptedRandom random({rt, rl});
            ScatterLot(state, random, 0);
            const Module1::Lot& lot = state.Lots[0];
            QVERIFY2(!IsOffTray(lot.Left, lot.Top, offset),
                     qPrintable(QStringLiteral("%1,%2").arg(lot.Left).arg(lot.Top)));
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
    QCOMPARE(rig.s().TrayOffset, offset);
    QCOMPARE(rig.view.trayLeft, 240 + offset);
    QCOMPARE(rig.s().Command1Enabled[0], leftEnabled);
    QCOMPARE(rig.s().Command1Enabled[1], rightEnabled);
    QCOMPARE(rig.view.rockEnabled, rig.s().Command1Enabled);
    QCOMPARE(rig.view.focused, focus);
    // Every index still jostles and tests for falls.
    QCOMPARE(rig.random.drawn, 4);
    QVERIFY(rig.desktop.boxes.isEmpty());
}

void TstTray::shiftThereAndBack()
{
    Rig rig;
    rig.play({}, 2);
    rig.tray.Command1Click(1);
    rig.tray.Command1Click(0);
    QCOMPARE(rig.s().TrayOffset, 0);
    QCOMPARE(rig.view.trayLeft, 240);
    // The offset carries into the next lottery: nothing here resets it.
    rig.tray.Command1Click(0);
    rig.tray.NewLottery();
    QCOMPARE(rig.s().TrayOffset, -50);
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
    QTest::newRow("largest magnitude")
        << QList<float>{MaxDraw, 0.7f, MaxDraw, 0.7f} << -(MaxDraw * 200.0f) << -(MaxDraw * 200.0f);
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
    QCOMPARE(rig.lot(0).Left, MidLeft + dLeft);
    QCOMPARE(rig.lot(0).Top, MidTop + dTop);
}

void TstTray::jostleDrawsLotByLot()
{
    // Each lot takes its four draws before the next lot takes any: every
    // draw here is its own, so another order puts the lots elsewhere.
    Rig rig;
    rig.play({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}, 2);
    rig.random.script = {
        0.125f, 0.75f, 0.25f,  0.25f,   // 25 up, 50 right
        0.375f, 0.0f,  0.5f,   0.9f,    // 75 down, 100 left
        0.625f, 0.5f,  0.875f, 0.375f,  // 125 up, 175 right
    };
    rig.tray.Command1Click(0);
    QCOMPARE(rig.random.left(), 0);
    const float left[] = {MidLeft + 50.0f, MidLeft - 100.0f, MidLeft + 175.0f};
    const float top[] = {MidTop - 25.0f, MidTop + 75.0f, MidTop - 125.0f};
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(Bits(rig.lot(i).Left), Bits(left[i]));
        QCOMPARE(Bits(rig.lot(i).Top), Bits(top[i]));
        QCOMPARE(Bits(rig.view.lots[i].left), Bits(left[i]));
    }
    QVERIFY(rig.desktop.boxes.isEmpty());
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
    rig.edit([&](Module1& m) {
        for (int i = 0; i < 10; ++i) {
            m.Lots[i] = {-5000.0f, -5000.0f, true, false};
            m.LotNames[i] = QString::number(i);
        }
        m.LastLot = std::int16_t(lastLot);
        m.DecideCount = 5;
    });
    for (int i = 0; i <= lastLot; ++i)
        rig.random.push({0.5f, 0.9f, 0.5f, 0.9f});  // moves each lot by (-100, -100)
    rig.scatter(lastLot + 1);
    rig.tray.Command1Click(0);
    QVERIFY(!rig.random.exhausted);
    QCOMPARE(rig.random.left(), 0);
    QCOMPARE(rig.s().TrayOffset, -50);
    for (int i = lastLot + 1; i < 10; ++i) {
        QCOMPARE(rig.lot(i).Left, -5000.0f);
        QCOMPARE(rig.view.lots[i].left, -5000.0f);
        QCOMPARE(rig.s().FallCounts[i], 0);
    }
    QCOMPARE(rig.desktop.boxes.size(), lastLot >= 0 ? 1 : 0);
    if (lastLot >= 0)
        QCOMPARE(rig.s().FallCounts[0], 1);
}

void TstTray::fallCountsAndTally()
{
    Rig rig;
    rig.play({QStringLiteral("A"), QStringLiteral("B")}, 3);
    rig.setLeft(0, -1000.0f);  // lot 0 lies off the tray
    rig.still(2);
    rig.random.push({0.0f, 0.0f, MaxDraw, MaxDraw});  // re-scatter draws
    rig.tray.Command1Click(1);

    QCOMPARE(rig.s().FallCounts[0], 1);
    QCOMPARE(rig.s().FallCounts[1], 0);
    QCOMPARE(rig.desktop.boxes.size(), 1);
    const RecordedBox& box = rig.desktop.boxes[0];
    QCOMPARE(box.prompt, QStringLiteral("A\t1\rB\t0\r"));
    QCOMPARE(box.title, QStringLiteral("神籤"));
    QCOMPARE(box.icon, MsgIcon::Information);
    // Every lot was put back, top drawn before left, and the window told.
    QCOMPARE(rig.lot(0).Top, 1680.0f);
    QCOMPARE(rig.lot(0).Left, 1680.0f);
    QCOMPARE(rig.lot(1).Top, MaxDraw * 1215.0f + 1680.0f);
    QCOMPARE(rig.view.lots[1].top, MaxDraw * 1215.0f + 1680.0f);
    QCOMPARE(rig.view.lots[1].left, MaxDraw * 1215.0f + 1680.0f);
    QCOMPARE(rig.random.left(), 0);
    // Not decided: play goes on.
    QCOMPARE(rig.s().Command1Enabled[0], true);
    QCOMPARE(rig.s().Command2Enabled, true);
}

void TstTray::fallTestFollowsTray()
{
    // A lot 20 twips inside the left edge at offset 0 is outside once the
    // tray has moved 50 to the right.
    Rig rig;
    rig.play({QStringLiteral("A")}, 3);
    rig.setLeft(0, 125.0f);
    rig.still(1);
    rig.scatter(1);
    rig.tray.Command1Click(1);
    QCOMPARE(rig.s().FallCounts[0], 1);

    Rig left;
    left.play({QStringLiteral("A")}, 3);
    left.setLeft(0, 125.0f);
    left.still(1);
    left.tray.Command1Click(0);
    QCOMPARE(left.s().FallCounts[0], 0);
    QVERIFY(left.desktop.boxes.isEmpty());
}

void TstTray::severalOutsideFarthestFalls_data()
{
    // Lots in play parked at the circle's centre, then moved up or down by
    // these many twips (the rock moves the circle sideways, not up or down):
    // beyond the radius of 2122.5 a lot is off the tray.
    QTest::addColumn<QList<float>>("shifts");
    QTest::addColumn<int>("fallen");
    // The press of "＞" brings the circle's centre from 50 to the left of the
    // lots to straight above or below them: a shift of the radius puts a lot
    // on the circle.

    QTest::newRow("two out, the higher farther") << QList<float>{0, 3000, -3500} << 2;
    QTest::newRow("two out, the lower farther") << QList<float>{0, -3500, 3000} << 1;
    QTest::newRow("four out, index 1 farthest") << QList<float>{2500, -4000, 0, 3000, 2200} << 1;
    QTest::newRow("on the radius and beyond it") << QList<float>{-2122.5f, 0, 2200} << 2;
    QTest::newRow("equal distances, the lower falls") << QList<float>{0, 3000, 0, -3000} << 1;
    QTest::newRow("equal distances at the radius") << QList<float>{2122.5f, -2122.5f} << 0;
}

void TstTray::severalOutsideFarthestFalls()
{
    QFETCH(QList<float>, shifts);
    QFETCH(int, fallen);

    Rig rig;
    QStringList names;
    for (qsizetype i = 0; i < shifts.size(); ++i)
        names << QString(QChar(char16_t(u'A' + i)));
    rig.play(names, 3);
    rig.edit([](Module1& m) { m.TrayOffset = -50; });
    for (qsizetype i = 0; i < shifts.size(); ++i) {
        rig.setTop(i, MidTop + shifts[i]);
        QCOMPARE(DistanceFromCentre(MidLeft, MidTop + shifts[i], 0), double(std::abs(shifts[i])));
    }
    const int lots = int(shifts.size());
    rig.still(lots);
    rig.scatter(lots);
    rig.tray.Command1Click(1);

    QString tally;
    for (int i = 0; i < lots; ++i) {
        QCOMPARE(int(rig.s().FallCounts[i]), i == fallen ? 1 : 0);
        tally += names[i] + QStringLiteral("\t%1\r").arg(i == fallen ? 1 : 0);
        // Every lot was put back, those still off the tray included.
        QCOMPARE(rig.lot(i).Left, 2287.5f);
        QCOMPARE(rig.lot(i).Top, 2287.5f);
    }
    QCOMPARE(rig.boxPrompts(), QStringList{tally});
    QCOMPARE(rig.random.left(), 0);
    QVERIFY(!rig.random.exhausted);
}

void TstTray::decidesOnSecondFall()
{
    Rig rig;
    rig.play({QStringLiteral("梅"), QStringLiteral("桜")}, 2);
    rig.tray.Command2Click();

    rig.setLeft(1, -1000.0f);
    rig.still(2);
    rig.scatter(2);
    rig.tray.Command1Click(1);
    QCOMPARE(rig.desktop.boxes.size(), 1);
    QVERIFY(rig.s().Timer1Running);

    rig.setLeft(1, -1000.0f);
    rig.still(2);
    rig.scatter(2);
    rig.tray.Command1Click(0);
    QCOMPARE(rig.boxPrompts(),
             (QStringList{QStringLiteral("梅\t0\r桜\t1\r"), QStringLiteral("梅\t0\r桜\t2\r"),
                          QStringLiteral("神の答えは桜に決定しました")}));
    QCOMPARE(rig.desktop.boxes[2].title, QStringLiteral("神籤"));
    QCOMPARE(rig.desktop.boxes[2].icon, MsgIcon::Information);
    QCOMPARE(rig.s().Command1Enabled[0], false);
    QCOMPARE(rig.s().Command1Enabled[1], false);
    QCOMPARE(rig.s().Timer1Running, false);
    QCOMPARE(rig.s().Command2Enabled, false);
    QCOMPARE(rig.s().Command2Caption, Module1::AutoCaption::Auto);
    QVERIFY(!TrayTimerProbe::Timer(rig.tray).isActive());
    // The buttons go off right after the answer box, then the answer is
    // marked, and the lots are put back after that.
    const qsizetype answer = rig.view.log.indexOf(QStringLiteral("box 神の答えは桜に決定しました"));
    QVERIFY(answer >= 0);
    QCOMPARE(rig.view.log.mid(answer + 1),
             (QStringList{QStringLiteral("buttons"), QStringLiteral("answer 1")}));
    QCOMPARE(rig.view.rockEnabled, (std::array<bool, 2>{false, false}));
    QVERIFY(!rig.view.autoEnabled);
    QCOMPARE(rig.view.autoCaption, Module1::AutoCaption::Auto);
    QCOMPARE(rig.lot(1).Left, 2287.5f);
    QCOMPARE(rig.view.lots[1].left, 2287.5f);
    QCOMPARE(rig.random.left(), 0);
}

void TstTray::decideCountZeroAnnouncesEveryOtherLot()
{
    Rig rig;
    rig.play({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}, 0);
    rig.setTop(1, 5000.0f);
    rig.still(3);
    rig.scatter(3);
    rig.tray.Command1Click(0);
    QCOMPARE(rig.boxPrompts(), (QStringList{QStringLiteral("A\t0\rB\t1\rC\t0\r"),
                                            QStringLiteral("神の答えはAに決定しました"),
                                            QStringLiteral("神の答えはCに決定しました")}));
    QCOMPARE(rig.s().Command1Enabled[0], false);
    QCOMPARE(rig.s().Command1Enabled[1], false);
}

void TstTray::loneLotAfterResetIsNeverChosen()
{
    Rig rig;
    rig.play({QStringLiteral("A"), QStringLiteral("B")}, 2);
    rig.edit([](Module1& m) { m.FallCounts[0] = 1; });
    rig.tray.NewLottery();
    QCOMPARE(rig.s().LastLot, 0);
    QCOMPARE(rig.s().FallCounts[0], 0);
    for (int n = 1; n <= 3; ++n) {
        rig.setLeft(0, -1000.0f);
        rig.still(1);
        rig.scatter(1);
        rig.tray.Command1Click(n % 2);
        QCOMPARE(rig.s().FallCounts[0], n);
        QCOMPARE(rig.desktop.boxes.last().prompt, QStringLiteral("\t%1\r").arg(n));
    }
    QCOMPARE(rig.desktop.boxes.size(), 3);
}

void TstTray::overflowStopsAtBounds()
{
    Rig rig;
    rig.play({QStringLiteral("A")}, 0);
    rig.edit([](Module1& m) { m.FallCounts[0] = std::numeric_limits<std::int16_t>::max(); });
    rig.setLeft(0, -1000.0f);
    rig.still(1);
    rig.scatter(1);
    rig.tray.Command1Click(1);
    QCOMPARE(rig.s().FallCounts[0], std::numeric_limits<std::int16_t>::max());
    QCOMPARE(rig.desktop.boxes.last().prompt, QStringLiteral("A\t32767\r"));

    rig.edit([](Module1& m) {
        m.LastLot = -1;
        m.FallCounts[0] = 0;
    });
    for (int n = 0; n < 700; ++n)
        rig.tray.Command1Click(1);
    QCOMPARE(rig.s().TrayOffset, std::numeric_limits<std::int16_t>::max());
    QCOMPARE(rig.view.trayLeft, 240 + 32767);
    for (int n = 0; n < 1400; ++n)
        rig.tray.Command1Click(0);
    QCOMPARE(rig.s().TrayOffset, std::numeric_limits<std::int16_t>::min());
    QCOMPARE(rig.view.trayLeft, 240 - 32768);
}

void TstTray::autoButtonToggles()
{
    Rig rig;
    rig.tray.Command2Click();
    QVERIFY(rig.s().Timer1Running);
    QCOMPARE(rig.s().Command2Caption, Module1::AutoCaption::Manual);
    rig.tray.Command2Click();
    QVERIFY(!rig.s().Timer1Running);
    QCOMPARE(rig.s().Command2Caption, Module1::AutoCaption::Auto);
    QVERIFY(rig.s().Command2Enabled);

    // Stopped by the wizard command with "手動" left in place: the next click
    // starts it.
    rig.tray.Command2Click();
    rig.tray.NewLottery();
    QVERIFY(!rig.s().Timer1Running);
    QVERIFY(!TrayTimerProbe::Timer(rig.tray).isActive());
    QCOMPARE(rig.s().Command2Caption, Module1::AutoCaption::Manual);
    rig.tray.Command2Click();
    QVERIFY(rig.s().Timer1Running);
    QCOMPARE(rig.s().Command2Caption, Module1::AutoCaption::Manual);
}

void TstTray::ticksAlternateFromLeft()
{
    Rig rig;
    rig.play({}, 2);
    // The first tick presses "＜", then they alternate; delivered as the
    // timer delivers them.
    for (int offset : {-50, 0, -50, 0}) {
        QVERIFY(TrayTimerProbe::Tick(rig.tray));
        QCOMPARE(int(rig.s().TrayOffset), offset);
    }
    // A tick's press leaves the keyboard focus where it is; a user's moves it.
    QCOMPARE(rig.view.focused, -1);
    rig.tray.Command1Click(0);
    QCOMPARE(rig.view.focused, 1);
}

void TstTray::decisionStopsTimerInSameTick()
{
    Rig rig;
    rig.play({QStringLiteral("A"), QStringLiteral("B")}, 1);
    rig.tray.Command2Click();
    rig.view.log.clear();
    rig.setLeft(0, -1000.0f);
    rig.still(2);
    rig.scatter(2);
    rig.tray.Timer1Timer();
    QCOMPARE(rig.s().TrayOffset, -50);  // the tick pressed "＜"
    QCOMPARE(rig.boxPrompts(), (QStringList{QStringLiteral("A\t1\rB\t0\r"),
                                            QStringLiteral("神の答えはAに決定しました")}));
    QVERIFY(!rig.s().Timer1Running);
    QVERIFY(!TrayTimerProbe::Timer(rig.tray).isActive());
    QCOMPARE(rig.s().Command2Caption, Module1::AutoCaption::Auto);
    QVERIFY(!rig.s().Command2Enabled);
}

void TstTray::tickDuringBoxDoesNothing()
{
    // Ticks keep coming while a tally box is open. If one started a step, the
    // lot that just fell could fall again and pass the decide count unseen.
    Rig rig;
    rig.play({QStringLiteral("A"), QStringLiteral("B")}, 2);
    rig.setLeft(0, -1000.0f);
    rig.still(2);
    rig.scatter(2);
    int nestedTicks = 0;
    rig.desktop.whileBoxOpen = [&](const RecordedBox&) {
        if (nestedTicks++ > 0)
            return;
        rig.setLeft(0, -1000.0f);  // would fall again if tested
        rig.tray.Timer1Timer();
        rig.tray.Command1Click(0);
    };
    rig.tray.Command2Click();
    rig.tray.Timer1Timer();
    QCOMPARE(rig.s().FallCounts[0], 1);
    QCOMPARE(rig.s().TrayOffset, -50);  // one step only
    QVERIFY(!rig.tray.InStep());
    QVERIFY(rig.s().Timer1Running);

    // The next tick after the box has closed rocks again as usual.
    rig.setLeft(0, -1000.0f);
    rig.still(2);
    rig.scatter(2);
    rig.tray.Timer1Timer();
    QCOMPARE(rig.s().FallCounts[0], 2);
    QCOMPARE(rig.desktop.boxes.last().prompt, QStringLiteral("神の答えはAに決定しました"));
}

void TstTray::disabledRightButtonIgnoresTick()
{
    // After a decision, a wizard finished without lots leaves both rock
    // buttons off; a running timer then presses "＞", which does nothing.
    Rig rig;
    rig.play({}, 2);
    rig.edit([](Module1& m) {
        m.Command1Enabled = {false, false};
        m.Timer1Running = true;
        m.Command2Caption = Module1::AutoCaption::Manual;
    });
    rig.view.log.clear();
    rig.tray.Timer1Timer();
    QVERIFY(rig.view.log.isEmpty());
    QCOMPARE(rig.s().TrayOffset, 0);
    QCOMPARE(rig.s().Command1Enabled, (std::array<bool, 2>{false, false}));
}

void TstTray::startLottery_data()
{
    QTest::addColumn<int>("lots");
    QTest::newRow("no lots") << 0;
    QTest::newRow("three lots") << 3;
    QTest::newRow("ten lots") << 10;
}

void TstTray::startLottery()
{
    QFETCH(int, lots);
    Rig rig;
    // What a larger, decided lottery left behind.
    rig.edit([](Module1& m) {
        for (Module1::Lot& lot : m.Lots)
            lot.Visible = lot.Answer = true;
        m.Command1Enabled = {false, false};
        m.LastLot = 9;
        m.DecideCount = 2;
        m.FallCounts.fill(2);
    });
    rig.tray.NewLottery();
    QStringList names;
    for (int i = 0; i < lots; ++i) {
        names << QStringLiteral("籤%1").arg(i);
        rig.random.push({0.05f * i, 0.5f + 0.04f * i});
    }

    rig.tray.StartLottery(names, 3);

    QCOMPARE(rig.random.left(), 0);
    QVERIFY(!rig.random.exhausted);
    QCOMPARE(int(rig.s().LastLot), lots - 1);
    QCOMPARE(int(rig.s().DecideCount), 3);
    for (int i = 0; i < 10; ++i) {
        QCOMPARE(rig.lot(i).Visible, i < lots);
        QCOMPARE(rig.view.lots[i].visible, i < lots);
        QVERIFY(!rig.lot(i).Answer);
        QVERIFY(!rig.view.lots[i].answer);
        QCOMPARE(int(rig.s().FallCounts[i]), 0);
    }
    for (int i = 0; i < lots; ++i) {
        QCOMPARE(rig.s().LotNames[i], names[i]);
        QCOMPARE(rig.view.lots[i].text, names[i]);
        // Top drawn first, then left.
        QCOMPARE(Bits(rig.lot(i).Top), Bits(0.05f * i * 1215.0f + 1680.0f));
        QCOMPARE(Bits(rig.lot(i).Left), Bits((0.5f + 0.04f * i) * 1215.0f + 1680.0f));
        QCOMPARE(Bits(rig.view.lots[i].left), Bits(rig.lot(i).Left));
    }
    // The rock buttons open only when there is a lot to rock, and play
    // starts with the focus on "＜".
    QCOMPARE(rig.s().Command1Enabled[0], lots > 0);
    QCOMPARE(rig.s().Command1Enabled[1], lots > 0);
    QCOMPARE(rig.view.rockEnabled, rig.s().Command1Enabled);
    QCOMPARE(rig.view.focused, lots > 0 ? 0 : -1);
    QVERIFY(rig.desktop.boxes.isEmpty());
}

void TstTray::startLotteryCountsFromNothing()
{
    // The wizard opened from the menu leaves an undecided lottery rockable,
    // with lot 0 alone in play; its falls then are no lottery's.
    Rig rig;
    rig.play({QStringLiteral("A"), QStringLiteral("B")}, 2);
    rig.tray.NewLottery();
    rig.setLeft(0, -1000.0f);
    rig.still(1);
    rig.scatter(1);
    rig.tray.Command1Click(1);
    QCOMPARE(int(rig.s().FallCounts[0]), 1);

    rig.scatter(2);
    rig.tray.StartLottery({QStringLiteral("X"), QStringLiteral("Y")}, 2);
    QCOMPARE(rig.s().FallCounts, (std::array<std::int16_t, 10>{}));
    // X's first fall is its first: no answer yet.
    rig.setLeft(0, -1000.0f);
    rig.still(2);
    rig.scatter(2);
    rig.tray.Command1Click(0);
    QCOMPARE(rig.boxPrompts().mid(1), QStringList{QStringLiteral("X\t1\rY\t0\r")});
    QVERIFY(rig.s().Command1Enabled[1]);
}

void TstTray::startLotteryKeepsOrSettlesTray_data()
{
    QTest::addColumn<int>("presses");  // steps to the left (negative) or right
    QTest::addColumn<int>("settled");

    // The window is 4680 twips wide and the tray 4170, from 240: a lottery
    // takes it one step of 50 either way. Where that stays inside the window
    // the tray is left where the last lottery put it.
    QTest::newRow("in the middle") << 0 << 0;
    QTest::newRow("one step left stays") << -1 << -50;
    QTest::newRow("three steps left stay") << -3 << -150;
    QTest::newRow("four steps left go back") << -4 << 0;
    QTest::newRow("one step right stays") << 1 << 50;
    QTest::newRow("four steps right stay") << 4 << 200;
    QTest::newRow("five steps right go back") << 5 << 0;
    QTest::newRow("far right goes back") << 30 << 0;
}

void TstTray::startLotteryKeepsOrSettlesTray()
{
    QFETCH(int, presses);
    QFETCH(int, settled);
    Rig rig;
    rig.play({}, 2);
    for (int n = 0; n < std::abs(presses); ++n)
        rig.tray.Command1Click(presses < 0 ? 0 : 1);
    QCOMPARE(int(rig.s().TrayOffset), 50 * presses);

    rig.tray.StartLottery({}, 2);
    QCOMPARE(int(rig.s().TrayOffset), settled);
    QCOMPARE(rig.view.trayLeft, 240 + settled);
    // Whichever way the new lottery goes first, the tray stays in the window.
    for (int step : {-50, 50}) {
        const int left = rig.view.trayLeft + step;
        QVERIFY2(left >= 0 && left + 4170 <= 4680, qPrintable(QString::number(left)));
    }
    QCOMPARE(TrayStaysInWindow(50 * presses), settled != 0 || presses == 0);
}

void TstTray::answerStaysMarkedUntilNextLottery()
{
    Rig rig;
    rig.play({QStringLiteral("梅"), QStringLiteral("桜"), QStringLiteral("松")}, 1);
    rig.setLeft(2, -1000.0f);
    rig.still(3);
    rig.scatter(3);
    rig.tray.Command1Click(0);

    // Marked once its answer box has been closed; it moves with its mark.
    const qsizetype box = rig.view.log.indexOf(QStringLiteral("box 神の答えは松に決定しました"));
    QVERIFY(box >= 0);
    QVERIFY(rig.view.log.indexOf(QStringLiteral("answer 2")) > box);
    for (int i = 0; i < 10; ++i) {
        QCOMPARE(rig.lot(i).Answer, i == 2);
        QCOMPARE(rig.view.lots[i].answer, i == 2);
    }
    QCOMPARE(rig.lot(2).Left, 2287.5f);

    rig.tray.NewLottery();
    rig.scatter(2);
    rig.tray.StartLottery({QStringLiteral("竹"), QStringLiteral("梅")}, 2);
    for (int i = 0; i < 10; ++i) {
        QVERIFY(!rig.lot(i).Answer);
        QVERIFY(!rig.view.lots[i].answer);
    }
}

void TstTray::tenLotsAllOutside()
{
    Rig rig;
    QStringList names;
    for (int i = 0; i < 10; ++i)
        names << QString(QChar(u'A' + i));
    rig.play(names, 2);
    for (int i = 0; i < 10; ++i)
        rig.setLeft(i, -1000.0f - 100.0f * i);
    rig.setTop(6, 5000.0f);  // and lot 6 farthest out
    rig.still(10);
    rig.scatter(10);
    rig.tray.Command1Click(1);

    // The farthest lot's fall puts every lot back, and only that fall is
    // counted.
    QCOMPARE(rig.desktop.boxes.size(), 1);
    QString tally;
    for (int i = 0; i < 10; ++i)
        tally += names[i] + (i == 6 ? QStringLiteral("\t1\r") : QStringLiteral("\t0\r"));
    QCOMPARE(rig.desktop.boxes[0].prompt, tally);
    for (int i = 0; i < 10; ++i) {
        QCOMPARE(int(rig.s().FallCounts[i]), i == 6 ? 1 : 0);
        QCOMPARE(rig.lot(i).Left, 2287.5f);
    }
    QCOMPARE(rig.random.left(), 0);

    // Lot 9 alone off the tray: the last in the pass still falls.
    rig.setTop(9, 5000.0f);
    rig.still(10);
    rig.scatter(10);
    rig.tray.Command1Click(0);
    QCOMPARE(int(rig.s().FallCounts[9]), 1);
    QVERIFY(rig.desktop.boxes.last().prompt.endsWith(QStringLiteral("J\t1\r")));
}

void TstTray::singlePrecisionPlaces_data()
{
    QTest::addColumn<float>("scatterDraw");
    QTest::addColumn<float>("scattered");
    QTest::addColumn<float>("jostleDraw");
    QTest::addColumn<float>("from");
    QTest::addColumn<float>("jostled");

    // Draws for which single and double precision give different places:
    // draw × 1215 + 1680 for a scatter, from − draw × 200 for a jostle up or
    // to the left.
    QTest::newRow("a") << 0x1.b14faap-1f << 0x1.52889p+11f << 0x1.99ec86p-1f << 0x1.fc03bcp+10f
                       << 0x1.d3fba4p+10f;
    QTest::newRow("b") << 0x1.5ed516p-1f << 0x1.3a1154p+11f << 0x1.ef3ed6p-1f << 0x1.08cc7ap+11f
                       << 0x1.e13bdp+10f;
    QTest::newRow("c") << 0x1.119eb2p-1f << 0x1.232a04p+11f << 0x1.eb3548p-3f << 0x1.feb96p+10f
                       << 0x1.f2bb54p+10f;
}

void TstTray::singlePrecisionPlaces()
{
    QFETCH(float, scatterDraw);
    QFETCH(float, scattered);
    QFETCH(float, jostleDraw);
    QFETCH(float, from);
    QFETCH(float, jostled);
    // The table itself: these really are the single-precision results, and
    // double precision would give others.
    QCOMPARE(Bits(scatterDraw * 1215.0f + 1680.0f), Bits(scattered));
    QVERIFY(Bits(float(double(scatterDraw) * 1215.0 + 1680.0)) != Bits(scattered));
    QCOMPARE(Bits(from - jostleDraw * 200.0f), Bits(jostled));
    QVERIFY(Bits(float(double(from) - double(jostleDraw) * 200.0)) != Bits(jostled));

    Module1 state;
    ScriptedRandom random({scatterDraw, scatterDraw});
    ScatterLot(state, random, 0);
    QCOMPARE(Bits(state.Lots[0].Top), Bits(scattered));
    QCOMPARE(Bits(state.Lots[0].Left), Bits(scattered));

    Rig rig;
    rig.play({QStringLiteral("A")}, 2);
    rig.setLeft(0, from);
    rig.setTop(0, from);
    rig.random.push({jostleDraw, 0.9f, jostleDraw, 0.9f});
    rig.tray.Command1Click(0);
    QCOMPARE(Bits(rig.lot(0).Top), Bits(jostled));
    QCOMPARE(Bits(rig.lot(0).Left), Bits(jostled));
}

namespace {
class SeededRandom final : public RandomSource {
public:
    std::mt19937 engine{20261220};
    float operator()() override { return float(engine() >> 8) * (1.0f / 16777216.0f); }
    void Seed(std::uint64_t) override {}
};
}  // namespace

void TstTray::longAutoSessionStaysOnTray()
{
    // Lottery after lottery in auto mode, each started as the wizard's Finish
    // starts it: every one ends with exactly one answer, and the tray never
    // leaves the window.
    RecordingView view;
    FakeBoxes desktop;
    SeededRandom random;
    Tray tray(desktop, random);
    tray.SetView(&view);
    int answers = 0;
    desktop.whileBoxOpen = [&](const RecordedBox& box) {
        answers += box.prompt.startsWith(QStringLiteral("神の答えは"));
    };
    for (int n = 0; n < 300; ++n) {
        tray.NewLottery();
        tray.StartLottery({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}, 2);
        tray.WizardFinished();
        desktop.boxes.clear();
        answers = 0;
        tray.Command2Click();
        QCOMPARE(tray.State().Command2Caption, Module1::AutoCaption::Manual);
        for (int tick = 0; tray.State().Timer1Running; ++tick) {
            QVERIFY2(tick < 100000, "no answer");
            QVERIFY(view.trayLeft >= 0 && view.trayLeft + 4170 <= 4680);
            tray.Timer1Timer();
        }
        QVERIFY2(answers == 1,
                 qPrintable(QStringLiteral("lottery %1: %2 answers").arg(n).arg(answers)));
    }
}

void TstTray::newViewIsToldEverything()
{
    Rig rig;
    rig.play({QStringLiteral("梅"), QStringLiteral("桜")}, 2);
    rig.edit([](Module1& m) {
        m.TrayOffset = -100;
        m.Lots[1] = {1234.5f, 2345.25f, true, true};
        m.Command1Enabled = {false, true};
        m.Command2Enabled = false;
        m.Command2Caption = Module1::AutoCaption::Manual;
    });
    RecordingView late;
    rig.tray.SetView(&late);
    QCOMPARE(late.trayLeft, 140);
    QCOMPARE(late.lots[1].left, 1234.5f);
    QCOMPARE(late.lots[1].top, 2345.25f);
    QVERIFY(late.lots[1].visible);
    QVERIFY(late.lots[1].answer);
    QCOMPARE(late.lots[1].text, QStringLiteral("桜"));
    QCOMPARE(late.lots[9].left, 2520.0f + 240.0f * 9);  // where the window loads them
    QVERIFY(!late.lots[9].visible);
    QCOMPARE(late.rockEnabled, (std::array<bool, 2>{false, true}));
    QVERIFY(!late.autoEnabled);
    QCOMPARE(late.autoCaption, Module1::AutoCaption::Manual);
}

void TstTray::eachLotteryHasItsSeed()
{
    Rig rig;
    const QStringList names{QStringLiteral("A"), QStringLiteral("B")};
    rig.scatter(2);
    rig.tray.StartLottery(names, 2);
    QCOMPARE(rig.random.seeds, QList<std::uint64_t>{rig.tray.Seed()});
    const std::uint64_t first = rig.tray.Seed();

    rig.tray.NewLottery();
    rig.scatter(2);
    rig.tray.StartLottery(names, 2);
    QCOMPARE(rig.random.seeds.size(), 2);
    QCOMPARE(rig.random.seeds[1], rig.tray.Seed());
    QVERIFY(rig.tray.Seed() != first);

    // Played again from the seed it had.
    rig.scatter(2);
    rig.tray.StartLottery(names, 2, first);
    QCOMPARE(rig.tray.Seed(), first);
    QCOMPARE(rig.random.seeds.last(), first);
    // Seeding a script leaves it as it was.
    QCOMPARE(rig.random.left(), 0);
    QVERIFY(!rig.random.exhausted);
}

namespace {
// One lottery as a record of it would keep it, and what the user saw of it.
struct Played {
    std::uint64_t seed = 0;
    QStringList names;
    std::int16_t decide = 0;
    std::int16_t offset = 0;  // the tray's, before Finish
    QList<int> presses;       // 0 or 1 by the user, -1 an auto tick
    QStringList prompts;      // every box, in order
    Module1 end;
};

void PlayRecorded(Tray& tray, FakeBoxes& boxes, Played& p)
{
    boxes.boxes.clear();
    tray.NewLottery();
    tray.StartLottery(p.names, p.decide, p.seed);
    tray.WizardFinished();
    for (const int press : p.presses) {
        if (press < 0)
            tray.Timer1Timer();
        else
            tray.Command1Click(press);
    }
    for (const RecordedBox& box : boxes.boxes)
        p.prompts << box.prompt;
    p.end = tray.State();
}
}  // namespace

void TstTray::seedReplaysLottery()
{
    // Lotteries one after another on one tray, fresh seeds, presses by the
    // user and by ticks at random; each played again on a tray of its own
    // from its seed, lots, decide count, offset and presses.
    FakeBoxes boxes;
    SeededRandomSource random;
    Tray tray(boxes, random);
    std::mt19937 user(20261221);
    QList<Played> played;
    for (int n = 0; n < 60; ++n) {
        Played p;
        const int lots = 2 + n % 9;
        for (int i = 0; i < lots; ++i)
            p.names << QStringLiteral("籤%1").arg(i);
        p.decide = std::int16_t(1 + n % 3);
        p.offset = tray.State().TrayOffset;
        boxes.boxes.clear();
        tray.NewLottery();
        tray.StartLottery(p.names, p.decide);
        p.seed = tray.Seed();
        tray.WizardFinished();
        while (tray.State().Command1Enabled != std::array<bool, 2>{false, false}) {
            QVERIFY2(p.presses.size() < 100000, "no answer");
            const auto& enabled = tray.State().Command1Enabled;
            int press = -1;
            if (user() % 3 != 0) {
                press = enabled[0] && enabled[1] ? int(user() % 2) : enabled[0] ? 0 : 1;
                tray.Command1Click(press);
            } else
                tray.Timer1Timer();
            p.presses << press;
        }
        for (const RecordedBox& box : boxes.boxes)
            p.prompts << box.prompt;
        p.end = tray.State();
        played << p;
    }

    for (const Played& original : played) {
        FakeBoxes otherBoxes;
        SeededRandomSource other(original.seed + 1);
        Tray again(otherBoxes, other);
        EditLottery(again, [&](Module1& m) { m.TrayOffset = original.offset; });
        Played copy = original;
        copy.prompts.clear();
        PlayRecorded(again, otherBoxes, copy);
        QCOMPARE(copy.prompts, original.prompts);
        QVERIFY(copy.prompts.last().startsWith(QStringLiteral("神の答えは")));
        const Module1& a = original.end;
        const Module1& b = copy.end;
        QCOMPARE(b.TrayOffset, a.TrayOffset);
        QCOMPARE(b.FallCounts, a.FallCounts);
        for (int i = 0; i <= a.LastLot; ++i) {
            QCOMPARE(Bits(b.Lots[i].Left), Bits(a.Lots[i].Left));
            QCOMPARE(Bits(b.Lots[i].Top), Bits(a.Lots[i].Top));
            QCOMPARE(b.Lots[i].Answer, a.Lots[i].Answer);
        }
    }
}

void TstTray::restoreTakesOnlyWhatPlayLeadsTo_data()
{
    QTest::addColumn<Change>("change");
    QTest::addColumn<bool>("taken");

    // From three lots in play, decided at 3 falls, A fallen once, auto on.
    QTest::newRow("ten lots") << Change([](Module1& m) { m.LastLot = 9; }) << true;
    QTest::newRow("no lots") << Change([](Module1& m) {
        m.LastLot = -1;
        m.FallCounts.fill(0);
    }) << true;
    QTest::newRow("count at the decide count") << Change([](Module1& m) {
        m.FallCounts[2] = 3;
        m.Lots[2].Answer = true;
        m.Command1Enabled = {false, false};
        m.Command2Enabled = false;
        m.Command2Caption = Module1::AutoCaption::Auto;
        m.Timer1Running = false;
    }) << true;
    QTest::newRow("lone lot far past a decide count of 0") << Change([](Module1& m) {
        m.LastLot = 0;
        m.DecideCount = 0;
        m.FallCounts = {32767};
    }) << true;
    QTest::newRow("手動 with auto off")
        << Change([](Module1& m) { m.Timer1Running = false; }) << true;
    QTest::newRow("tray at the bound") << Change([](Module1& m) { m.TrayOffset = 32767; }) << true;

    QTest::newRow("LastLot 10") << Change([](Module1& m) { m.LastLot = 10; }) << false;
    QTest::newRow("LastLot 12") << Change([](Module1& m) { m.LastLot = 12; }) << false;
    QTest::newRow("LastLot -2") << Change([](Module1& m) { m.LastLot = -2; }) << false;
    QTest::newRow("negative count") << Change([](Module1& m) { m.FallCounts[1] = -1; }) << false;
    QTest::newRow("count of a lot not in play")
        << Change([](Module1& m) { m.FallCounts[5] = 1; }) << false;
    QTest::newRow("count past the decide count")
        << Change([](Module1& m) { m.FallCounts[0] = 4; }) << false;
    QTest::newRow("place not a number")
        << Change([](Module1& m) { m.Lots[0].Left = std::nanf(""); }) << false;
    QTest::newRow("place at infinity")
        << Change([](Module1& m) { m.Lots[9].Top = std::numeric_limits<float>::infinity(); })
        << false;
    QTest::newRow("answer on a hidden lot")
        << Change([](Module1& m) { m.Lots[7].Answer = true; }) << false;
    QTest::newRow("auto on under 自動")
        << Change([](Module1& m) { m.Command2Caption = Module1::AutoCaption::Auto; }) << false;
    QTest::newRow("auto on, its button off")
        << Change([](Module1& m) { m.Command2Enabled = false; }) << false;
}

void TstTray::restoreTakesOnlyWhatPlayLeadsTo()
{
    QFETCH(Change, change);
    QFETCH(bool, taken);
    Rig rig;
    rig.play({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}, 3);
    rig.edit([](Module1& m) { m.FallCounts[0] = 1; });
    rig.tray.Command2Click();
    const Module1 before = rig.s();
    Module1 state = before;
    change(state);
    rig.view.log.clear();

    QCOMPARE(rig.tray.Restore(state), taken);
    QVERIFY(rig.s() == (taken ? state : before));
    QCOMPARE(TrayTimerProbe::Timer(rig.tray).isActive(), rig.s().Timer1Running);
    // Only a state taken is drawn.
    QCOMPARE(rig.view.log.contains(QStringLiteral("buttons")), taken);
    // Play goes on from whichever state the tray holds.
    rig.random.pushStill(10);
    rig.random.pushScatter(10);
    rig.tray.Command1Click(0);
    QVERIFY(!rig.random.exhausted);
}

void TstTray::playsWithoutAWindow()
{
    // A lottery needs no window: auto plays it to its answer with no view,
    // as after the main window has gone.
    FakeBoxes desktop;
    SeededRandom random;
    Tray tray(desktop, random);
    tray.StartLottery({QStringLiteral("A"), QStringLiteral("B")}, 2);
    tray.WizardFinished();
    tray.Command2Click();
    QVERIFY(TrayTimerProbe::Timer(tray).isActive());
    for (int tick = 0; tray.State().Timer1Running; ++tick) {
        QVERIFY2(tick < 100000, "no answer");
        tray.Timer1Timer();
    }
    const auto& counts = tray.State().FallCounts;
    const int chosen = counts[0] == 2 ? 0 : 1;
    QCOMPARE(int(counts[chosen]), 2);
    QCOMPARE(desktop.boxes.last().prompt,
             QStringLiteral("神の答えは%1に決定しました").arg(QChar(chosen == 0 ? u'A' : u'B')));
}

void TstTray::recorderHearsWholeLottery()
{
    Rig rig;
    rig.listen();
    // Five steps right: the next lottery settles the tray back to 0.
    rig.play({}, 2);
    for (int n = 0; n < 5; ++n)
        rig.tray.Command1Click(1);
    QVERIFY(rig.told().isEmpty());

    rig.scatter(2);
    rig.tray.StartLottery({QStringLiteral("梅"), QStringLiteral("桜")}, 2,
                          QStringLiteral("お昼は＝何に"));
    QCOMPARE(rig.recorder.starts.size(), 1);
    const LotteryRecorder::Start& start = rig.recorder.starts[0];
    QCOMPARE(start.question, QStringLiteral("お昼は＝何に"));
    QCOMPARE(rig.tray.Question(), start.question);
    QCOMPARE(start.lots, (QStringList{QStringLiteral("梅"), QStringLiteral("桜")}));
    QCOMPARE(start.decideCount, 2);
    QCOMPARE(start.trayOffset, 0);  // where it is played from, after settling
    QCOMPARE(start.seed, rig.tray.Seed());
    QCOMPARE(start.origin, LotteryRecorder::Origin::Wizard);
    QCOMPARE(start.askedAgainFrom, 0);

    rig.view.log.clear();
    rig.still(2);
    rig.tray.Command1Click(0);  // nothing falls
    rig.tray.Command2Click();
    rig.setLeft(1, -1000.0f);
    rig.still(2);
    rig.scatter(2);
    rig.tray.Timer1Timer();  // presses "＞"; 桜 falls
    rig.setLeft(1, -1000.0f);
    rig.still(2);
    rig.scatter(2);
    rig.tray.Command1Click(0);  // 桜 falls again: the answer
    QStringList order;
    for (const QString& line : std::as_const(rig.view.log))
        if (line.startsWith(QStringLiteral("told ")) || line.startsWith(QStringLiteral("box ")))
            order << line;
    // Each fall and the answer are told before their boxes show.
    QCOMPARE(order, (QStringList{
                        QStringLiteral("told press 0"),
                        QStringLiteral("told tick 1"),
                        QStringLiteral("told fall 1"),
                        QStringLiteral("box 梅\t0\r桜\t1\r"),
                        QStringLiteral("told press 0"),
                        QStringLiteral("told fall 1"),
                        QStringLiteral("box 梅\t0\r桜\t2\r"),
                        QStringLiteral("told answer 1"),
                        QStringLiteral("box 神の答えは桜に決定しました"),
                    }));

    // The lottery has ended: nothing of it is told again.
    const QStringList told = rig.told();
    rig.plenty();
    rig.tray.Command1Click(1);
    rig.tray.NewLottery();
    rig.tray.WindowClosed();
    rig.tray.ProgramEnding();
    QCOMPARE(rig.told(), told);
}

using RigStep = std::function<void(Rig&)>;

void TstTray::recorderHearsEveryEnding_data()
{
    QTest::addColumn<RigStep>("step");
    QTest::addColumn<QStringList>("told");  // after the start and a press

    const QStringList lots{QStringLiteral("A"), QStringLiteral("B")};
    const QString endNew = QStringLiteral("end new");
    const QString start = QStringLiteral("start");
    QTest::newRow("wizard menu command")
        << RigStep([](Rig& r) { r.tray.NewLottery(); }) << QStringList{endNew};
    QTest::newRow("Finish again") << RigStep([=](Rig& r) { r.tray.StartLottery(lots, 2); })
                                  << QStringList{endNew, start};
    QTest::newRow("同じ籤でもう一度")
        << RigStep([](Rig& r) { r.tray.AskAgain(Tray::Again::SameLots); })
        << QStringList{endNew, start};
    QTest::newRow("この籤でもう一度")
        << RigStep([=](Rig& r) { r.tray.AskAgain(QString(), lots, 2, 7); })
        << QStringList{endNew, start};
    QTest::newRow("playback") << RigStep([=](Rig& r) {
        Tray::Playback playback;
        playback.lotNames = lots;
        playback.decideCount = 2;
        playback.presses = {0, 1};
        r.tray.PlayBack(playback);
    }) << QStringList{endNew};
    QTest::newRow("main window closed") << RigStep([](Rig& r) { r.tray.WindowClosed(); })
                                        << QStringList{QStringLiteral("end window")};
    QTest::newRow("program ended") << RigStep([](Rig& r) { r.tray.ProgramEnding(); })
                                   << QStringList{QStringLiteral("end program")};
}

void TstTray::recorderHearsEveryEnding()
{
    QFETCH(RigStep, step);
    QFETCH(QStringList, told);
    Rig rig;
    rig.listen();
    rig.plenty();
    rig.tray.StartLottery({QStringLiteral("A"), QStringLiteral("B")}, 2);
    rig.tray.Command1Click(0);
    step(rig);
    QCOMPARE(rig.told(), QStringList({QStringLiteral("start"), QStringLiteral("press 0")}) + told);
    // A lottery that step began ends when the program does; nothing else is open.
    rig.tray.ProgramEnding();
    const bool started = told.last() == QStringLiteral("start");
    QCOMPARE(rig.told().last(), started ? QStringLiteral("end program") : told.last());
    QCOMPARE(rig.recorder.starts.size(), started ? 2 : 1);
}

void TstTray::askAgainSameLots()
{
    Rig rig;
    rig.listen();
    const QStringList lots{QStringLiteral("梅"), QStringLiteral("桜"), QStringLiteral("松")};
    rig.scatter(3);
    rig.tray.StartLottery(lots, 2, QStringLiteral("どれにしよう"));
    rig.decide(2);
    QVERIFY(!rig.s().Command2Enabled);
    QVERIFY(rig.lot(2).Answer);

    rig.view.focused = -1;
    rig.random.script.clear();
    rig.random.drawn = 0;
    rig.scatter(3);
    rig.tray.AskAgain(Tray::Again::SameLots);
    QCOMPARE(rig.random.left(), 0);
    QCOMPARE(rig.random.seeds.size(), 2);
    QCOMPARE(rig.random.seeds[1], rig.tray.Seed());
    QVERIFY(rig.random.seeds[1] != rig.random.seeds[0]);
    QCOMPARE(int(rig.s().LastLot), 2);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(rig.s().LotNames[i], lots[i]);
        QCOMPARE(int(rig.s().FallCounts[i]), 0);
        QVERIFY(!rig.lot(i).Answer);
        QVERIFY(!rig.view.lots[i].answer);
    }
    QCOMPARE(int(rig.s().DecideCount), 2);
    QCOMPARE(rig.tray.Question(), QStringLiteral("どれにしよう"));
    // Ready to play as after Finish, the focus on "＜".
    QCOMPARE(rig.s().Command1Enabled, (std::array<bool, 2>{true, true}));
    QVERIFY(rig.s().Command2Enabled);
    QCOMPARE(rig.view.rockEnabled, (std::array<bool, 2>{true, true}));
    QVERIFY(rig.view.autoEnabled);
    QCOMPARE(rig.view.focused, 0);
    const LotteryRecorder::Start& again = rig.recorder.starts.last();
    QCOMPARE(again.origin, LotteryRecorder::Origin::SameLots);
    QCOMPARE(again.lots, lots);
    QCOMPARE(again.question, QStringLiteral("どれにしよう"));
    QCOMPARE(again.decideCount, 2);
    QCOMPARE(again.seed, rig.tray.Seed());
    QCOMPARE(again.askedAgainFrom, 0);  // the lottery told last

    // Asked again while auto rocks, before an answer: the unanswered one
    // ends, and the new one starts with auto off.
    rig.plenty();
    rig.tray.Command2Click();
    QVERIFY(TrayTimerProbe::Timer(rig.tray).isActive());
    rig.tray.AskAgain(Tray::Again::SameLots);
    QVERIFY(!TrayTimerProbe::Timer(rig.tray).isActive());
    QVERIFY(!rig.s().Timer1Running);
    QCOMPARE(rig.s().Command2Caption, Module1::AutoCaption::Auto);
    QCOMPARE(rig.view.autoCaption, Module1::AutoCaption::Auto);
    QCOMPARE(rig.told().mid(rig.told().size() - 2),
             (QStringList{QStringLiteral("end new"), QStringLiteral("start")}));
}

void TstTray::askAgainWithoutAnswerRanksEveryLot()
{
    // Auto plays each lottery to its answer; asked again without it each
    // time, the lots are ranked to the last.
    FakeBoxes boxes;
    SeededRandomSource random(20261222);
    FakeRecorder recorder;
    RecordingView view;
    Tray tray(boxes, random);
    tray.SetView(&view);
    tray.SetRecorder(&recorder);
    const QStringList lots{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
                           QStringLiteral("D")};
    tray.StartLottery(lots, 2, QStringLiteral("順番は"));
    tray.WizardFinished();
    QStringList ranked;
    for (;;) {
        tray.Command2Click();
        for (int tick = 0; tray.State().Timer1Running; ++tick) {
            QVERIFY2(tick < 100000, "no answer");
            tray.Timer1Timer();
        }
        const Module1& m = tray.State();
        for (int i = 0; i <= m.LastLot; ++i)
            if (m.Lots[i].Answer)
                ranked << m.LotNames[i];
        QCOMPARE(view.withoutAnswer, tray.CanAskAgain(Tray::Again::WithoutAnswer));
        if (!tray.CanAskAgain(Tray::Again::WithoutAnswer))
            break;
        tray.AskAgain(Tray::Again::WithoutAnswer);
    }
    QCOMPARE(ranked.size(), 3);
    QCOMPARE(recorder.starts.size(), 3);
    QStringList left = lots;
    for (int n = 0; n < 3; ++n) {
        const LotteryRecorder::Start& start = recorder.starts[n];
        // The lots other than the answers so far, in their order.
        QCOMPARE(start.lots, left);
        QCOMPARE(start.origin,
                 n == 0 ? LotteryRecorder::Origin::Wizard : LotteryRecorder::Origin::WithoutAnswer);
        QCOMPARE(start.question, QStringLiteral("順番は"));
        QCOMPARE(start.decideCount, 2);
        left.removeOne(ranked[n]);
    }
    QCOMPARE(left.size(), 1);
    QStringList all = ranked + left;
    all.sort();
    QCOMPARE(all, lots);
    // The last two: the same lots may still be asked again.
    QVERIFY(tray.CanAskAgain(Tray::Again::SameLots));
    QVERIFY(view.sameLots);
    QCOMPARE(recorder.calls.count(QStringLiteral("start")), 3);
    QCOMPARE(recorder.calls.filter(QStringLiteral("answer")).size(), 3);
    QVERIFY(recorder.calls.filter(QStringLiteral("end")).isEmpty());
}

void TstTray::askAgainEnabled_data()
{
    QTest::addColumn<RigStep>("step");
    QTest::addColumn<bool>("sameLots");
    QTest::addColumn<bool>("withoutAnswer");

    const QStringList three{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
    const QStringList two{QStringLiteral("A"), QStringLiteral("B")};
    const auto start = [](const QStringList& lots) {
        return [=](Rig& r) {
            r.scatter(int(lots.size()));
            r.tray.StartLottery(lots, 1);
        };
    };
    QTest::newRow("before any lottery") << RigStep([](Rig&) {}) << false << false;
    QTest::newRow("in play") << RigStep(start(three)) << true << false;
    QTest::newRow("three lots, answered") << RigStep([=](Rig& r) {
        start(three)(r);
        r.decide(1);
    }) << true << true;
    QTest::newRow("two lots, answered") << RigStep([=](Rig& r) {
        start(two)(r);
        r.decide(0);
    }) << true << false;
    QTest::newRow("answered, then the wizard menu command") << RigStep([=](Rig& r) {
        start(three)(r);
        r.decide(1);
        r.tray.NewLottery();
    }) << false << false;
    QTest::newRow("no lots") << RigStep(start({})) << false << false;
    QTest::newRow("playing back") << RigStep([=](Rig& r) {
        Tray::Playback playback;
        playback.lotNames = three;
        playback.decideCount = 1;
        playback.presses = {0};
        r.plenty();
        r.tray.PlayBack(playback);
    }) << true << false;
    QTest::newRow("played back to its answer") << RigStep([=](Rig& r) {
        Tray::Playback playback;
        playback.lotNames = three;
        playback.decideCount = 1;
        playback.presses = {0};
        r.plenty();
        r.tray.PlayBack(playback);
        r.setLeft(2, -1000.0f);
        TrayTimerProbe::PlaybackTick(r.tray);
    }) << true << true;
}

void TstTray::askAgainEnabled()
{
    QFETCH(RigStep, step);
    QFETCH(bool, sameLots);
    QFETCH(bool, withoutAnswer);
    Rig rig;
    step(rig);
    QCOMPARE(rig.tray.CanAskAgain(Tray::Again::SameLots), sameLots);
    QCOMPARE(rig.tray.CanAskAgain(Tray::Again::WithoutAnswer), withoutAnswer);
    QCOMPARE(rig.view.sameLots, sameLots);
    QCOMPARE(rig.view.withoutAnswer, withoutAnswer);
    // What is not on offer does nothing.
    const Module1 before = rig.s();
    rig.random.script.clear();
    rig.random.drawn = 0;
    if (!sameLots)
        rig.tray.AskAgain(Tray::Again::SameLots);
    if (!withoutAnswer)
        rig.tray.AskAgain(Tray::Again::WithoutAnswer);
    QVERIFY(rig.s() == before);
    QCOMPARE(rig.random.drawn, 0);
}

void TstTray::playbackTellsNothingAndEndsStill()
{
    Rig rig;
    rig.listen();
    rig.plenty();
    rig.tray.StartLottery({QStringLiteral("X")}, 2);
    rig.tray.Command1Click(0);
    rig.tray.Command2Click();

    Tray::Playback playback;
    playback.question = QStringLiteral("問");
    playback.lotNames = {QStringLiteral("A"), QStringLiteral("B")};
    playback.decideCount = 2;
    playback.trayOffset = 100;
    playback.seed = 42;
    playback.presses = {0, 1, 0};
    playback.journalId = 9;
    rig.random.script.clear();
    rig.random.drawn = 0;
    rig.scatter(2);
    for (int n = 0; n < 3; ++n)
        rig.still(2);
    rig.tray.PlayBack(playback);
    QCOMPARE(rig.told(), (QStringList{QStringLiteral("start"), QStringLiteral("press 0"),
                                      QStringLiteral("end new")}));
    QCOMPARE(rig.random.seeds.last(), std::uint64_t(42));
    QCOMPARE(rig.tray.Seed(), std::uint64_t(42));
    QCOMPARE(rig.tray.Question(), QStringLiteral("問"));
    // From the offset it was played from, not settled.
    QCOMPARE(int(rig.s().TrayOffset), 100);
    QCOMPARE(rig.view.trayLeft, 340);
    QVERIFY(rig.tray.PlayingBack());
    QCOMPARE(rig.view.playback, TrayView::Playback::Playing);
    // Auto is off; the rock buttons are not the user's, the auto button stops it.
    QVERIFY(!TrayTimerProbe::Timer(rig.tray).isActive());
    QCOMPARE(rig.view.rockEnabled, (std::array<bool, 2>{false, false}));
    QVERIFY(rig.view.autoEnabled);
    const QTimer& pace = TrayTimerProbe::PlaybackTimer(rig.tray);
    QVERIFY(pace.isActive());
    QCOMPARE(pace.interval(), 100);

    // The user's presses and auto's ticks do nothing meanwhile.
    rig.tray.Command1Click(1);
    rig.tray.Timer1Timer();
    QCOMPARE(int(rig.s().TrayOffset), 100);
    QCOMPARE(rig.random.drawn, 4);

    QVERIFY(TrayTimerProbe::PlaybackTick(rig.tray));
    QCOMPARE(int(rig.s().TrayOffset), 50);
    TrayTimerProbe::PlaybackTick(rig.tray);
    QCOMPARE(int(rig.s().TrayOffset), 100);
    QVERIFY(rig.tray.PlayingBack());
    TrayTimerProbe::PlaybackTick(rig.tray);
    QCOMPARE(int(rig.s().TrayOffset), 50);
    QCOMPARE(rig.random.left(), 0);

    // The presses are done: the tray stays as they left it, nothing to rock.
    QVERIFY(!rig.tray.PlayingBack());
    QVERIFY(!pace.isActive());
    QCOMPARE(rig.view.playback, TrayView::Playback::Ended);
    QCOMPARE(rig.s().Command1Enabled, (std::array<bool, 2>{false, false}));
    QVERIFY(!rig.s().Command2Enabled);
    QCOMPARE(rig.view.rockEnabled, (std::array<bool, 2>{false, false}));
    QVERIFY(!rig.view.autoEnabled);
    QCOMPARE(rig.view.autoCaption, Module1::AutoCaption::Auto);
    TrayTimerProbe::PlaybackTick(rig.tray);
    QCOMPARE(int(rig.s().TrayOffset), 50);
    rig.tray.ProgramEnding();
    QCOMPARE(rig.told().size(), 3);
    QVERIFY(rig.desktop.boxes.isEmpty());

    // A new lottery clears the mark.
    rig.plenty();
    rig.tray.StartLottery({QStringLiteral("C"), QStringLiteral("D")}, 2);
    QCOMPARE(rig.view.playback, TrayView::Playback::None);
    QCOMPARE(rig.s().Command1Enabled, (std::array<bool, 2>{true, true}));
    QCOMPARE(rig.told().last(), QStringLiteral("start"));
}

void TstTray::playbackHeldByBox()
{
    // A tally box open during the playback holds it: the ticks meanwhile
    // press nothing and skip nothing.
    Rig rig;
    rig.plenty();
    Tray::Playback playback;
    playback.lotNames = {QStringLiteral("A"), QStringLiteral("B")};
    playback.decideCount = 2;
    playback.presses = {1, 0, 1, 0};
    rig.tray.PlayBack(playback);
    rig.setLeft(0, -1000.0f);
    int offsetInBox = 0;
    rig.desktop.whileBoxOpen = [&](const RecordedBox&) {
        for (int n = 0; n < 5; ++n)
            TrayTimerProbe::PlaybackTick(rig.tray);
        rig.tray.Command1Click(0);
        offsetInBox = rig.s().TrayOffset;
    };
    TrayTimerProbe::PlaybackTick(rig.tray);
    QCOMPARE(rig.boxPrompts(), QStringList{QStringLiteral("A\t1\rB\t0\r")});
    QCOMPARE(offsetInBox, 50);
    QCOMPARE(int(rig.s().TrayOffset), 50);
    QVERIFY(rig.tray.PlayingBack());
    for (const int offset : {0, 50, 0}) {
        TrayTimerProbe::PlaybackTick(rig.tray);
        QCOMPARE(int(rig.s().TrayOffset), offset);
    }
    QVERIFY(!rig.tray.PlayingBack());
}

void TstTray::playbackStops_data()
{
    QTest::addColumn<RigStep>("stop");
    QTest::addColumn<int>("mark");

    const int ended = int(TrayView::Playback::Ended);
    QTest::newRow("Esc") << RigStep([](Rig& r) { r.tray.StopPlayback(); }) << ended;
    QTest::newRow("the auto button") << RigStep([](Rig& r) { r.tray.Command2Click(); }) << ended;
    QTest::newRow("main window closed") << RigStep([](Rig& r) { r.tray.WindowClosed(); }) << ended;
    QTest::newRow("wizard menu command")
        << RigStep([](Rig& r) { r.tray.NewLottery(); }) << int(TrayView::Playback::None);
}

void TstTray::playbackStops()
{
    QFETCH(RigStep, stop);
    QFETCH(int, mark);
    Rig rig;
    rig.plenty();
    Tray::Playback playback;
    playback.lotNames = {QStringLiteral("A"), QStringLiteral("B")};
    playback.decideCount = 2;
    playback.presses = {0, 1, 0};
    rig.tray.PlayBack(playback);
    TrayTimerProbe::PlaybackTick(rig.tray);
    QCOMPARE(int(rig.s().TrayOffset), -50);

    stop(rig);
    QVERIFY(!rig.tray.PlayingBack());
    QVERIFY(!TrayTimerProbe::PlaybackTimer(rig.tray).isActive());
    QCOMPARE(int(rig.view.playback), mark);
    QCOMPARE(rig.view.rockEnabled, (std::array<bool, 2>{false, false}));
    QVERIFY(!rig.view.autoEnabled);
    QVERIFY(!rig.s().Timer1Running);
    TrayTimerProbe::PlaybackTick(rig.tray);
    rig.tray.Timer1Timer();
    QCOMPARE(int(rig.s().TrayOffset), -50);
}

QTEST_GUILESS_MAIN(TstTray)
#include "tst_tray.moc"
