// SPDX-FileCopyrightText: 2026 ソラリム制作室
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "fakedesktop.h"
#include "fakerecorder.h"
#include "form1.h"
#include "form2.h"
#include "programrig.h"
#include "traytimerprobe.h"
#include "wizarddriver.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// The main window as main() wires it, over a recording desktop and
// recorder, with draws of a fixed seed, so that lotteries play to their
// answers.
struct Rig {
    // Declaration order is construction order: the tray is built from the desktop and the draws,
    // the form from the tray. Destruction runs backwards, so the form goes before the tray it was
    // built on.
    SeededRandomSource random{20261225};
    FakeDesktop desktop;
    FakeRecorder recorder;
    Tray tray{desktop, random};
    Form1 form{tray, desktop};

    Rig()
    {
        // The recorder is in place before the signals are wired, so the first lottery a wizard
        // starts is already told to it.
        tray.SetRecorder(&recorder);
        WireToTray(form, tray);
        form.show();
    }
    ~Rig()
    {
        // This runs before the members are destroyed. The form is a member, so deleting it here
        // would destroy it twice; other top-level windows left open would outlive the test.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != &form)
                delete w;
    }
    // Gives null when no action has that object name, and offered() dereferences the result, so a
    // renamed action has to be renamed here too.
    QAction* action(const char* name) const
    {
        return form.findChild<QAction*>(QString::fromLatin1(name));
    }
    QPushButton* button(const char* name) const
    {
        return form.findChild<QPushButton*>(QString::fromLatin1(name));
    }
    QLabel* note() const { return form.findChild<QLabel*>(QStringLiteral("autoNote")); }
    bool offered(const char* name) const { return action(name)->isEnabled(); }
    // The menu's wizard, finished.
    void finish(const QStringList& lots, const QString& question = QString())
    {
        // The order matters: the menu command opens the wizard that Wizard() then returns, and
        // settle() deletes the closed window before the test goes on.
        form.MenukamikuziClick();
        FinishWizard(form.Wizard(), lots, question);
        ProgramRig::settle();
    }
    // Auto to the answer, through the buttons.
    void answer()
    {
        // The click switches auto on, which sets Timer1Running; the loop then calls the tick
        // handler directly instead of waiting for the real timer. The decision switches the flag
        // off and ends the loop. The tick limit turns a lottery that reaches no decision into a
        // failure instead of a hang.
        button("Command2")->click();
        for (int tick = 0; tray.State().Timer1Running; ++tick) {
            if (tick > 100000)
                QFAIL("no answer");
            tray.Timer1Timer();
        }
    }
    QString answered() const
    {
        // LastLot is the index of the last lot, hence the <=. With several answers the lowest
        // index wins; with none the result is empty, which the tests use as "not answered yet".
        const Module1& m = tray.State();
        for (int i = 0; i <= m.LastLot; ++i)
            if (m.Lots[i].Answer)
                return m.LotNames[i];
        return {};
    }
    QStringList lots() const
    {
        // Goes by LastLot and not by the size of LotNames, so only the names of the current
        // lottery are listed.
        QStringList out;
        for (int i = 0; i <= tray.State().LastLot; ++i)
            out << tray.State().LotNames[i];
        return out;
    }
    QStringList prompts() const
    {
        QStringList out;
        for (const RecordedBox& box : desktop.boxes)
            out << box.prompt;
        return out;
    }
};

// The lottery the recorder was told of last, as the journal gives it back.
LotteryRecord Kept(const FakeRecorder& recorder, qint64 id)
{
    // Needs a recorder that has been told of at least one start. The id is the caller's choice and
    // comes back later as askedAgainFrom.
    LotteryRecord record;
    const LotteryRecorder::Start& start = recorder.starts.last();
    record.id = id;
    record.question = start.question;
    record.lots = start.lots;
    record.decideCount = start.decideCount;
    record.trayOffset = start.trayOffset;
    record.seed = start.seed;
    // The log runs on over several lotteries, so only what follows the last "start" belongs to
    // this one. "press 1" becomes {1, false} and "tick 0" becomes {0, true}; other entries, such
    // as "end new", are passed over.
    const qsizetype from = recorder.calls.lastIndexOf(QStringLiteral("start"));
    for (const QString& call : recorder.calls.mid(from + 1)) {
        const QStringList words = call.split(QLatin1Char(' '));
        if (words[0] == QLatin1String("press") || words[0] == QLatin1String("tick"))
            record.presses.append({words[1].toInt(), words[0] == QLatin1String("tick")});
    }
    return record;
}

}  // namespace

// Covers the ways to ask a lottery again (the menu, its access keys, the journal) and the playback
// of a kept one. Every test builds its own Rig, so no lottery carries over from one test or data
// row to the next.
class TstAskAgain : public QObject {
    Q_OBJECT

private slots:
    void menuItemsFollowTheLottery();
    void sameLotsByAccessKeys();
    void askAgainClosesWizard_data();
    void askAgainClosesWizard();
    void playBackOnTheMainWindow();
    void playBackStops_data();
    void playBackStops();
};

// Follows one chain from three lots down to two. "menuonaji" needs only a lottery, while
// "menunozoite" also needs an answer and at least two lots left over without it.
void TstAskAgain::menuItemsFollowTheLottery()
{
    Rig rig;
    QVERIFY(!rig.offered("menuonaji"));
    QVERIFY(!rig.offered("menunozoite"));

    rig.finish({QStringLiteral("北"), QStringLiteral("南"), QStringLiteral("東")},
               QStringLiteral("どちらへ"));
    QVERIFY(rig.offered("menuonaji"));
    QVERIFY(!rig.offered("menunozoite"));
    rig.answer();
    QVERIFY(rig.offered("menuonaji"));
    QVERIFY(rig.offered("menunozoite"));

    // Read before the trigger, because the new lottery starts without an answer and the name would
    // be lost.
    const QString first = rig.answered();
    rig.action("menunozoite")->trigger();
    // The remaining lots keep their order: if 南 was the answer, 北 and 東 are left, in that order.
    QStringList left{QStringLiteral("北"), QStringLiteral("南"), QStringLiteral("東")};
    left.removeOne(first);
    QCOMPARE(rig.lots(), left);
    QCOMPARE(rig.tray.Question(), QStringLiteral("どちらへ"));
    QVERIFY(rig.offered("menuonaji"));
    QVERIFY(!rig.offered("menunozoite"));
    // Ready to play, as after Finish.
    QVERIFY(rig.button("Command1_0")->isEnabled());
    QVERIFY(rig.button("Command1_1")->isEnabled());
    QVERIFY(rig.button("Command2")->isEnabled());
    QCOMPARE(rig.button("Command2")->text(), QStringLiteral("自動"));
    rig.answer();
    // One lot would remain: the chain has ranked them all.
    QVERIFY(rig.offered("menuonaji"));
    QVERIFY(!rig.offered("menunozoite"));

    // "Same lots" means those of the latest lottery, so the two that were left come back, not the
    // three the chain began with.
    rig.action("menuonaji")->trigger();
    QCOMPARE(rig.lots(), left);
    QVERIFY(rig.answered().isEmpty());
    QCOMPARE(rig.recorder.starts.last().origin, LotteryRecorder::Origin::SameLots);

    // The wizard menu command clears the lottery: nothing to ask again.
    rig.form.MenukamikuziClick();
    QVERIFY(!rig.offered("menuonaji"));
    QVERIFY(!rig.offered("menunozoite"));
    QCOMPARE(rig.desktop.ends, 0);
}

void TstAskAgain::sameLotsByAccessKeys()
{
    // Alt+S, A after an answer: the same lots again, play on "＜".
    Rig rig;
    rig.finish({QStringLiteral("梅"), QStringLiteral("桜")}, QStringLiteral("春は"));
    rig.answer();
    // Key events and the focus checks below depend on the window being active.
    rig.form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&rig.form));
    QVERIFY(!rig.button("Command2")->isEnabled());
    const int starts = int(rig.recorder.starts.size());

    QTest::keyClick(&rig.form, Qt::Key_S, Qt::AltModifier);
    QMenu* menu = rig.form.findChild<QMenu*>(QStringLiteral("menustart"));
    // The A is sent to the menu itself, so the menu has to be open first.
    QVERIFY(QTest::qWaitFor([&] { return menu->isVisible(); }));
    QTest::keyClick(menu, Qt::Key_A);
    QVERIFY(QTest::qWaitFor([&] { return !menu->isVisible(); }));
    QCOMPARE(rig.recorder.starts.size(), starts + 1);
    QCOMPARE(rig.recorder.starts.last().question, QStringLiteral("春は"));
    QCOMPARE(rig.lots(), (QStringList{QStringLiteral("梅"), QStringLiteral("桜")}));
    // Closing the menu and moving the focus may take a few turns of the event loop, so this is
    // polled, not checked once.
    QTRY_COMPARE(QApplication::focusWidget(), rig.button("Command1_0"));
    QVERIFY(rig.button("Command2")->isEnabled());
    // Space rocks, as after Finish.
    const int offset = rig.tray.State().TrayOffset;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QCOMPARE(int(rig.tray.State().TrayOffset), offset - 50);
}

void TstAskAgain::askAgainClosesWizard_data()
{
    QTest::addColumn<bool>("modal");
    QTest::newRow("the menu's wizard") << false;
    QTest::newRow("the start-up wizard") << true;
}

// Runs once with a modeless and once with a modal wizard; both have to end in the same state.
void TstAskAgain::askAgainClosesWizard()
{
    // この籤でもう一度 from the journal while a wizard is open: the wizard
    // ends as Finish would, and the program goes on with the kept lottery.
    QFETCH(bool, modal);
    Rig rig;
    LotteryRecord kept;
    kept.id = 41;
    kept.question = QStringLiteral("何を食べよう");
    kept.lots = {QStringLiteral("蕎麦"), QStringLiteral("饂飩"), QStringLiteral("🍙")};
    kept.decideCount = 3;
    // Set to a known value so that the check on the tray's seed below can tell a new lottery from
    // a playback.
    kept.seed = 5;
    // Turns null by itself once the wizard is deleted, which is how the test sees that it is gone.
    // It is filled before AskAgain(), while the form still has the wizard.
    QPointer<Form2> wizard;
    const auto ask = [&] {
        wizard = rig.form.Wizard();
        rig.form.AskAgain(kept);
    };
    if (modal) {
        // The modal call returns only when the wizard has closed, so the request is queued
        // beforehand and runs inside the wizard's own event loop.
        QTimer::singleShot(0, &rig.form, ask);
        rig.form.ShowWizard(Form1::WizardMode::Modal);
    } else {
        rig.form.ShowWizard(Form1::WizardMode::Modeless);
        ask();
    }
    ProgramRig::settle();
    QVERIFY(!wizard);
    QCOMPARE(rig.desktop.ends, 0);
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    QCOMPARE(rig.lots(), kept.lots);
    QCOMPARE(int(rig.tray.State().DecideCount), 3);
    QCOMPARE(rig.tray.Question(), kept.question);
    QVERIFY(rig.tray.Seed() != kept.seed);  // asked again, not played back
    QVERIFY(rig.button("Command1_0")->isEnabled());
    QVERIFY(rig.button("Command2")->isEnabled());
    // Exactly one start: opening and closing the wizard tells the recorder of none, and the one
    // there is carries the kept id, 41.
    QCOMPARE(rig.recorder.starts.size(), 1);
    QCOMPARE(rig.recorder.starts[0].origin, LotteryRecorder::Origin::FromJournal);
    QCOMPARE(rig.recorder.starts[0].askedAgainFrom, 41);
    QCOMPARE(rig.form.windowTitle(), QStringLiteral("ソラリム"));
}

void TstAskAgain::playBackOnTheMainWindow()
{
    Rig rig;
    rig.finish({QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("丙")},
               QStringLiteral("順は"));
    // One press by hand before auto, so that the kept record holds both kinds of press.
    rig.button("Command1_1")->click();
    rig.answer();
    const QStringList live = rig.prompts();
    // A copy, since the tray's state moves on with the next lottery and the playback.
    const Module1 end = rig.tray.State();
    // Taken before the next trigger: Kept() reads the latest start, which would then be another
    // lottery.
    const LotteryRecord kept = Kept(rig.recorder, 12);
    QVERIFY(live.last().startsWith(QStringLiteral("神の答えは")));

    // A lottery in play when the playback begins ends unanswered.
    rig.action("menuonaji")->trigger();
    // Emptied so that prompts() later holds the playback's boxes alone and can be compared with
    // the live ones.
    rig.desktop.boxes.clear();
    const QStringList told = rig.recorder.calls;
    rig.form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&rig.form));
    rig.form.PlayBack(kept);
    QCOMPARE(rig.recorder.calls, told + QStringList{QStringLiteral("end new")});
    QCOMPARE(rig.form.windowTitle(), QStringLiteral("ソラリム　－ 再現中"));
    QVERIFY(rig.form.accessibleDescription().startsWith(QStringLiteral("再現中です。")));
    QVERIFY(!rig.button("Command1_0")->isEnabled());
    QVERIFY(!rig.button("Command1_1")->isEnabled());
    QVERIFY(rig.button("Command2")->isEnabled());
    QCOMPARE(QApplication::focusWidget(), rig.button("Command2"));
    QCOMPARE(rig.button("Command2")->accessibleDescription(), QStringLiteral("再現を止める"));
    QVERIFY(!rig.offered("menunozoite"));

    // Each call plays one step without waiting for the timer; PlayingBack() turns false when the
    // playback ends.
    while (rig.tray.PlayingBack())
        TrayTimerProbe::PlaybackTick(rig.tray);
    // The same boxes, places, counts and answer; nothing told.
    QCOMPARE(rig.prompts(), live);
    QCOMPARE(rig.tray.State().FallCounts, end.FallCounts);
    QCOMPARE(rig.tray.State().Lots, end.Lots);
    QCOMPARE(rig.tray.State().TrayOffset, end.TrayOffset);
    // The one entry more is the "end new" from above; the presses played back add none.
    QCOMPARE(rig.recorder.calls.size(), told.size() + 1);
    QCOMPARE(rig.form.windowTitle(), QStringLiteral("ソラリム　－ 再現終了"));
    const QString description = rig.form.accessibleDescription();
    QVERIFY2(description.startsWith(QStringLiteral("伺い帳の籤の再現です。")),
             qPrintable(description));
    QVERIFY2(description.endsWith(QStringLiteral("神の答え：") + rig.answered()),
             qPrintable(description));
    for (const char* name : {"Command1_0", "Command1_1", "Command2"})
        QVERIFY2(!rig.button(name)->isEnabled(), name);
    QCOMPARE(rig.button("Command2")->accessibleDescription(),
             QStringLiteral("盆をひとりでに揺らすかどうかを切り替える"));
    // Said as it ends; the keys come to the answer played back, as after play.
    QCOMPARE(rig.note()->accessibleName(), QStringLiteral("再現が終わりました"));
    QVERIFY(rig.note()->isVisible());
    QWidget* focus = QApplication::focusWidget();
    QVERIFY(focus);
    QCOMPARE(focus->accessibleName(), QStringLiteral("神の答え：") + rig.answered());
    // Asked again from what was played back.
    QVERIFY(rig.offered("menuonaji"));
    QVERIFY(rig.offered("menunozoite"));
    // Three lots less the answer leave two, so this is on offer. The new lottery names the
    // played-back record, 12, as its source.
    rig.action("menunozoite")->trigger();
    QCOMPARE(rig.recorder.starts.last().origin, LotteryRecorder::Origin::WithoutAnswer);
    QCOMPARE(rig.recorder.starts.last().askedAgainFrom, 12);
    QCOMPARE(rig.recorder.starts.last().question, QStringLiteral("順は"));
    QCOMPARE(rig.form.windowTitle(), QStringLiteral("ソラリム"));
    QVERIFY(rig.form.accessibleDescription().isEmpty());
}

void TstAskAgain::playBackStops_data()
{
    QTest::addColumn<int>("how");
    QTest::newRow("Esc") << 0;
    QTest::newRow("自動 clicked") << 1;
    QTest::newRow("Space on 自動") << 2;
}

void TstAskAgain::playBackStops()
{
    QFETCH(int, how);
    Rig rig;
    LotteryRecord kept;
    kept.lots = {QStringLiteral("A"), QStringLiteral("B")};
    kept.decideCount = 2;
    // Each pair is the button and whether a tick pressed it. The first step takes the tray to -50
    // and the second would bring it back to 0, so an offset that stays at -50 shows that nothing
    // more was played.
    kept.presses = {{0, false}, {1, true}, {0, true}, {1, false}};
    rig.form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&rig.form));
    // Esc does nothing but in a playback.
    QTest::keyClick(&rig.form, Qt::Key_Escape);
    rig.form.PlayBack(kept);
    TrayTimerProbe::PlaybackTick(rig.tray);
    QCOMPARE(int(rig.tray.State().TrayOffset), -50);
    // The rock buttons are the playback's.
    rig.button("Command1_1")->click();
    QCOMPARE(int(rig.tray.State().TrayOffset), -50);

    // The Space goes to whatever has the focus, which relies on PlayBack() having put it on "自動".
    if (how == 0)
        QTest::keyClick(&rig.form, Qt::Key_Escape);
    else if (how == 1)
        rig.button("Command2")->click();
    else
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QVERIFY(!rig.tray.PlayingBack());
    QCOMPARE(rig.form.windowTitle(), QStringLiteral("ソラリム　－ 再現終了"));
    // What stopped is the playback, not auto.
    QCOMPARE(rig.note()->accessibleName(), QStringLiteral("再現が終わりました"));
    // A late tick after the stop must not play the next step.
    TrayTimerProbe::PlaybackTick(rig.tray);
    QCOMPARE(int(rig.tray.State().TrayOffset), -50);
    QVERIFY(!TrayTimerProbe::Timer(rig.tray).isActive());
    for (const char* name : {"Command1_0", "Command1_1", "Command2"})
        QVERIFY2(!rig.button(name)->isEnabled(), name);
    // No lottery was in play before, so there is not even an "end new": neither playback nor stop
    // is told.
    QVERIFY(rig.recorder.calls.isEmpty());

    // The menu's wizard, finished, begins afresh.
    rig.finish({QStringLiteral("C"), QStringLiteral("D")});
    QCOMPARE(rig.form.windowTitle(), QStringLiteral("ソラリム"));
    QVERIFY(rig.button("Command1_0")->isEnabled());
    QVERIFY(rig.button("Command2")->isEnabled());
}

// Widgets need a full QApplication, which this macro creates before it runs the tests.
QTEST_MAIN(TstAskAgain)
#include "tst_askagain.moc"
