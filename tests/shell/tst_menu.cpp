// SPDX-FileCopyrightText: 2026 ソラリム制作室
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "fakedesktop.h"
#include "form1.h"
#include "form2.h"
#include "help_frm.h"
#include "programrig.h"
#include "scriptedrandom.h"
#include "traytimerprobe.h"
#include "version_frm.h"
#include "wizarddriver.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {
using Rig = ProgramRig;
}  // namespace

// Drives the main form's menu commands through a test rig and checks what they do to the tray, the
// wizard, the help window and the about window. Each test builds its own Rig, so no state passes
// from one to the next. Commands go in through rig.trigger, and results are read from the tray's
// state, from rig.desktop, which records message boxes and program ends, and from the windows
// themselves. Random numbers must be queued in rig.random before the step that draws them. Closed
// windows are watched through QPointer, which turns null on deletion, so rig.settle has to run
// before a test expects that.
class TstMenu : public QObject {
    Q_OBJECT

private slots:
    void menuTree();
    void wizardCommandWhileAutoRocking();
    void wizardCommandRaisesOpenWizard();
    void newLotteryAfterDecision();
    void finishFromMenuFocusesLeftRock();
    void reopenBeforeDeferredDelete();
    void closingMenuWizardEndsProgram();
    void exitEndsAtOnce();
    void helpCommand();
    void aboutWindow();
    void aboutOkClosesOnlyAbout();
    void aboutKeys_data();
    void aboutKeys();
};

// Pins the menu's captions, order and object names. The other tests find their commands by these
// object names, so renaming an action breaks them too.
void TstMenu::menuTree()
{
    Rig rig;
    const QList<QAction*> bar = rig.form.menuBar()->actions();
    // QCOMPARE leaves the function on failure, so a bar with fewer than two menus stops here
    // instead of being indexed out of range below.
    QCOMPARE(bar.size(), 2);
    QCOMPARE(bar[0]->text(), QStringLiteral("開始(&S)"));
    QCOMPARE(bar[1]->text(), QStringLiteral("ヘルプ(&H)"));
    QCOMPARE(bar[0]->menu()->objectName(), QStringLiteral("menustart"));
    QCOMPARE(bar[1]->menu()->objectName(), QStringLiteral("menuhell"));

    // Flattens a menu into strings, with "-" for a separator. An action that has a shortcut adds
    // an extra "shortcut!" entry, so the list comparisons below also prove that no item carries
    // one.
    auto items = [](QMenu* menu) {
        QStringList out;
        for (QAction* a : menu->actions()) {
            out << (a->isSeparator() ? QStringLiteral("-") : a->text());
            if (!a->shortcut().isEmpty())
                out << QStringLiteral("shortcut!");
        }
        return out;
    };
    // The extra parentheses around the expected list keep its commas from being taken as further
    // macro arguments.
    QCOMPARE(items(bar[0]->menu()), (QStringList{QStringLiteral("神籤ウイザード...(&K)"),
                                                 QStringLiteral("同じ籤でもう一度(&A)"),
                                                 QStringLiteral("答えを除いてもう一度(&R)"),
                                                 QStringLiteral("伺い帳...(&J)"),
                                                 QStringLiteral("-"), QStringLiteral("終了(&E)")}));
    QCOMPARE(items(bar[1]->menu()),
             (QStringList{QStringLiteral("ヘルプの表示(&H)"), QStringLiteral("-"),
                          QStringLiteral("ソラリムについて")}));
    // Separators have names as well ("line", "line2"). Passing the name as the failure message
    // tells which lookup failed.
    for (const char* name : {"menukamikuzi", "menuonaji", "menunozoite", "menujournal", "line",
                             "menuend", "menuhelp", "line2", "menuversion"})
        QVERIFY2(rig.action(name), name);
}

// Choosing the wizard command during automatic rocking stops the timer and clears the lottery, yet
// leaves the tray usable beside the wizard.
void TstMenu::wizardCommandWhileAutoRocking()
{
    Rig rig;
    PlayAtCentre(rig.tray, {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}, 3);
    // A non-zero count is planted so that the zero expected after the command proves a reset and
    // not just an untouched field.
    EditLottery(rig.tray, [](Module1& m) { m.FallCounts[1] = 2; });
    rig.button("Command2")->click();
    const QTimer* timer = &TrayTimerProbe::Timer(rig.tray);
    QVERIFY(timer->isActive());

    rig.trigger("menukamikuzi");
    QVERIFY(!timer->isActive());
    // The caption stays as it was while rocking ran, although the timer has stopped. The click
    // further down therefore has to start the timer, not merely switch the caption back.
    QCOMPARE(rig.button("Command2")->text(), QStringLiteral("手動"));
    QCOMPARE(rig.tray.State().LastLot, 0);
    QCOMPARE(rig.tray.State().DecideCount, 0);
    QCOMPARE(rig.tray.State().FallCounts[1], 0);
    QVERIFY(rig.tray.State().LotNames[0].isEmpty());
    Form2* wizard = rig.form.Wizard();
    QVERIFY(wizard);
    QVERIFY(wizard->isVisible());
    QCOMPARE(wizard->windowModality(), Qt::NonModal);
    QCOMPARE(wizard->Page(), 1);
    // Rocking stays possible meanwhile; the next click starts the timer again.
    QVERIFY(rig.button("Command1_0")->isEnabled());
    rig.button("Command2")->click();
    QVERIFY(timer->isActive());
    QCOMPARE(rig.button("Command2")->text(), QStringLiteral("手動"));
}

// The command given while a wizard is open brings back that same wizard with its progress kept.
void TstMenu::wizardCommandRaisesOpenWizard()
{
    Rig rig;
    rig.trigger("menukamikuzi");
    QPointer<Form2> first = rig.form.Wizard();
    // The wizard is moved off its first page on purpose: a newly made one starts on page 1, so
    // page 2 after the second command shows that nothing was restarted.
    first->findChild<QPushButton*>(QStringLiteral("Command3"))->click();
    QCOMPARE(first->Page(), 2);
    rig.trigger("menukamikuzi");
    QCOMPARE(rig.form.Wizard(), first.data());
    QCOMPARE(first->Page(), 2);
    QVERIFY(rig.random.seeds.isEmpty());  // no lottery has started
}

// A decided lottery leaves the automatic button disabled. A new run of the wizard must enable the
// buttons again and replace the old names and counts.
void TstMenu::newLotteryAfterDecision()
{
    Rig rig;
    // Sets up a two-lot game in which one fall is enough to decide, so a single click on the right
    // button ends it with B.
    EditLottery(rig.tray, [](Module1& m) {
        m.LastLot = 1;
        m.DecideCount = 1;
        m.LotNames = {QStringLiteral("A"), QStringLiteral("B")};
        m.Lots[0] = {2000, 2000, true, false};
        m.Lots[1] = {-1000, 2000, true, false};
    });
    rig.random.script = QList<float>(8, 0.0f) + QList<float>(4, 0.5f);
    rig.button("Command1_1")->click();
    QCOMPARE(rig.desktop.boxes.last().prompt, QStringLiteral("神の答えはBに決定しました"));
    QVERIFY(!rig.button("Command2")->isEnabled());

    rig.trigger("menukamikuzi");
    QPointer<Form2> wizard = rig.form.Wizard();
    QCOMPARE(wizard->Page(), 1);
    // Two values for each name: three names need six here, just as two names need four in
    // reopenBeforeDeferredDelete.
    rig.random.script += QList<float>(6, 0.5f);
    FinishWizard(wizard, {QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("Z")});
    rig.settle();
    QVERIFY(!wizard);
    // LastLot is a zero-based index, so X, Y and Z give 2, not 3.
    QCOMPARE(rig.tray.State().LastLot, 2);
    QCOMPARE(rig.tray.State().DecideCount, 2);
    for (int i = 0; i < 10; ++i)
        QCOMPARE(rig.tray.State().FallCounts[i], 0);
    QVERIFY(rig.button("Command1_0")->isEnabled());
    QVERIFY(rig.button("Command1_1")->isEnabled());
    QVERIFY(rig.button("Command2")->isEnabled());
    QCOMPARE(rig.desktop.ends, 0);

    // A second run creates the wizard afresh.
    rig.trigger("menukamikuzi");
    QVERIFY(rig.form.Wizard());
    QCOMPARE(rig.form.Wizard()->Page(), 1);
}

void TstMenu::finishFromMenuFocusesLeftRock()
{
    // Auto started from the keyboard leaves the focus on 自動; after the
    // menu's wizard, play starts on "＜" all the same.
    Rig rig;
    PlayAtCentre(rig.tray, {QStringLiteral("A"), QStringLiteral("B")}, 2);
    // Keyboard focus is only reported for the active window, so the form must be active before
    // focus is set and keys are sent.
    rig.form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&rig.form));
    QPushButton* autoButton = rig.button("Command2");
    autoButton->setFocus();
    QTest::keyClick(autoButton, Qt::Key_Space);
    QVERIFY(TrayTimerProbe::Timer(rig.tray).isActive());

    rig.trigger("menukamikuzi");
    QPointer<Form2> wizard = rig.form.Wizard();
    wizard->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(wizard));
    rig.random.pushScatter(2);
    FinishWizard(wizard, {QStringLiteral("X"), QStringLiteral("Y")});
    rig.settle();
    QVERIFY(!wizard);
    QVERIFY(QTest::qWaitForWindowActive(&rig.form));
    // The focus decides what Space does next: on the automatic button it would start the timer, on
    // this one it rocks the tray a single step.
    QCOMPARE(QApplication::focusWidget(), rig.button("Command1_0"));
    // Space rocks once, as the help says.
    rig.random.pushStill(2);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    // One step to the left is -50. Together with the idle timer this shows that Space reached the
    // left button once.
    QCOMPARE(rig.tray.State().TrayOffset, -50);
    QVERIFY(!TrayTimerProbe::Timer(rig.tray).isActive());
}

void TstMenu::reopenBeforeDeferredDelete()
{
    // A window closed a moment ago is deleted only when the event loop next
    // runs; a command given before that must not bring back the closing one.
    Rig rig;
    rig.random.script = QList<float>(4, 0.5f);
    rig.trigger("menukamikuzi");
    QPointer<Form2> old = rig.form.Wizard();
    FinishWizard(old, {QStringLiteral("A"), QStringLiteral("B")});
    QVERIFY(old);  // not deleted yet
    rig.trigger("menukamikuzi");
    QPointer<Form2> fresh = rig.form.Wizard();
    // The old wizard is still alive here, so its address cannot have been reused and differing
    // pointers really mean two windows.
    QVERIFY(fresh != old);
    // Runs the pending deletion. The old wizard's end must not clear or close the new one that the
    // form now holds.
    rig.settle();
    QVERIFY(!old);
    QVERIFY(fresh);
    QVERIFY(fresh->isVisible());
    QCOMPARE(fresh->Page(), 1);

    // The about window follows the same rule: closed by its button, then asked for again before
    // the event loop has run.
    rig.trigger("menuversion");
    QPointer<version_frm> about = rig.form.About();
    about->Command1->click();
    rig.trigger("menuversion");
    rig.settle();
    QVERIFY(!about);
    QVERIFY(rig.form.About());
    QVERIFY(rig.form.About()->isVisible());
}

// Closing the wizard unfinished, even when it came from the menu, ends the program once and shows
// no message box.
void TstMenu::closingMenuWizardEndsProgram()
{
    Rig rig;
    rig.trigger("menukamikuzi");
    rig.form.Wizard()->close();
    QCOMPARE(rig.desktop.ends, 1);
    QVERIFY(rig.desktop.boxes.isEmpty());
}

void TstMenu::exitEndsAtOnce()
{
    Rig rig;
    rig.trigger("menukamikuzi");  // an open wizard's close rule plays no part
    rig.trigger("menuend");
    QCOMPARE(rig.desktop.ends, 1);
    // The wizard is still showing and the end count is 1, so the exit command did not work by
    // closing the wizard, which would have asked for an end of its own.
    QVERIFY(rig.form.Wizard()->isVisible());
}

// Help opens as a separate modeless window. Closing it deletes it and leaves the main form open.
void TstMenu::helpCommand()
{
    // The program's own window: no file is looked for, nothing is launched,
    // so there is no failure to report.
    Rig rig;
    rig.trigger("menuhelp");
    QPointer<help_frm> help = rig.form.HelpWindow();
    QVERIFY(help);
    QVERIFY(help->isVisible());
    QCOMPARE(help->windowModality(), Qt::NonModal);
    QVERIFY(rig.desktop.boxes.isEmpty());
    QCOMPARE(rig.desktop.ends, 0);
    help->close();
    rig.settle();
    QVERIFY(!help);
    QVERIFY(rig.form.isVisible());
}

// Checks the about window's frame buttons, accessibility texts and exact layout in pixels.
void TstMenu::aboutWindow()
{
    Rig rig;
    rig.trigger("menuversion");
    QPointer<version_frm> about = rig.form.About();
    QVERIFY(about);
    QVERIFY(about->isVisible());
    QCOMPARE(about->windowModality(), Qt::NonModal);
    QCOMPARE(about->windowTitle(), QStringLiteral("ソラリムについて"));
    // At 15 twips to the pixel, 3240 / 15 = 216 and 1860 / 15 = 124.
    QCOMPARE(about->size(), QSize(216, 124));  // 3240 x 1860 twips
    QVERIFY(!about->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!about->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(about->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    // A screen reader announces it as a dialog, not as a pane.
    QAccessibleInterface* access = QAccessible::queryAccessibleInterface(about.data());
    QVERIFY(access);
    QCOMPARE(access->role(), QAccessible::Dialog);
    QCOMPARE(access->text(QAccessible::Name), QStringLiteral("ソラリムについて"));
    // Its description says what its labels say: a screen reader reads that
    // when the window opens.
    QCOMPARE(access->text(QAccessible::Description),
             QStringLiteral("神籤あそび シリーズ、ソラリム、ver " SOLARIM_PROJECT_VERSION
                            "、ソラリム制作室"));
    // Ties the description to the labels themselves, so changing a label's text without the
    // description fails even if the literal above was forgotten.
    for (QLabel* label : {about->Label1, about->Label2, about->Label4, about->Label3})
        QVERIFY(access->text(QAccessible::Description).contains(label->text()));

    QCOMPARE(about->Picture1->geometry(), QRect(8, 8, 33, 33));
    QVERIFY(!about->Picture1->pixmap().isNull());
    QCOMPARE(about->Label1->geometry(), QRect(40, 0, 177, 17));
    QVERIFY(about->Label1->alignment().testFlag(Qt::AlignRight));
    QCOMPARE(about->Label2->text(), QStringLiteral("ソラリム"));
    QCOMPARE(about->Label2->geometry(), QRect(48, 16, 169, 25));
    QCOMPARE(about->Label2->font().pointSizeF(), 18.0);
    QCOMPARE(about->Label2->font().families().first(), QStringLiteral("ＭＳ Ｐ明朝"));
    // The version is the project's, the one --version prints.
    QCOMPARE(about->Label4->text(), QStringLiteral("ver " SOLARIM_PROJECT_VERSION));
    QCOMPARE(about->Label4->geometry(), QRect(128, 40, 81, 17));
    QCOMPARE(about->Label4->font().pointSizeF(), 12.0);
    QCOMPARE(about->Label3->geometry(), QRect(16, 64, 201, 25));
    QCOMPARE(about->Label3->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    for (QLabel* label : {about->Label1, about->Label2, about->Label4, about->Label3})
        QVERIFY(label->font().bold());
    // Both lines start at -72 and are 288 wide, so they end at 216, the window's right edge. Line1
    // covers rows 87 and 88, and Line2 covers row 88 again.
    QCOMPARE(about->Line1->geometry(), QRect(-72, 87, 288, 2));
    QCOMPARE(about->Line2->geometry(), QRect(-72, 88, 288, 1));
    QVERIFY(about->Line2->y() > about->Line1->y());  // drawn over it
    QCOMPARE(about->Command1->text(), QStringLiteral("OK"));
    QCOMPARE(about->Command1->geometry(), QRect(128, 96, 81, 25));

    // A second command brings the same window forward.
    rig.trigger("menuversion");
    QCOMPARE(rig.form.About(), about.data());
}

// The OK button deletes the about window without ending the program, and the command can open it
// again afterwards.
void TstMenu::aboutOkClosesOnlyAbout()
{
    Rig rig;
    rig.trigger("menuversion");
    QPointer<version_frm> about = rig.form.About();
    QTest::mouseClick(about->Command1, Qt::LeftButton);
    rig.settle();
    QVERIFY(!about);
    QVERIFY(rig.form.isVisible());
    QCOMPARE(rig.desktop.ends, 0);
    rig.trigger("menuversion");
    QVERIFY(rig.form.About());
}

// Feeds aboutKeys one row at a time. The four closing keys are fresh presses; the other two rows
// must leave the window open.
void TstMenu::aboutKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("held");  // the key's auto-repeat
    QTest::addColumn<bool>("closes");
    QTest::newRow("Enter") << int(Qt::Key_Return) << false << true;
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << false << true;
    QTest::newRow("Space") << int(Qt::Key_Space) << false << true;
    QTest::newRow("Esc") << int(Qt::Key_Escape) << false << true;
    // The Enter that chose the window from the menu, still held.
    QTest::newRow("held Enter") << int(Qt::Key_Return) << true << false;
    QTest::newRow("a letter") << int(Qt::Key_A) << false << false;
}

void TstMenu::aboutKeys()
{
    QFETCH(int, key);
    QFETCH(bool, held);
    QFETCH(bool, closes);
    Rig rig;
    rig.trigger("menuversion");
    QPointer<version_frm> about = rig.form.About();
    about->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(about));
    // The OK button has the focus from the start, which is what lets Space press it without any
    // tabbing.
    QCOMPARE(QApplication::focusWidget(), about->Command1);
    if (held) {
        // Delivered to the focus as the desktop delivers a repeat.
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(about->Command1, &press);
    } else {
        // Sent to the native window instead of the button, so the key takes Qt's normal route to
        // the focus widget.
        QTest::keyClick(about->windowHandle(), Qt::Key(key));
    }
    rig.settle();
    // After settling, the pointer is null exactly when the window was closed and deleted, so one
    // comparison serves both kinds of row.
    QCOMPARE(!about, closes);
    QVERIFY(rig.form.isVisible());
    QCOMPARE(rig.desktop.ends, 0);
}

// Supplies main with an application object and runs the slots. The moc output is included below
// because the Q_OBJECT class is defined in a source file, not a header.
QTEST_MAIN(TstMenu)
#include "tst_menu.moc"
