// SPDX-FileCopyrightText: 2026 ソラリム制作室
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The journal window (伺い帳) on a real journal in a temporary folder: what
// its table and detail say, its actions and the questions before the ones
// that destroy, the export, 記録する, the keyboard and what a screen reader
// reads; and the boxes that tell what became of a faulty journal.
#include "fakeboxes.h"
#include "fakedesktop.h"
#include "form1.h"
#include "form2.h"
#include "helpbook.h"
#include "journal_frm.h"
#include "journalcsv.h"
#include "journalfixture.h"
#include "journalmodel.h"
#include "journalnotices.h"
#include "journalrecorder.h"
#include "pictures.h"
#include "programrig.h"
#include "startupchecks.h"
#include "wizarddriver.h"

#include <QAccessible>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTableView>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <memory>

namespace {

// The journal opened and checked, and everyone told.
void Settle(Journal& journal)
{
    // The order counts. Flush comes first, so that what the journal has to tell is on its way
    // before processEvents delivers it. Deferred deletes are sent by name because processEvents
    // leaves them waiting, and a closed window would otherwise live on into the next check.
    journal.Flush();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// What the user answered to a question box, and what it asked.
struct Asked {
    QString text;
    QString title;
    QStringList buttons;
    // Starts false and text starts empty, so a case that checks either one also fails when no box
    // came up and the answer never ran.
    bool defaultIsNo = false;
};

// Answers the next modal box or dialog once it is open, with `answer`.
void WhenModalOpens(std::function<void(QWidget*)> answer)
{
    // Call this before the action that opens the box. That action blocks in the box's own event
    // loop, and the zero timer queued here runs inside that loop. A QVERIFY in here leaves just
    // the lambda: the case is marked failed, but the code after the click still runs.
    QTimer::singleShot(0, qApp, [answer = std::move(answer)] {
        QWidget* modal = QApplication::activeModalWidget();
        QVERIFY(modal);
        answer(modal);
    });
}

// `asked` is filled in later, from inside the box's event loop, so it must outlive the box. A
// local of the test does, because the click that opens the box returns after the box has closed.
void AnswerQuestion(QMessageBox::StandardButton button, Asked* asked)
{
    WhenModalOpens([button, asked](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        QVERIFY(box);
        asked->text = box->text();
        asked->title = box->windowTitle();
        for (QAbstractButton* b : box->buttons())
            asked->buttons << b->text();
        // The order of buttons in a box depends on the platform's style, so the captions are
        // sorted and the expected lists are written in sorted order.
        asked->buttons.sort();
        asked->defaultIsNo = box->defaultButton() == box->button(QMessageBox::No);
        // Clicking ends the box, so it comes after the text, title and buttons have been read.
        box->button(button)->click();
    });
}

// Rows chosen in the window's table, as clicks with Ctrl would choose them.
void Choose(journal_frm* window, const QList<int>& rows)
{
    // Works on the selection model, so the current index stays where it was. One index in column 0
    // is enough, as the Rows flag widens it to the whole row. Clearing first makes an empty list
    // mean that nothing is chosen. Rows are counted as the table shows them: row 0 is the newest
    // lottery.
    QItemSelectionModel* selection = window->Table1->selectionModel();
    selection->clearSelection();
    for (int row : rows)
        selection->select(window->Model()->index(row, 0),
                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

// The lots and questions of the journal's lotteries, oldest first.
struct Seeded {
    QStringList lots;
    QString question;
    // False seeds a lottery that was pressed and fell once but got no answer before its window
    // closed.
    bool answered = true;
};

// A window on its own, as the main window opens it.
struct WindowRig {
    // Declared first because path is built from it, and because members go in reverse order: the
    // journal is destroyed, and its file let go, before the folder is removed.
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("journal.sqlite"));
    std::unique_ptr<Journal> journal;
    FakeBoxes boxes;
    // A QPointer because the window deletes itself on close. It turns null then, and the delete in
    // the destructor does nothing.
    QPointer<journal_frm> window;

    explicit WindowRig(const QList<Seeded>& lotteries = {}, const QString& at = QString())
    {
        // Asks isNull and not isEmpty: a default-constructed string keeps the path in the rig's
        // own folder, while a path given on purpose is taken as it is, even when it has no
        // characters.
        if (!at.isNull())
            path = at;
        journal = std::make_unique<Journal>(path);
        // With the wait at its maximum, the cases do not count on time passing to see a lottery.
        // Settle brings what was recorded to the window and the file.
        journal->SetCommitWait(std::chrono::milliseconds::max());
        // Played in list order, so the first gets number 1. The table shows them the other way
        // round: with three lotteries, row 0 is number 3 and row 2 is number 1.
        for (const Seeded& s : lotteries) {
            if (s.answered) {
                PlayAnswered(*journal, MakeStart(s.lots, s.question));
            } else {
                const LotteryId id = journal->LotteryStarted(MakeStart(s.lots, s.question));
                PressAll(*journal, id, QStringLiteral("Lr"));
                journal->Fell(id, 1);
                journal->Ended(id, Ending::WindowClosed);
            }
        }
        Settle(*journal);
    }
    // The window was given references to the journal and the boxes, so it has to go first. The
    // destructor's body runs before the members are destroyed.
    ~WindowRig() { delete window; }

    journal_frm* open()
    {
        // The rig keeps one window. Call this again after the earlier one has been closed and
        // deleted, as recordSetting does; otherwise the first would no longer be held here and the
        // destructor would not delete it.
        window = new journal_frm(*journal, boxes);
        window->show();
        QCoreApplication::processEvents();
        return window;
    }
    void select(const QList<int>& rows) { Choose(window, rows); }
    QStringList lotsColumn() const
    {
        // rowCount gives the rows read so far, not the size of the journal. For the few lotteries
        // of these cases the two are the same; opensInBoundedTime shows where they differ.
        QStringList column;
        for (int row = 0; row < window->Model()->rowCount(); ++row)
            column << window->Model()->index(row, JournalModel::Lots).data().toString();
        return column;
    }
};

// Oldest first: 大吉／凶 becomes number 1 on row 2, the awkward lots number 2 on row 1, and 右／左 number
// 3 on row 0. The third has no question and no answer, so one set covers an answered, an awkward
// and an unfinished lottery. Many expected numbers below rest on this order.
const QList<Seeded> Three{{{QStringLiteral("大吉"), QStringLiteral("凶")}, QStringLiteral("明日")},
                          {AwkwardLots(), QStringLiteral("=お昼🍙")},
                          {{QStringLiteral("右"), QStringLiteral("左")}, QString(), false}};

}  // namespace

// QTest runs the slots in the order they are declared here, calling init before and cleanup after
// each row of data. A slot ending in _data feeds the slot of the same name. Each case builds its
// own journal, so they do not depend on one another.
class TstJournalWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void window();
    void readByScreenReader();
    void opensInBoundedTime();
    void detail_data();
    void detail();
    void detailFollowsPlay();
    void actionsFollowChoice();
    void actionsFollowJournalState_data();
    void actionsFollowJournalState();
    void askAndPlayBackTell();
    void deleteAsksFirst_data();
    void deleteAsksFirst();
    void deleteKey();
    void clearAsksFirst_data();
    void clearAsksFirst();
    void exportWrites_data();
    void exportWrites();
    void exportCancelledOrFailing();
    void recordSetting();
    void keyboard();
    void notices_data();
    void notices();
    void noticeOncePerRun();
    void noticeWaitsForProgram();
    void menuOpensJournal();
    void wizardOpensJournalOverModal();
    void askAgainEndsStartupWizard();
    void playBackOnMainWindow();
    void helpKnowsJournal_data();
    void helpKnowsJournal();

private:
    // Optional so that init can replace it: emplace removes the folder of the case before and
    // makes a new one.
    std::optional<QTemporaryDir> m_settings;
    // Kept for the whole run, because the environment and the documents path set in initTestCase
    // point into it.
    QTemporaryDir m_home;
};

void TstJournalWindow::initTestCase()
{
    // Both names go into the path of the settings file, so they are set before the first
    // default-constructed QSettings, which is the one in init.
    QCoreApplication::setOrganizationName(QStringLiteral("solarim-test"));
    QCoreApplication::setApplicationName(QStringLiteral("tst_journalwindow"));
    // A documents folder of the test's own, as the desktop names it.
    QVERIFY(QDir(m_home.path()).mkpath(QStringLiteral("config")));
    QVERIFY(QDir(m_home.path()).mkpath(QStringLiteral("書類")));
    QFile dirs(m_home.filePath(QStringLiteral("config/user-dirs.dirs")));
    QVERIFY(dirs.open(QIODevice::WriteOnly));
    dirs.write("XDG_DOCUMENTS_DIR=\"" + m_home.filePath(QStringLiteral("書類")).toUtf8() + "\"\n");
    dirs.close();
    // On Linux QStandardPaths finds user-dirs.dirs through this variable. The check that follows
    // guards the user's own folders: when initTestCase fails, QTest runs none of the cases, so no
    // export can be suggested into the real documents folder.
    qputenv("XDG_CONFIG_HOME", m_home.filePath(QStringLiteral("config")).toUtf8());
    QCOMPARE(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation),
             m_home.filePath(QStringLiteral("書類")));
    // Qt's buttons in Japanese, as the program has them.
    StartupChecks::LoadQtTranslations(*qApp);
}

void TstJournalWindow::init()
{
    // Settings of the test's own, fresh for each case.
    m_settings.emplace();
    // setPath has no effect on QSettings objects that exist already, so it is called before a case
    // opens its window. Fresh settings also mean that a case starts with the defaults, which
    // window and recordSetting check.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settings->path());
    QSettings().clear();
}

void TstJournalWindow::cleanup()
{
    // Runs after a failed case too. Windows that were closed but still wait for deletion go now,
    // before init replaces the settings folder for the next case.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TstJournalWindow::window()
{
    WindowRig rig(Three);
    journal_frm* w = rig.open();
    QCOMPARE(w->windowTitle(), QStringLiteral("伺い帳"));
    // Two icons have the same cacheKey when they share their contents. One drawn anew would look
    // alike and still fail, so the window has to use a copy of the icon that AppIcon hands out.
    QCOMPARE(w->windowIcon().cacheKey(), Art::AppIcon().cacheKey());
    QCOMPARE(w->windowModality(), Qt::NonModal);
    QVERIFY(w->testAttribute(Qt::WA_DeleteOnClose));

    // Newest first, each row numbered by the journal.
    QCOMPARE(rig.lotsColumn(),
             (QStringList{QStringLiteral("右、左"), AwkwardLots().join(QStringLiteral("、")),
                          QStringLiteral("大吉、凶")}));
    QHeaderView* rows = w->Table1->verticalHeader();
    // The header shows the lottery's number in the journal and not its place in the table: row 0
    // reads 3 and row 2 reads 1.
    QCOMPARE(w->Model()->headerData(0, Qt::Vertical).toString(), QStringLiteral("3"));
    QCOMPARE(w->Model()->headerData(2, Qt::Vertical).toString(), QStringLiteral("1"));
    QCOMPARE(rows->sectionResizeMode(0), QHeaderView::Fixed);
    QCOMPARE(w->Model()->index(0, JournalModel::Answer).data().toString(), QStringLiteral("未決"));
    QCOMPARE(w->Model()->index(1, JournalModel::Question).data().toString(),
             QStringLiteral("=お昼🍙"));

    const QList<std::pair<QAbstractButton*, QString>> captions{
        {w->Command1, QStringLiteral("この籤でもう一度(&A)")},
        {w->Command2, QStringLiteral("再現(&P)")},
        {w->Command3, QStringLiteral("書き出し...(&E)")},
        {w->Command4, QStringLiteral("削除(&D)")},
        {w->Command5, QStringLiteral("すべて消去(&C)")},
        {w->Check1, QStringLiteral("記録する(&K)")}};
    for (const auto& [button, caption] : captions)
        QCOMPARE(button->text(), caption);
    // The settings are empty here, so this checks the default: recording is on until the user
    // turns it off.
    QVERIFY(w->Check1->isChecked());
    // The table has the focus, on the newest lottery, shown whole.
    QCOMPARE(w->focusWidget(), w->Table1);
    // Nothing called Choose before this; the window makes its first choice by itself.
    QCOMPARE(w->SelectedRows(), QList<int>{0});
    QCOMPARE(w->Chosen()->id, qint64(3));
    QVERIFY(w->Label1->isHidden());

    // Esc closes it.
    QTest::keyClick(w->Table1, Qt::Key_Escape);
    // Closing hides the window at once, but WA_DeleteOnClose deletes it through a deferred event.
    // That event has to be sent before the QPointer can be seen to be null, and `w` must not be
    // used after it.
    QVERIFY(!w->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!rig.window);
}

void TstJournalWindow::readByScreenReader()
{
    WindowRig rig(Three);
    journal_frm* w = rig.open();
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(w);
    QCOMPARE(window->role(), QAccessible::Window);
    QCOMPARE(window->text(QAccessible::Name), QStringLiteral("伺い帳"));

    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(w->Table1);
    QCOMPARE(table->role(), QAccessible::Table);
    QCOMPARE(table->text(QAccessible::Name), QStringLiteral("伺い帳の籤"));
    QAccessibleTableInterface* cells = table->tableInterface();
    QVERIFY(cells);
    QCOMPARE(cells->columnCount(), int(JournalModel::ColumnCount));
    QCOMPARE(cells->rowCount(), 3);
    QStringList headers;
    // The headers are read through the accessible table and not from the model, so a column the
    // view does not expose would be missed here.
    for (int c = 0; c < cells->columnCount(); ++c)
        headers << cells->columnDescription(c);
    QCOMPARE(headers, (QStringList{"日時", "お伺い", "籤", "答え", "落ちた回数", "備考"}));
    // Each row is named by its number in the journal; each cell by what it shows.
    QCOMPARE(cells->rowDescription(0), QStringLiteral("3"));
    QCOMPARE(cells->rowDescription(2), QStringLiteral("1"));
    // Row 2 is the oldest lottery, 大吉／凶, which was answered; row 0 further down is the unfinished
    // one, whose answer cell must say so in words and not be blank.
    QCOMPARE(cells->cellAt(2, JournalModel::Lots)->text(QAccessible::Name),
             QStringLiteral("大吉、凶"));
    QCOMPARE(cells->cellAt(2, JournalModel::Answer)->text(QAccessible::Name),
             QStringLiteral("大吉"));
    QCOMPARE(cells->cellAt(0, JournalModel::Answer)->text(QAccessible::Name),
             QStringLiteral("未決"));

    // Every control is named; the detail is named for what it holds.
    QCOMPARE(QAccessible::queryAccessibleInterface(w->Text1)->text(QAccessible::Name),
             QStringLiteral("選んだ籤の詳細"));
    for (QWidget* control : std::initializer_list<QWidget*>{w->Command1, w->Command2, w->Command3,
                                                            w->Command4, w->Command5, w->Check1}) {
        QAccessibleInterface* access = QAccessible::queryAccessibleInterface(control);
        QVERIFY(!access->text(QAccessible::Name).isEmpty());
        // A description is asked for as well as a name, so a button added to this list needs both.
        QVERIFY(!access->text(QAccessible::Description).isEmpty());
    }
}

void TstJournalWindow::opensInBoundedTime()
{
    // Many more lotteries than a page: the window reads what it shows and no
    // more, and the rest as the table scrolls to them.
    const int lotteries = 5 * JournalModel::PageSize + 7;
    // Five whole pages and 7 more, so the last read brings a page that is only partly full.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("journal.sqlite"));
    {
        // The block closes this journal before the rig opens the same path. The window then starts
        // from a stored file and not from lotteries told to it one at a time.
        Journal journal(path);
        for (int i = 0; i < lotteries; ++i)
            journal.Ended(journal.LotteryStarted(MakeStart({QString::number(i)})),
                          Ending::NewLottery);
    }
    WindowRig rig({}, path);
    journal_frm* w = rig.open();
    // The count is taken once the window is on the screen, since a table may ask its model for
    // more rows while it fills its view.
    QVERIFY(QTest::qWaitForWindowExposed(w));
    const int read = w->Model()->rowCount();
    // Two pages are allowed, not one, to leave room for such a further read. The lower bound
    // catches a window that shows nothing at all.
    QVERIFY2(read > 0 && read <= 2 * JournalModel::PageSize, qPrintable(QString::number(read)));
    QVERIFY(w->Model()->canFetchMore(QModelIndex()));

    // Down to the end by the keyboard: every lottery, newest first.
    w->Table1->setFocus();
    w->Table1->setCurrentIndex(w->Model()->index(0, 0));
    // Ctrl+End goes to the last row read so far, and reaching the bottom makes the view ask the
    // model for more. If one page is there and each round brings another, five rounds are enough.
    // The limit of 10 turns a read that has stuck into a failed count instead of an endless loop.
    for (int i = 0; i < 10 && w->Model()->rowCount() < lotteries; ++i) {
        QTest::keyClick(w->Table1, Qt::Key_End, Qt::ControlModifier);
        QCoreApplication::processEvents();
    }
    QCOMPARE(w->Model()->rowCount(), lotteries);
    // Lottery i has the text of i as its lot and stands on row lotteries - 1 - i. The last row
    // must therefore read 0, which shows that no page was skipped or read twice.
    QCOMPARE(w->Model()->index(lotteries - 1, JournalModel::Lots).data().toString(),
             QStringLiteral("0"));
    QCOMPARE(w->Model()->index(0, JournalModel::Lots).data().toString(),
             QString::number(lotteries - 1));
}

void TstJournalWindow::detail_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("lines");  // lines the detail holds, in this order

    // Row 2 is number 1. The figures hang together: two falls of 大吉 and one of 凶 make 3, and two
    // presses by hand and three automatic ones make 5.
    QTest::newRow("answered")
        << 2
        << QStringList{"番号 1　",
                       "お伺い：明日",
                       "結末：神の答えは「大吉」（",
                       "籤と落ちた回数：",
                       "2回　大吉　← 神の答え",
                       "1回　凶",
                       "由来：神籤ウイザードで用意した籤",
                       "決定までの回数：2　落ちた回数：3　押した回数：5（手で2、自動で3）",
                       "種：0xfedcba9876543210　盆のずれ：-50"};
    // Each lot is looked for with the end of its count in front, 回 and a wide space, so it has to
    // be found in the list of falls; the count itself is left open.
    QStringList awkward{"お伺い：=お昼🍙", "籤と落ちた回数："};
    for (const QString& lot : AwkwardLots())
        awkward << QStringLiteral("回　") + lot;
    QTest::newRow("awkward texts") << 1 << awkward;
    QTest::newRow("unfinished") << 0
                                << QStringList{
                                       "お伺い：（書かれていません）",
                                       "結末：未決（答えの前にメインウインドウを閉じました）",
                                       "0回　右", "1回　左", "押した回数：2（手で1、自動で1）"};
}

void TstJournalWindow::detail()
{
    QFETCH(int, row);
    QFETCH(QStringList, lines);
    // The lots are stored as typed; the pane shows each one whole, markup
    // and blanks as they are.
    QList<Seeded> lotteries = Three;
    // Works on a copy, so Three stays as it is for the other cases. A line break inside a lot
    // becomes one space here, and the same replacement is made on the expected lines below,
    // because detail_data builds those from the untouched AwkwardLots.
    for (QString& lot : lotteries[1].lots)
        lot.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    WindowRig rig(lotteries);
    journal_frm* w = rig.open();
    rig.select({row});
    QVERIFY(w->Chosen());
    QCOMPARE(w->Chosen()->id, qint64(3 - row));
    const QString shown = w->Text1->toPlainText();
    // Each search starts where the last match ended, so the lines must come in the order given,
    // and a text listed twice must be there twice. Other text may stand between them.
    qsizetype at = 0;
    for (QString line : lines) {
        line.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        const qsizetype found = shown.indexOf(line, at);
        QVERIFY2(found >= 0, qPrintable(line + QStringLiteral("\n in \n") + shown));
        at = found + line.size();
    }
}

void TstJournalWindow::detailFollowsPlay()
{
    // A lottery being played shows its falls as they come, and new ones
    // come in at the top without losing what is chosen.
    WindowRig rig(Three);
    journal_frm* w = rig.open();
    Journal& journal = *rig.journal;
    // This gets number 4 and row 0. It is neither pressed nor ended yet, so the detail has to show
    // a lottery with no end and no falls.
    const LotteryId id =
        journal.LotteryStarted(MakeStart({QStringLiteral("甲"), QStringLiteral("乙")}));
    Settle(journal);
    QCOMPARE(w->Model()->rowCount(), 4);
    rig.select({0});
    QVERIFY(w->Text1->toPlainText().contains(QStringLiteral("結末：未決（記録はここまでです）")));
    QVERIFY(w->Text1->toPlainText().contains(QStringLiteral("0回　乙")));
    PressAll(journal, id, QStringLiteral("R"));
    // Lot 1 is 乙, counted from 0, so its line goes from 0回 to 1回. Nothing is chosen again in
    // between: the detail must renew itself for the lottery already chosen.
    journal.Fell(id, 1);
    Settle(journal);
    QVERIFY(w->Text1->toPlainText().contains(QStringLiteral("1回　乙")));
    QCOMPARE(w->Chosen()->id, qint64(4));

    journal.Ended(id, Ending::NewLottery);
    // A fifth lottery, started and ended in one go. It takes row 0 and pushes number 4 down to row
    // 1, so the choice has to follow the lottery and not the row.
    journal.Ended(journal.LotteryStarted(MakeStart({QStringLiteral("丙")})), Ending::NewLottery);
    Settle(journal);
    QCOMPARE(w->Model()->rowCount(), 5);
    QCOMPARE(w->SelectedRows(), QList<int>{1});
    QCOMPARE(w->Chosen()->id, qint64(4));
    QVERIFY(w->Text1->toPlainText().contains(QStringLiteral("答えの前に新しい籤を始めました")));
}

void TstJournalWindow::actionsFollowChoice()
{
    WindowRig rig(Three);
    journal_frm* w = rig.open();
    // Reads the buttons anew at each call, in the order Command1 to Command5, so one line compares
    // the whole row of states after each change of choice.
    const auto enabled = [w] {
        QList<bool> states;
        for (QWidget* b : std::initializer_list<QWidget*>{w->Command1, w->Command2, w->Command3,
                                                          w->Command4, w->Command5})
            states << b->isEnabled();
        return states;
    };
    // Ask again, play back, export, delete, clear; the newest is chosen at first.
    QCOMPARE(enabled(), (QList<bool>{true, true, true, true, true}));
    rig.select({1});
    QCOMPARE(enabled(), (QList<bool>{true, true, true, true, true}));
    // Asking again and playing back need exactly one lottery, so two chosen turn them off. Export
    // and delete take several. Export and clear also work with nothing chosen, as the next step
    // shows.
    rig.select({0, 2});
    QCOMPARE(enabled(), (QList<bool>{false, false, true, true, true}));
    QVERIFY(w->Text1->toPlainText().contains(QStringLiteral("2件の籤を選んでいます")));
    rig.select({});
    QCOMPARE(enabled(), (QList<bool>{false, false, true, false, true}));

    // An empty journal: nothing to do but record.
    WindowRig empty;
    QCOMPARE(empty.open()->Model()->rowCount(), 0);
    QVERIFY(!empty.window->Command3->isEnabled());
    QVERIFY(!empty.window->Command5->isEnabled());
    QVERIFY(empty.window->Check1->isEnabled());
}

void TstJournalWindow::actionsFollowJournalState_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("line");  // what the window says of it
    QTest::newRow("newer version") << "newer"
                                   << "新しい版のソラリムで書かれた伺い帳なので、読むだけです。";
    QTest::newRow("no place for it") << "nowhere"
                                     << "伺い帳に記録していません。理由：";
}

void TstJournalWindow::actionsFollowJournalState()
{
    QFETCH(QString, fault);
    QFETCH(QString, line);
    QTemporaryDir dir;
    QString path;
    if (fault == QLatin1String("newer")) {
        path = dir.filePath(QStringLiteral("journal.sqlite"));
        {
            // The journal has to be closed before the raw connection changes the file behind its
            // back, hence the block.
            Journal journal(path);
            PlayAnswered(journal, MakeStart({QStringLiteral("甲"), QStringLiteral("乙")}));
        }
        RawConnection raw(path);
        // user_version is a number SQLite keeps in the file for the program's own use. The high
        // value makes the journal take the file as written by a newer version, which it reads but
        // does not change.
        QVERIFY(raw.Exec(QStringLiteral("PRAGMA user_version = 99")));
    }
    WindowRig rig({}, fault == QLatin1String("nowhere") ? QStringLiteral("") : path);
    journal_frm* w = rig.open();
    QVERIFY2(w->Label1->isVisible() && w->Label1->text().startsWith(line),
             qPrintable(w->Label1->text()));
    // The same words have to reach a screen reader: a user whose focus is in the table would not
    // come upon the label.
    QCOMPARE(w->Table1->accessibleDescription(), w->Label1->text());
    if (fault == QLatin1String("newer")) {
        // Read, never changed: the lottery is there, to be asked again or
        // played back, but not to be deleted.
        QCOMPARE(w->Model()->rowCount(), 1);
        rig.select({0});
        QVERIFY(w->Command1->isEnabled());
        QVERIFY(w->Command2->isEnabled());
        QVERIFY(w->Command3->isEnabled());
    }
    // Neither fault leaves a journal that can be changed, so delete and clear are off in both
    // cases, even with a lottery chosen.
    QVERIFY(!w->Command4->isEnabled());
    QVERIFY(!w->Command5->isEnabled());
}

void TstJournalWindow::askAndPlayBackTell()
{
    WindowRig rig(Three);
    journal_frm* w = rig.open();
    // The spies are made before the clicks, as a spy records just the signals sent after it was
    // made. No main window is connected in this rig, so the requests are seen but not acted on.
    QSignalSpy ask(w, &journal_frm::AskAgainRequested);
    QSignalSpy play(w, &journal_frm::PlaybackRequested);
    rig.select({1});
    w->Command1->click();
    w->Command2->click();
    QCOMPARE(ask.size(), 1);
    QCOMPARE(play.size(), 1);
    for (const QSignalSpy* spy : {&ask, &play}) {
        // The signal carries the whole lottery as a LotteryRecord. Its seed is the one the detail
        // pane prints, and its 5 presses are the 2 by hand and 3 automatic ones counted there.
        const auto lottery = spy->first().first().value<LotteryRecord>();
        QCOMPARE(lottery.id, qint64(2));
        QCOMPARE(lottery.lots, AwkwardLots());
        QCOMPARE(lottery.question, QStringLiteral("=お昼🍙"));
        QCOMPARE(lottery.seed, 0xFEDCBA9876543210ULL);
        QCOMPARE(lottery.presses.size(), 5);
    }
    // Nothing was changed by either.
    QCOMPARE(w->Model()->rowCount(), 3);
}

void TstJournalWindow::deleteAsksFirst_data()
{
    QTest::addColumn<QList<int>>("rows");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QStringList>("left");
    // In the order of the table's rows, so all[1] is number 2. The rows below name what is left by
    // these places.
    const QStringList all{"右、左", AwkwardLots().join(QStringLiteral("、")), "大吉、凶"};
    QTest::newRow("one, no") << QList<int>{1} << false << "番号 2 の籤を伺い帳から削除しますか？"
                             << all;
    QTest::newRow("one, yes") << QList<int>{1} << true << "番号 2 の籤を伺い帳から削除しますか？"
                              << QStringList{all[0], all[2]};
    // With more than one lottery the question gives how many and not their numbers. Rows 0 and 2
    // are not neighbours, so deleting the one must not shift the other to a wrong lottery.
    QTest::newRow("two, yes") << QList<int>{0, 2} << true
                              << "選んだ2件の籤を伺い帳から削除しますか？" << QStringList{all[1]};
}

void TstJournalWindow::deleteAsksFirst()
{
    QFETCH(QList<int>, rows);
    QFETCH(bool, yes);
    QFETCH(QString, question);
    QFETCH(QStringList, left);
    WindowRig rig(Three);
    journal_frm* w = rig.open();
    rig.select(rows);
    Asked asked;
    AnswerQuestion(yes ? QMessageBox::Yes : QMessageBox::No, &asked);
    // Returns once the box has been answered and the deletion carried out or given up, so `asked`
    // and the table can be checked directly after it.
    w->Command4->click();
    QVERIFY2(asked.text.startsWith(question), qPrintable(asked.text));
    QCOMPARE(asked.title, QStringLiteral("伺い帳"));
    // Qt's own buttons, in the program's language; No unless chosen.
    QCOMPARE(asked.buttons, (QStringList{"いいえ(&N)", "はい(&Y)"}));
    QVERIFY(asked.defaultIsNo);
    QCOMPARE(rig.lotsColumn(), left);
    // The file says the same.
    QCOMPARE(ReadAll(rig.path).size(), left.size());
    // Questions come as real message boxes, answered above, while messages from the window go to
    // FakeBoxes. An empty list means that no trouble was reported.
    QVERIFY(rig.boxes.boxes.isEmpty());
}

void TstJournalWindow::deleteKey()
{
    WindowRig rig(Three);
    journal_frm* w = rig.open();
    w->Table1->setFocus();
    // Nothing chosen: Delete asks nothing.
    rig.select({});
    // No answer is waiting here. Should a box open all the same, the key click would not return,
    // and the case would hang instead of passing by mistake.
    QTest::keyClick(w->Table1, Qt::Key_Delete);
    QCOMPARE(w->Model()->rowCount(), 3);
    rig.select({2});
    Asked asked;
    AnswerQuestion(QMessageBox::Yes, &asked);
    QTest::keyClick(w->Table1, Qt::Key_Delete);
    QVERIFY(asked.text.startsWith(QStringLiteral("番号 1 の籤")));
    QCOMPARE(ReadAll(rig.path).size(), 2);
}

void TstJournalWindow::clearAsksFirst_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("no") << false;
    QTest::newRow("yes") << true;
}

void TstJournalWindow::clearAsksFirst()
{
    QFETCH(bool, yes);
    WindowRig rig(Three);
    journal_frm* w = rig.open();
    // One lottery is chosen on purpose: clearing must take the three of them and not just the
    // choice.
    rig.select({0});
    Asked asked;
    AnswerQuestion(yes ? QMessageBox::Yes : QMessageBox::No, &asked);
    w->Command5->click();
    QVERIFY(asked.text.startsWith(QStringLiteral("伺い帳に記録したすべての籤を消去しますか？")));
    QVERIFY(asked.defaultIsNo);
    QCOMPARE(w->Model()->rowCount(), yes ? 0 : 3);
    QCOMPARE(ReadAll(rig.path).size(), yes ? 0 : 3);
    QCOMPARE(w->Command5->isEnabled(), !yes);
    // What comes after is recorded as before.
    PlayAnswered(*rig.journal, MakeStart({QStringLiteral("後")}));
    // Clearing must leave a journal that still takes lotteries. After Yes the new one stands
    // alone, 1 row; after No it joins the three, 4 rows.
    Settle(*rig.journal);
    QCOMPARE(w->Model()->rowCount(), yes ? 1 : 4);
}

void TstJournalWindow::exportWrites_data()
{
    QTest::addColumn<QList<int>>("rows");
    QTest::addColumn<QString>("which");      // the answer to which to write, when asked
    QTest::addColumn<QList<qint64>>("ids");  // what the file holds; none: all
    QTest::addColumn<QString>("title");
    QTest::newRow("nothing chosen: all, unasked")
        << QList<int>{} << QString() << QList<qint64>{} << "伺い帳をすべて書き出す";
    // Rows 0 and 1 are numbers 3 and 2. With a choice made, the window first asks which to write,
    // and the title of the file dialog tells what was settled.
    QTest::newRow("two chosen, those") << QList<int>{0, 1} << "選んだ籤だけ(&S)"
                                       << QList<qint64>{2, 3} << "選んだ2件の籤を書き出す";
    QTest::newRow("two chosen, all")
        << QList<int>{0, 1} << "すべて(&L)" << QList<qint64>{} << "伺い帳をすべて書き出す";
}

void TstJournalWindow::exportWrites()
{
    QFETCH(QList<int>, rows);
    QFETCH(QString, which);
    QFETCH(QList<qint64>, ids);
    QFETCH(QString, title);
    WindowRig rig(Three);
    journal_frm* w = rig.open();
    rig.select(rows);
    const QString target = rig.dir.filePath(QStringLiteral("出力.csv"));
    QString suggested;
    QString shownTitle;
    QString asked;
    // Captures the locals by reference, which holds because the click on Command3 returns after
    // the dialog has closed.
    const auto save = [&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        QVERIFY(dialog);
        QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptSave);
        // The suggested name and the title are read first, since selectFile then puts the target
        // in place of the suggestion.
        suggested = dialog->selectedFiles().value(0);
        shownTitle = dialog->windowTitle();
        dialog->selectFile(target);
        // As its save button does: the dialog's own checks first.
        static_cast<QDialog*>(dialog)->accept();
    };
    if (which.isEmpty()) {
        WhenModalOpens(save);
    } else {
        WhenModalOpens([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            QVERIFY(box);
            asked = box->text();
            QStringList buttons;
            for (QAbstractButton* b : box->buttons())
                buttons << b->text();
            buttons.sort();
            QCOMPARE(buttons, (QStringList{"すべて(&L)", "キャンセル", "選んだ籤だけ(&S)"}));
            QCOMPARE(box->defaultButton()->text(), QStringLiteral("選んだ籤だけ(&S)"));
            // The answer to the file dialog is queued before the button is clicked, so it is
            // already waiting when the question closes and the dialog opens in turn.
            WhenModalOpens(save);
            for (QAbstractButton* b : box->buttons())
                if (b->text() == which)
                    b->click();
        });
    }
    w->Command3->click();
    // The question must come exactly when the row of data expects one: with nothing chosen there
    // is nothing to ask about.
    QCOMPARE(asked.isEmpty(), which.isEmpty());
    if (!which.isEmpty())
        QVERIFY2(asked.startsWith(QStringLiteral("選んだ2件の籤だけを書き出しますか？")),
                 qPrintable(asked));
    // The name ends in the day as eight digits: on 3 May 2030 it would be 伺い帳-20300503.csv.
    const QString day = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
    QCOMPARE(suggested, QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                            + QStringLiteral("/伺い帳-%1.csv").arg(day));
    QCOMPARE(suggested, journal_frm::SuggestedExportPath(QDate::currentDate()));
    QCOMPARE(shownTitle, title);

    // Byte for byte what the journal's own export writes.
    QBuffer expected;
    expected.open(QIODevice::WriteOnly);
    // Reads the stored file through a reader of its own while the window's journal is still open,
    // so the comparison does not rest on anything the window holds in memory.
    JournalReader reader;
    QVERIFY(reader.Open(rig.path));
    // An empty list of ids means the whole journal, the same meaning as in the data above.
    QVERIFY(ExportJournalCsv(reader, expected, ids));
    QFile written(target);
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    QCOMPARE(bytes, expected.data());
    // The UTF-8 byte order mark, by which spreadsheet programs tell that the Japanese text is
    // UTF-8. The comparison above would not notice its loss, since both sides come from the same
    // export.
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    QCOMPARE(ReadAll(rig.path).size(), 3);
    QVERIFY(rig.boxes.boxes.isEmpty());
}

void TstJournalWindow::exportCancelledOrFailing()
{
    WindowRig rig(Three);
    journal_frm* w = rig.open();
    // Cancelled when asked which, and in the file dialog.
    WhenModalOpens([](QWidget* modal) { static_cast<QDialog*>(modal)->reject(); });
    // The newest lottery is chosen when the window opens, so this click brings the question of
    // which to write.
    w->Command3->click();
    // With nothing chosen the question is passed over, and the next modal window is the file
    // dialog itself. The last export below relies on this too.
    rig.select({});
    WhenModalOpens([](QWidget* modal) { static_cast<QDialog*>(modal)->reject(); });
    w->Command3->click();
    // Giving up is the user's wish and not a fault, so no box may follow it.
    QVERIFY(rig.boxes.boxes.isEmpty());

    // A folder gone meanwhile: the box says where it could not write.
    const QString target = rig.dir.filePath(QStringLiteral("無い/伺い帳.csv"));
    WhenModalOpens([&](QWidget* modal) {
        auto* dialog = static_cast<QFileDialog*>(modal);
        dialog->selectFile(target);
        // As its save button does: the dialog's own checks first.
        static_cast<QDialog*>(dialog)->accept();
    });
    w->Command3->click();
    // Exactly one box, and it names the full path, so the user can see which folder is missing.
    // The failed export must leave no file behind.
    QCOMPARE(rig.boxes.boxes.size(), 1);
    QCOMPARE(rig.boxes.boxes[0].icon, MsgIcon::Exclamation);
    QCOMPARE(rig.boxes.boxes[0].title, QStringLiteral("伺い帳"));
    QVERIFY2(rig.boxes.boxes[0].prompt.contains(target), qPrintable(rig.boxes.boxes[0].prompt));
    QVERIFY(!QFile::exists(target));
}

void TstJournalWindow::recordSetting()
{
    WindowRig rig(Three);
    journal_frm* w = rig.open();
    QVERIFY(journal_frm::RecordingWanted());
    QVERIFY(w->Check1->isChecked());
    QSignalSpy told(w, &journal_frm::RecordingChanged);

    // A button's access key presses it with a short animation, so the change comes a moment later
    // and has to be waited for. The plain click() further down takes effect at once.
    QTest::keyClick(w, Qt::Key_K, Qt::AltModifier);
    QTRY_VERIFY(!w->Check1->isChecked());
    QCOMPARE(told.size(), 1);
    QCOMPARE(told[0][0].toBool(), false);
    // Read by its key and not through the window, which pins the name under which the choice is
    // stored. Under another name the user's earlier choice would be lost.
    QCOMPARE(QSettings().value(QStringLiteral("journal/record")).toBool(), false);
    QVERIFY(!journal_frm::RecordingWanted());
    // The window says so; the journal is still there to read.
    QVERIFY(w->Label1->isVisible());
    QVERIFY(w->Label1->text().contains(QStringLiteral("「記録する」を切ってある")));
    QCOMPARE(w->Model()->rowCount(), 3);

    // Remembered by the next window.
    w->close();
    // The first window must really be gone: open() puts the new one into the same pointer.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    journal_frm* again = rig.open();
    QVERIFY(!again->Check1->isChecked());
    QVERIFY(again->Label1->isVisible());
    again->Check1->click();
    QCOMPARE(QSettings().value(QStringLiteral("journal/record")).toBool(), true);
    QVERIFY(again->Label1->isHidden());
}

void TstJournalWindow::keyboard()
{
    WindowRig rig(Three);
    journal_frm* w = rig.open();
    w->activateWindow();
    // Without an active window QApplication has no focus widget, and the checks and Tab steps
    // below would have nothing to go by.
    QVERIFY(QTest::qWaitForWindowActive(w));
    QCOMPARE(QApplication::focusWidget(), w->Table1);

    // Down chooses the newest lottery, and the detail shows it.
    QTest::keyClick(w->Table1, Qt::Key_Down);
    // From row 0, Down goes to row 1 and Up comes back, so the choice has followed both keys and
    // ends where it began.
    QTest::keyClick(w->Table1, Qt::Key_Up);
    QCOMPARE(w->SelectedRows(), QList<int>{0});
    QCOMPARE(w->Chosen()->id, qint64(3));

    // Tab goes round every control, the table's cells passed over.
    QStringList order;
    // Notes the control first and then presses Tab, once for each of the eight. After the eighth
    // Tab the focus must be back on the table, which shows that the round is closed.
    for (int i = 0; i < 8; ++i) {
        order << QApplication::focusWidget()->objectName();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QCOMPARE(order, (QStringList{"Table1", "Text1", "Command1", "Command2", "Command3", "Command4",
                                 "Command5", "Check1"}));
    QCOMPARE(QApplication::focusWidget(), w->Table1);

    // The access keys of the labels lead to what they name.
    QTest::keyClick(w, Qt::Key_I, Qt::AltModifier);
    QCOMPARE(QApplication::focusWidget(), w->Text1);
    QTest::keyClick(w, Qt::Key_L, Qt::AltModifier);
    QCOMPARE(QApplication::focusWidget(), w->Table1);
    // And a button's presses it.
    QSignalSpy play(w, &journal_frm::PlaybackRequested);
    QTest::keyClick(w, Qt::Key_P, Qt::AltModifier);
    // Waited for, as the button is pressed with an animation here too.
    QTRY_COMPARE(play.size(), 1);
}

void TstJournalWindow::notices_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QStringList>("said");  // what the one box says, in part
    // An empty list means that no box at all may come; otherwise the parts are looked for in one
    // single box.
    QTest::newRow("all well") << "" << QStringList{};
    QTest::newRow("broken file")
        << "broken"
        << QStringList{"伺い帳のファイルが壊れていたので、新しい伺い帳を始めました。",
                       "journal.sqlite.broken-"};
    QTest::newRow("no place") << "nowhere"
                              << QStringList{"このたびの神籤は記録されません。",
                                             "理由：記録を置く場所が決まりません"};
    QTest::newRow("newer version")
        << "newer"
        << QStringList{"新しい版のソラリムで書かれているので、読むだけにします。", "場所：",
                       "journal.sqlite"};
}

void TstJournalWindow::notices()
{
    QFETCH(QString, fault);
    QFETCH(QStringList, said);
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("journal.sqlite"));
    if (fault == QLatin1String("broken")) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a journal at all, but a line of text\n");
    } else if (fault == QLatin1String("newer")) {
        // The temporary journal makes a proper file and is destroyed at the end of the statement,
        // so the raw connection finds it closed.
        Journal(path).Flush();
        RawConnection raw(path);
        QVERIFY(raw.Exec(QStringLiteral("PRAGMA user_version = 99")));
    } else if (fault == QLatin1String("nowhere")) {
        path.clear();
    }
    Journal journal(path);
    FakeBoxes boxes;
    // Made before Settle, so it is listening when Settle delivers what the journal says of itself.
    // The last argument tells whether the program is ready for a box; here it is from the start.
    JournalNotices notices(journal, boxes, [] { return true; });
    Settle(journal);
    QCOMPARE(boxes.boxes.size(), said.isEmpty() ? 0 : 1);
    if (said.isEmpty())
        return;
    const RecordedBox& box = boxes.boxes.first();
    QCOMPARE(box.icon, MsgIcon::Information);
    QCOMPARE(box.title, QStringLiteral("伺い帳"));
    for (const QString& part : said)
        QVERIFY2(box.prompt.contains(part), qPrintable(box.prompt));
    if (fault == QLatin1String("broken")) {
        // The box names the very file the old journal was kept in.
        const QString copy = journal.Status().brokenCopy;
        QVERIFY(QFile::exists(copy));
        QVERIFY(box.prompt.endsWith(copy));
        // A broken file does not stop recording: the journal goes on with a new file under the old
        // name.
        QCOMPARE(journal.Status().state, JournalStatus::State::Recording);
    }
}

void TstJournalWindow::noticeOncePerRun()
{
    // Whatever the journal says after, each kind of fault is told once.
    Journal journal(QStringLiteral(""));
    FakeBoxes boxes;
    JournalNotices notices(journal, boxes, [] { return true; });
    Settle(journal);
    QCOMPARE(boxes.boxes.size(), 1);
    // The same fault with other words. A check that compared whole statuses would take it for
    // something new and show a second box; the kind of fault is what has to be remembered.
    JournalStatus again = journal.Status();
    again.detail = QStringLiteral("once more");
    emit journal.StatusChanged(again);
    emit journal.StatusChanged(journal.Status());
    QCOMPARE(boxes.boxes.size(), 1);
}

void TstJournalWindow::noticeWaitsForProgram()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("journal.sqlite"));
    QFile garbage(path);
    QVERIFY(garbage.open(QIODevice::WriteOnly));
    garbage.write(QByteArray(4096, '\x5A'));
    // Closed now so that the bytes are in the file before the journal opens it.
    garbage.close();
    Journal journal(path);
    FakeBoxes boxes;
    // Captured by reference and read each time the notices ask, so setting it further down is
    // enough; nothing else tells them of the change.
    bool ready = false;
    JournalNotices notices(journal, boxes, [&ready] { return ready; });
    Settle(journal);
    QVERIFY(boxes.boxes.isEmpty());
    QVERIFY(notices.HasPending());
    // The journal was set aside and begun afresh meanwhile: the lottery waits
    // for nothing.
    QCOMPARE(journal.Status().state, JournalStatus::State::Recording);
    ready = true;
    // The waiting notice tries again at intervals of RetryMs, and ten of them leave room for a
    // slow machine.
    QTRY_COMPARE_WITH_TIMEOUT(boxes.boxes.size(), 1, 10 * JournalNotices::RetryMs);
    QVERIFY(!notices.HasPending());
}

void TstJournalWindow::menuOpensJournal()
{
    ProgramRig rig;
    QAction* item = rig.action("menujournal");
    QVERIFY(item);
    QCOMPARE(item->text(), QStringLiteral("伺い帳...(&J)"));
    QVERIFY(!item->isEnabled());  // no journal yet

    QTemporaryDir dir;
    Journal journal(dir.filePath(QStringLiteral("journal.sqlite")));
    PlayAnswered(journal, MakeStart({QStringLiteral("甲"), QStringLiteral("乙")}));
    rig.form.SetJournal(&journal);
    Settle(journal);
    QVERIFY(item->isEnabled());
    item->trigger();
    // Held in a QPointer because closing deletes the window, which is checked at the end of the
    // case.
    QPointer<journal_frm> window = rig.form.JournalWindow();
    QVERIFY(window);
    QVERIFY(window->isVisible());
    QCOMPARE(window->Model()->rowCount(), 1);
    // Over the main window, and the same window the second time.
    QVERIFY((window->frameGeometry().center() - rig.form.frameGeometry().center()).manhattanLength()
            <= 2);
    item->trigger();
    // A second window on the same journal must not come up; the item brings back the one already
    // open.
    QCOMPARE(rig.form.JournalWindow(), window.data());

    // 記録する is told on by the main window.
    QSignalSpy told(&rig.form, &Form1::RecordingChanged);
    window->Check1->click();
    QCOMPARE(told.size(), 1);
    QCOMPARE(told[0][0].toBool(), false);
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!window);
    // The journal is declared after the rig and so is destroyed before it. The main window has to
    // let go of it first, or it would be left with a pointer to a journal that is gone. The later
    // cases end the same way.
    rig.form.SetJournal(nullptr);
}

// Counts the times a modal window blocked a window.
class BlockWatch final : public QObject {
public:
    int blocked = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Installed on the application, the filter sees events for other objects too, so the cast
        // keeps the count to journal windows.
        if (event->type() == QEvent::WindowBlocked && qobject_cast<journal_frm*>(watched))
            ++blocked;
        // False lets the event go on to its receiver; the filter just counts.
        return false;
    }
};

void TstJournalWindow::wizardOpensJournalOverModal()
{
    // At start-up the wizard is modal: its first page opens the journal,
    // which takes keys beside it.
    ProgramRig rig;
    QTemporaryDir dir;
    Journal journal(dir.filePath(QStringLiteral("journal.sqlite")));
    PlayAnswered(journal, MakeStart({QStringLiteral("甲"), QStringLiteral("乙")}));
    PlayAnswered(journal, MakeStart({QStringLiteral("丙"), QStringLiteral("丁")}));
    rig.form.SetJournal(&journal);
    Settle(journal);
    BlockWatch watch;
    qApp->installEventFilter(&watch);
    QPointer<journal_frm> seen;
    bool pageOneFocus = false;
    bool shownOnLaterPages = true;
    // ShowWizard in modal mode returns when the wizard has ended, so the steps are queued
    // beforehand and run inside its event loop. They may use the locals by reference, as these
    // live until then.
    QTimer::singleShot(0, &rig.form, [&] {
        Form2* wizard = rig.form.Wizard();
        QVERIFY(wizard);
        QCOMPARE(wizard->windowModality(), Qt::ApplicationModal);
        auto* journalButton = wizard->findChild<QPushButton*>(QStringLiteral("Command5"));
        QVERIFY(journalButton);
        QCOMPARE(journalButton->text(), QStringLiteral("伺い帳...(&J)"));
        QVERIFY(journalButton->isVisible());
        // The window still opens with the focus on Next.
        pageOneFocus =
            wizard->focusWidget() == wizard->findChild<QPushButton*>(QStringLiteral("Command3"));
        journalButton->click();
        seen = rig.form.JournalWindow();
        QVERIFY(seen);
        QVERIFY(seen->isVisible());
        // The native window used for the keys below exists and takes input once the window has
        // been shown.
        QVERIFY(QTest::qWaitForWindowExposed(seen));
        // Keys reach it through its native window, as the desktop sends them.
        seen->activateWindow();
        QTest::keyClick(seen->windowHandle(), Qt::Key_Down);
        // Both keys leave a mark that is checked after the wizard: Down moves the choice from row
        // 0 to row 1, and Alt+K takes the tick from Check1.
        QTest::keyClick(seen->windowHandle(), Qt::Key_K, Qt::AltModifier);
        // Page 2 on, the button is gone.
        wizard->findChild<QPushButton*>(QStringLiteral("Command3"))->click();
        shownOnLaterPages = journalButton->isVisible();
        wizard->findChild<QPushButton*>(QStringLiteral("Command2"))->click();
        // The wizard has to be brought to its end, or ShowWizard would not return.
        FinishWizard(wizard, {QStringLiteral("甲"), QStringLiteral("乙")});
    });
    rig.form.ShowWizard(Form1::WizardMode::Modal);
    qApp->removeEventFilter(&watch);
    // Checked out here because a failed QVERIFY inside the lambda would leave the lambda and not
    // the test. `seen` is null if the steps did not get that far.
    QVERIFY(pageOneFocus);
    QVERIFY(!shownOnLaterPages);
    QVERIFY(seen);
    QCOMPARE(watch.blocked, 0);
    QTRY_VERIFY(!seen->Check1->isChecked());
    QCOMPARE(seen->SelectedRows(), QList<int>{1});
    // Once the wizard has gone, the journal stands on its own.
    QCoreApplication::processEvents();
    QVERIFY(seen->isVisible());
    rig.form.SetJournal(nullptr);
}

void TstJournalWindow::askAgainEndsStartupWizard()
{
    // この籤でもう一度 from the journal opened over the modal start-up wizard:
    // the wizard ends as Finish would, without ending the program, and the
    // lottery chosen starts on the tray, recorded as asked again from it.
    ProgramRig rig;
    QTemporaryDir dir;
    Journal journal(dir.filePath(QStringLiteral("journal.sqlite")));
    journal.SetCommitWait(std::chrono::milliseconds::max());
    JournalRecorder recorder(journal);
    rig.tray.SetRecorder(&recorder);
    // The last argument, 3, comes back below as DecideCount: asking again must take over the
    // number of falls needed to decide as well as the lots and the question.
    PlayAnswered(journal,
                 MakeStart({QStringLiteral("晴れ"), QStringLiteral("雨"), QStringLiteral("曇り")},
                           QStringLiteral("遠足は"), 3));
    rig.form.SetJournal(&journal);
    Settle(journal);
    // The number is that of the lots, three here and two in playBackOnMainWindow. It has to be
    // ready before the click that starts the lottery on the tray.
    rig.random.pushScatter(3);
    QPointer<journal_frm> seen;
    bool wizardEnded = false;
    QTimer::singleShot(0, &rig.form, [&] {
        QPointer<Form2> wizard = rig.form.Wizard();
        wizard->findChild<QPushButton*>(QStringLiteral("Command5"))->click();
        seen = rig.form.JournalWindow();
        QVERIFY(seen);
        QCOMPARE(seen->Chosen()->id, qint64(1));
        seen->Command1->click();
        // The click may have deleted the wizard or just hidden it, and either counts as ended. The
        // QPointer is asked first, so a deleted wizard is not touched.
        wizardEnded = !wizard || wizard->isHidden();
        // Left open, it would hold the test in its modal loop.
        if (!wizardEnded)
            FinishWizard(wizard, {QStringLiteral("甲"), QStringLiteral("乙")});
    });
    rig.form.ShowWizard(Form1::WizardMode::Modal);
    ProgramRig::settle();
    QVERIFY(wizardEnded);
    QVERIFY(!rig.form.Wizard());
    // Ending the start-up wizard in another way could end the program; no such call may have
    // reached the desktop.
    QCOMPARE(rig.desktop.ends, 0);
    const Module1& state = rig.tray.State();
    // Lots are counted from 0, so three of them make 2 the last.
    QCOMPARE(state.LastLot, 2);
    QCOMPARE(state.LotNames[0], QStringLiteral("晴れ"));
    QCOMPARE(state.LotNames[2], QStringLiteral("曇り"));
    QCOMPARE(int(state.DecideCount), 3);
    QVERIFY(rig.button("Command1_0")->isEnabled());
    QVERIFY(!rig.random.exhausted);

    // The window lists it at the top: asked again from the first, a second asking.
    Settle(journal);
    QVERIFY(seen);
    // The lottery asked again is a new entry and does not replace the first, which moves down to
    // row 1.
    QCOMPARE(seen->Model()->rowCount(), 2);
    QCOMPARE(seen->Model()->index(0, JournalModel::Note).data().toString(),
             QStringLiteral("2度目"));
    Choose(seen, {0});
    QVERIFY2(seen->Text1->toPlainText().contains(
                 QStringLiteral("由来：伺い帳からこの籤でもう一度（1番の籤から）")),
             qPrintable(seen->Text1->toPlainText()));
    QVERIFY(seen->Text1->toPlainText().contains(QStringLiteral("お伺い：遠足は")));
    // The recorder and the journal were made after the rig and go before it, so the tray and the
    // form are parted from them here.
    rig.tray.SetRecorder(nullptr);
    rig.form.SetJournal(nullptr);
}

void TstJournalWindow::playBackOnMainWindow()
{
    ProgramRig rig;
    QTemporaryDir dir;
    Journal journal(dir.filePath(QStringLiteral("journal.sqlite")));
    journal.SetCommitWait(std::chrono::milliseconds::max());
    JournalRecorder recorder(journal);
    rig.tray.SetRecorder(&recorder);
    PlayAnswered(journal, MakeStart({QStringLiteral("甲"), QStringLiteral("乙")}));
    rig.form.SetJournal(&journal);
    Settle(journal);
    rig.trigger("menujournal");
    journal_frm* w = rig.form.JournalWindow();
    rig.random.pushScatter(2);
    w->Command2->click();
    // Played on the main window, marked as a playback, recording nothing.
    QVERIFY(rig.tray.PlayingBack());
    QVERIFY2(rig.form.windowTitle().contains(QStringLiteral("再現")),
             qPrintable(rig.form.windowTitle()));
    QCOMPARE(rig.tray.State().LotNames[1], QStringLiteral("乙"));
    // Stopped before the count, so that anything the end of a playback might record would show.
    // Both the window and the file must still hold just the one lottery.
    rig.tray.StopPlayback();
    Settle(journal);
    QCOMPARE(w->Model()->rowCount(), 1);
    QCOMPARE(ReadAll(dir.filePath(QStringLiteral("journal.sqlite"))).size(), 1);
    rig.tray.SetRecorder(nullptr);
    rig.form.SetJournal(nullptr);
}

void TstJournalWindow::helpKnowsJournal_data()
{
    QTest::addColumn<QString>("words");
    // What a user looking for the journal might type.
    for (const char* words : {"伺い帳", "記録", "再現", "書き出し", "すべて消去", "ｃｓｖ", "種",
                              "journal.sqlite", "答えを除いて"})
        QTest::newRow(words) << QString::fromUtf8(words);
}

void TstJournalWindow::helpKnowsJournal()
{
    QFETCH(QString, words);
    const HelpBook book;
    const qsizetype topic = book.IndexOf(book.Url(QStringLiteral("journal.html")));
    // Checked before it is used as an index in the next line, and it stops the case if the help
    // has no such page.
    QVERIFY(topic >= 0);
    QCOMPARE(book.Topics()[topic].title, QStringLiteral("伺い帳：神籤の記録"));
    // Other topics may be found for the same words; the journal's page just has to be among them.
    QVERIFY(book.Find(words).contains(topic));
}

// Makes the application, runs the slots and returns the result. The moc file is included after it
// because the class with Q_OBJECT is defined in this source and not in a header.
QTEST_MAIN(TstJournalWindow)
#include "tst_journalwindow.moc"
