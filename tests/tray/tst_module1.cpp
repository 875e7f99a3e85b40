// SPDX-FileCopyrightText: 2026 ソラリム制作室
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "module1.h"
#include "randomsource.h"

#include <QTest>

#include <limits>

// Checks the lottery's plain state, the 16-bit addition that stops at its bounds, and the random
// sources, with no tray or window involved. The state tests fill a Module1 by hand, reset it and
// compare both what is cleared and what is kept. The addition runs once for each row of its table.
// Every test builds its own objects, so none depends on another having run.
class TstModule1 : public QObject {
    Q_OBJECT

private slots:
    void startsEmpty();
    void resetClearsLottery();
    void resetWithoutLots();
    void saturatingAdd_data();
    void saturatingAdd();
    void clockSourceStaysBelowOne();
    void seedSetsSequence();
};

void TstModule1::startsEmpty()
{
    Module1 m;
    QCOMPARE(m.LastLot, 0);
    QCOMPARE(m.DecideCount, 0);
    for (int i = 0; i < Module1::MaxLots; ++i) {
        QVERIFY(m.LotNames[i].isEmpty());
        QCOMPARE(m.FallCounts[i], 0);
    }
}

void TstModule1::resetClearsLottery()
{
    Module1 m;
    m.LastLot = 9;
    m.DecideCount = 4;
    for (int i = 0; i < 10; ++i) {
        m.LotNames[i] = QStringLiteral("籤%1").arg(i);
        m.FallCounts[i] = std::int16_t(i);
        // Each lot gets its own place, and lot 4 alone is the answer, so a reset that moved, hid
        // or unmarked a lot would show below.
        m.Lots[i] = {float(100 * i), 50.0f, true, i == 4};
    }
    m.TrayOffset = -150;
    m.Command1Enabled = {false, true};
    m.Command2Caption = Module1::AutoCaption::Manual;
    m.ResetLottery();
    QCOMPARE(m.LastLot, 0);
    QCOMPARE(m.DecideCount, 0);
    for (int i = 0; i < 10; ++i) {
        QVERIFY(m.LotNames[i].isEmpty());
        QCOMPARE(m.FallCounts[i], 0);
        // The tray keeps its lots as they lie until the next lottery.
        QCOMPARE(m.Lots[i].Left, float(100 * i));
        QVERIFY(m.Lots[i].Visible);
        QCOMPARE(m.Lots[i].Answer, i == 4);
    }
    // The tray's offset, the rock buttons and the auto caption outlive a reset too.
    QCOMPARE(m.TrayOffset, -150);
    QCOMPARE(m.Command1Enabled, (std::array<bool, 2>{false, true}));
    QCOMPARE(m.Command2Caption, Module1::AutoCaption::Manual);
}

void TstModule1::resetWithoutLots()
{
    // Only names up to LastLot are cleared; counts always are.
    Module1 m;
    // With -1 no lot is in play, so even the name of lot 0 is out of the reset's reach.
    m.LastLot = -1;
    m.LotNames[0] = QStringLiteral("古い");
    m.FallCounts[3] = 7;
    m.ResetLottery();
    QCOMPARE(m.LotNames[0], QStringLiteral("古い"));
    QCOMPARE(m.FallCounts[3], 0);
    // A reset leaves 0 here, as in a new Module1, and not the -1 it started from.
    QCOMPARE(m.LastLot, 0);
}

void TstModule1::saturatingAdd_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("delta");
    QTest::addColumn<int>("sum");
    QTest::newRow("plain") << 100 << -50 << 50;
    QTest::newRow("to max") << 32766 << 1 << 32767;
    QTest::newRow("past max") << 32767 << 1 << 32767;
    QTest::newRow("past max by step") << 32750 << 50 << 32767;
    // The true sum, -32810, is below the 16-bit minimum. The next row shows that a value at the
    // bound can still move away from it.
    QTest::newRow("past min by step") << -32760 << -50 << -32768;
    QTest::newRow("away from min") << -32768 << 50 << -32718;
}

void TstModule1::saturatingAdd()
{
    QFETCH(int, value);
    QFETCH(int, delta);
    QFETCH(int, sum);
    QCOMPARE(int(SaturatingAdd(std::int16_t(value), delta)), sum);
}

void TstModule1::clockSourceStaysBelowOne()
{
    SeededRandomSource random;
    // Each starts at the opposite end, so the first draw replaces both.
    float lo = 1.0f, hi = 0.0f;
    double sum = 0;
    // Of these 1048576 draws about a thousand should fall below 0.001 and as many above 0.999. The
    // mean strays from 0.5 by roughly 0.0003, far within the 0.01 allowed, so an even source does
    // not fail by chance.
    const int n = 1 << 20;
    for (int i = 0; i < n; ++i) {
        const float r = random();
        QVERIFY(r >= 0.0f && r < 1.0f);
        lo = std::min(lo, r);
        hi = std::max(hi, r);
        sum += r;
    }
    QVERIFY(lo < 0.001f);
    QVERIFY(hi > 0.999f);
    QVERIFY(std::abs(sum / n - 0.5) < 0.01);
}

void TstModule1::seedSetsSequence()
{
    // Takes the source by reference, so its sequence moves on by eight draws with each call.
    const auto draws = [](RandomSource& random) {
        QList<float> out;
        for (int i = 0; i < 8; ++i)
            out << random();
        return out;
    };
    SeededRandomSource a(1);
    const QList<float> first = draws(a);
    // Seeded again, it starts over; another seed, even one that differs
    // only in its upper half, gives other draws.
    a.Seed(1);
    QCOMPARE(draws(a), first);
    // This seed is 4294967297, whose lower 32 bits are 1: a source that cut its seed to 32 bits
    // would repeat the first draws.
    SeededRandomSource b(1 + (std::uint64_t(1) << 32));
    QVERIFY(draws(b) != first);
    SeededRandomSource fresh;
    QVERIFY(draws(fresh) != first);
    QVERIFY(FreshSeed() != FreshSeed());
}

QTEST_GUILESS_MAIN(TstModule1)
#include "tst_module1.moc"
