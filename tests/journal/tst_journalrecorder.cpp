// SPDX-FileCopyrightText: 2026 ソラリム制作室
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "fakeboxes.h"
#include "journal.h"
#include "journalfixture.h"
#include "journalrecorder.h"
#include "recordingview.h"
#include "tray.h"
#include "traytimerprobe.h"

#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <bit>
#include <chrono>
#include <random>

namespace {

// QCOMPARE compares floats with a tolerance, so positions that must match exactly are compared by
// their bits. By bits 0.0f and -0.0f differ, though == calls them equal.
std::uint32_t Bits(float f)
{
    return std::bit_cast<std::uint32_t>(f);
}

// The tray as the program has it, telling a real journal in a folder of its
// own; every commit waited for, so that the file can be read at once.
struct Rig {
    // The order of these members matters. Each one uses those above it, and they are destroyed
    // from the bottom up: the tray goes while its recorder still stands, and the folder goes last,
    // after the journal that has its file in it.
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("solarim/journal.sqlite"));
    Journal journal{path};
    JournalRecorder recorder{journal};
    FakeBoxes boxes;
    SeededRandomSource random{20261223};
    Tray tray{boxes, random};

    Rig()
    {
        journal.SetCommitWait(std::chrono::milliseconds::max());
        tray.SetRecorder(&recorder);
    }
    // Auto to the answer.
    void answer()
    {
        tray.Command2Click();
        // The timer's handler is called directly, with no event loop, until the tray itself stops
        // the timer. If the click did not start it, the loop ends at once with no answer.
        for (int tick = 0; tray.State().Timer1Running; ++tick) {
            // QFAIL returns from answer() only. The calling test is marked as failed but runs on.
            if (tick > 100000)
                QFAIL("no answer");
            tray.Timer1Timer();
        }
    }
    QList<LotteryRecord> records()
    {
        // The file is read by its path and not through the journal object, so what the journal
        // still holds has to be written out first.
        journal.Flush();
        return ReadAll(path);
    }
};

// What the user saw of a lottery: every box, and the tray at its end.
struct Seen {
    QStringList prompts;
    // Held by value, so it stays as it was when the next lottery changes the tray.
    Module1 end;
};

QStringList Prompts(const FakeBoxes& boxes)
{
    QStringList out;
    for (const RecordedBox& box : boxes.boxes)
        out << box.prompt;
    return out;
}

// Plays a kept lottery back on the tray, tick by tick, to its end.
Seen PlayBackWhole(Tray& tray, FakeBoxes& boxes, const LotteryRecord& record)
{
    // Emptied first, so that the prompts returned are those of this playback alone.
    boxes.boxes.clear();
    tray.PlayBack(PlaybackOf(record));
    // At most one tick more than there are presses: a record of 3 presses gets up to 4 ticks. A
    // playback that needs more leaves PlayingBack() true, which the caller checks, instead of
    // looping for ever.
    for (qsizetype tick = 0; tray.PlayingBack() && tick <= record.presses.size(); ++tick)
        TrayTimerProbe::PlaybackTick(tray);
    return {Prompts(boxes), tray.State()};
}

}  // namespace

// Each test drives a Rig's tray by calling its handlers directly, then reads the journal's file
// back and compares the records with what was played. Playback is stepped through the probe, on
// the same tray or on a second one.
class TstJournalRecorder : public QObject {
    Q_OBJECT

private slots:
    void playbackFromJournalIsExact();
    void originsAndChains();
    void recordingTurnedOff();
    void playbackRecordsNothing();
};

void TstJournalRecorder::playbackFromJournalIsExact()
{
    // Lotteries one after another, by Finish and by asking again, pressed at
    // random by the user and by auto, some left unanswered; each is read
    // back from the file and played back on a tray of its own.
    Rig rig;
    // The standard fixes the numbers this engine gives for a seed, but not those of its
    // distributions. Hence the plain remainders below, which give the same run everywhere.
    std::mt19937 user(20261224);
    QList<Seen> played;
    constexpr int Lotteries = 60;
    for (int n = 0; n < Lotteries; ++n) {
        rig.boxes.boxes.clear();
        // 1 and 2 ask again, 0 starts anew. A choice the tray cannot grant falls through to a new
        // lottery, so each round starts exactly one and played[n] belongs to records[n].
        const int how = int(user() % 3);
        if (n > 0 && how == 1 && rig.tray.CanAskAgain(Tray::Again::WithoutAnswer))
            rig.tray.AskAgain(Tray::Again::WithoutAnswer);
        else if (n > 0 && how == 2 && rig.tray.CanAskAgain(Tray::Again::SameLots))
            rig.tray.AskAgain(Tray::Again::SameLots);
        else {
            QStringList lots;
            // From 2 to 10 lots, with 1 to 3 as the second argument below: n = 10 gives 3 lots and
            // 2. The names carry n, so a lot from another lottery would show up in the comparison.
            const int count = 2 + n % 9;
            for (int i = 0; i < count; ++i)
                lots << QStringLiteral("籤%1の%2").arg(n).arg(i);
            rig.tray.NewLottery();
            rig.tray.StartLottery(lots, std::int16_t(1 + n % 3), QStringLiteral("問%1").arg(n));
            rig.tray.WizardFinished();
        }
        // One in five is left before its answer.
        const int cut = user() % 5 == 0 ? int(user() % 30) : -1;
        for (int presses = 0; rig.tray.State().Command1Enabled != std::array<bool, 2>{false, false};
             ++presses) {
            QVERIFY2(presses < 100000, "no answer");
            if (presses == cut)
                break;
            // The loop's condition leaves at least one button enabled, so when both are not and
            // the first is not, the second must be.
            const auto& enabled = rig.tray.State().Command1Enabled;
            if (user() % 3 != 0)
                rig.tray.Command1Click(enabled[0] && enabled[1] ? int(user() % 2)
                                       : enabled[0]             ? 0
                                                                : 1);
            else
                rig.tray.Timer1Timer();
        }
        played << Seen{Prompts(rig.boxes), rig.tray.State()};
    }
    // The last lottery has no successor to end it. If it was left unanswered, this is what ends
    // it, so it has to come before the file is read.
    rig.tray.ProgramEnding();

    const QList<LotteryRecord> records = rig.records();
    QCOMPARE(records.size(), Lotteries);
    const Module1& last = played.last().end;
    const bool lastAnswered =
        std::any_of(last.Lots.begin(), last.Lots.end(), [](const auto& lot) { return lot.Answer; });
    QCOMPARE(records.last().ending, lastAnswered ? Ending::Answered : Ending::ProgramEnded);
    FakeBoxes otherBoxes;
    // Another seed than the Rig's, so the playback cannot match by drawing the same numbers again:
    // what it shows has to come from the record.
    SeededRandomSource other(1);
    Tray again(otherBoxes, other);
    RecordingView view;
    again.SetView(&view);
    int answered = 0;
    for (int n = 0; n < Lotteries; ++n) {
        const LotteryRecord& record = records[n];
        const Seen& live = played[n];
        const Seen back = PlayBackWhole(again, otherBoxes, record);
        QVERIFY(!again.PlayingBack());
        QCOMPARE(back.prompts, live.prompts);
        const Module1& a = live.end;
        const Module1& b = back.end;
        QCOMPARE(b.TrayOffset, a.TrayOffset);
        QCOMPARE(b.FallCounts, a.FallCounts);
        QCOMPARE(b.LastLot, a.LastLot);
        for (int i = 0; i <= a.LastLot; ++i) {
            QCOMPARE(b.LotNames[i], a.LotNames[i]);
            QCOMPARE(Bits(b.Lots[i].Left), Bits(a.Lots[i].Left));
            QCOMPARE(Bits(b.Lots[i].Top), Bits(a.Lots[i].Top));
            QCOMPARE(b.Lots[i].Answer, a.Lots[i].Answer);
            // The view is told of the playback separately from the tray's state, and the two must
            // agree on the answer.
            QCOMPARE(view.lots[i].answer, a.Lots[i].Answer);
            QCOMPARE(record.counts.value(i), int(a.FallCounts[i]));
        }
        if (record.Answered()) {
            ++answered;
            QVERIFY(a.Lots[record.answer].Answer);
            QCOMPARE(live.prompts.last(),
                     QStringLiteral("神の答えは%1に決定しました").arg(record.lots[record.answer]));
        } else if (n + 1 < Lotteries) {
            // An unanswered lottery was ended by the start of the next one. The last is left out
            // here, as its ending was checked above.
            QCOMPARE(record.ending, Ending::NewLottery);
        }
    }
    // Between 31 and 59 of the 60, so that both answered and abandoned lotteries have surely been
    // compared.
    QVERIFY(answered > Lotteries / 2);
    QVERIFY(answered < Lotteries);
}

// Follows one question through repeated askings and checks that each record names the lottery it
// came from, its place in the chain and its lots.
void TstJournalRecorder::originsAndChains()
{
    Rig rig;
    const QStringList lots{QStringLiteral("梅"), QStringLiteral("桜"), QStringLiteral("松"),
                           QStringLiteral("竹")};
    // The equals sign, comma and quotes must come back from the file unchanged.
    const QString question = QStringLiteral("=どれが先に咲く？, \"春\"");
    rig.tray.StartLottery(lots, 2, question);
    rig.tray.WizardFinished();
    rig.answer();
    rig.tray.AskAgain(Tray::Again::SameLots);
    rig.answer();
    rig.tray.AskAgain(Tray::Again::WithoutAnswer);
    rig.answer();
    rig.tray.AskAgain(Tray::Again::WithoutAnswer);
    rig.answer();
    // The four askings had 4, 4, 3 and 2 lots. Taking out one more answer would leave a single
    // lot.
    QVERIFY(!rig.tray.CanAskAgain(Tray::Again::WithoutAnswer));

    QList<LotteryRecord> records = rig.records();
    QCOMPARE(records.size(), 4);
    const auto origins = [&] {
        QList<Origin> out;
        for (const LotteryRecord& r : records)
            out << r.origin;
        return out;
    };
    QCOMPARE(origins(), (QList<Origin>{Origin::Wizard, Origin::SameLots, Origin::WithoutAnswer,
                                       Origin::WithoutAnswer}));
    // An id of 0 means linked to no earlier lottery.
    QCOMPARE(records[0].askedAgainFrom, 0);
    for (int n = 1; n < 4; ++n)
        QCOMPARE(records[n].askedAgainFrom, records[n - 1].id);
    QCOMPARE(records[1].chain, 1);
    QCOMPARE(records[2].chain, 2);
    QCOMPARE(records[3].chain, 3);
    // Asked again with the same question and lots after an answer: shown as
    // the second asking.
    QCOMPARE(records[1].askedTimes, 2);
    for (const LotteryRecord& r : records) {
        QCOMPARE(r.question, question);
        QVERIFY(r.Answered());
    }
    QCOMPARE(records[2].lots.size(), 3);
    QVERIFY(!records[2].lots.contains(records[1].lots[records[1].answer]));
    QCOMPARE(records[3].lots.size(), 2);

    // A kept lottery asked again from the journal; and the chain's second,
    // played back, then asked again without its answer: the chain goes on
    // from the lottery kept.
    rig.tray.AskAgain(records[0].question, records[0].lots, std::int16_t(records[0].decideCount),
                      records[0].id);
    rig.answer();
    rig.tray.PlayBack(PlaybackOf(records[2]));
    while (rig.tray.PlayingBack())
        TrayTimerProbe::PlaybackTick(rig.tray);
    QVERIFY(rig.tray.CanAskAgain(Tray::Again::WithoutAnswer));
    rig.tray.AskAgain(Tray::Again::WithoutAnswer);
    QCOMPARE(rig.tray.Question(), question);
    rig.answer();

    records = rig.records();
    // Four from before, one asked from the journal and one after the playback. The playback itself
    // adds none.
    QCOMPARE(records.size(), 6);
    QCOMPARE(records[4].origin, Origin::FromJournal);
    QCOMPARE(records[4].askedAgainFrom, records[0].id);
    QCOMPARE(records[4].lots, lots);
    QCOMPARE(records[4].question, question);
    QCOMPARE(records[5].origin, Origin::WithoutAnswer);
    QCOMPARE(records[5].askedAgainFrom, records[2].id);
    QCOMPARE(records[5].chain, 3);
    // Both came from records[2] with its answer taken out, once live and once after playback, so
    // the lots are the same and the chain goes from 2 to 3.
    QCOMPARE(records[5].lots, records[3].lots);
}

// Switching the recorder off or on takes effect at the next lottery, not in the middle of one.
void TstJournalRecorder::recordingTurnedOff()
{
    Rig rig;
    const QStringList lots{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
    rig.tray.StartLottery(lots, 1, QStringLiteral("一"));
    rig.tray.WizardFinished();
    // Turned off during a lottery: that one is kept to its end.
    rig.recorder.SetRecording(false);
    QVERIFY(!rig.recorder.Recording());
    rig.answer();
    rig.tray.AskAgain(Tray::Again::SameLots);
    rig.answer();
    QList<LotteryRecord> records = rig.records();
    QCOMPARE(records.size(), 1);
    QVERIFY(records[0].Answered());
    QCOMPARE(records[0].question, QStringLiteral("一"));

    // On again: asked again from a lottery that was not kept, linked to none.
    rig.recorder.SetRecording(true);
    rig.tray.AskAgain(Tray::Again::WithoutAnswer);
    rig.answer();
    records = rig.records();
    QCOMPARE(records.size(), 2);
    QCOMPARE(records[1].origin, Origin::WithoutAnswer);
    QCOMPARE(records[1].askedAgainFrom, 0);
    // The tray still knows the answer of the lottery that was not kept, and takes it out: 3 lots
    // become 2.
    QCOMPARE(records[1].lots.size(), 2);
}

void TstJournalRecorder::playbackRecordsNothing()
{
    Rig rig;
    rig.tray.StartLottery({QStringLiteral("A"), QStringLiteral("B")}, 2, QStringLiteral("甲"));
    rig.tray.WizardFinished();
    rig.answer();
    rig.tray.AskAgain(Tray::Again::SameLots);
    rig.tray.Command1Click(0);
    rig.tray.Command1Click(1);
    QList<LotteryRecord> records = rig.records();
    // The second lottery is already in the file while still in play.
    QCOMPARE(records.size(), 2);

    // The lottery in play ends, unanswered, as the playback begins.
    rig.tray.PlayBack(PlaybackOf(records[0]));
    while (rig.tray.PlayingBack())
        TrayTimerProbe::PlaybackTick(rig.tray);
    rig.tray.ProgramEnding();
    records = rig.records();
    // Neither the playback nor the program's end after it adds a record or changes the ending
    // already written.
    QCOMPARE(records.size(), 2);
    QCOMPARE(records[1].ending, Ending::NewLottery);
    QCOMPARE(records[1].presses, (QList<Press>{{0, false}, {1, false}}));
    QVERIFY(records[0].Answered());
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("solarim"));
    // Lets a JournalStatus be carried by a queued signal between threads.
    qRegisterMetaType<JournalStatus>();
    TstJournalRecorder test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_journalrecorder.moc"
