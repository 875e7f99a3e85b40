// SPDX-FileCopyrightText: 2026 ソラリム制作室
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The journal's table: pages read as they are asked for, newest first, what
// each column says, and a table that follows the journal as it is recorded.
#include "journalfixture.h"
#include "journalmodel.h"

#include <QAbstractItemModelTester>
#include <QBuffer>
#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>

// Runs JournalModel against a real Journal on a temporary file and checks what a view would see.
// Rows come in only through fetchMore, newest first; after that the model follows the signals of
// its own journal, while rows from another writer need Refresh. Those signals arrive through the
// event loop, so tests call Settle after opening and use the QTRY macros after recording.
// Deleting, exporting and reading a full record go by row number, and a journal that can't be
// opened must leave the model empty but usable.
class TstJournalModel : public QObject {
    Q_OBJECT

private slots:
    void init();
    void pagesNewestFirst();
    void columns();
    void followsJournal();
    void recordAndExport();
    void seesAnotherWriter();
    void nothingToRead();

private:
    // Optional so that init can replace it: emplace destroys the old folder, and its files with
    // it, before making the next.
    std::optional<QTemporaryDir> m_dir;
    QString m_path;
};

namespace {

// A cell without a value turns into an empty string, so an empty note and a missing one look alike
// here.
QString Text(const JournalModel& model, int row, int column, int role = Qt::DisplayRole)
{
    return model.data(model.index(row, column), role).toString();
}

// The journal opened and checked, the model told so.
void Settle(Journal& journal)
{
    // Flush comes first, so that what it leaves posted for the model is delivered by
    // processEvents. The other way round the news would still be waiting when the test looks.
    journal.Flush();
    QCoreApplication::processEvents();
}

}  // namespace

// Qt Test calls this before each test function, so none finds lotteries left by another.
void TstJournalModel::init()
{
    m_dir.emplace();
    m_path = m_dir->filePath(QStringLiteral("journal.sqlite"));
}

void TstJournalModel::pagesNewestFirst()
{
    // Two full pages and a half one: with pages of 100 the row count must go 100, 200, 250.
    const int lotteries = 2 * JournalModel::PageSize + 50;
    {
        Journal journal(m_path);
        for (int i = 0; i < lotteries; ++i) {
            const LotteryId id = journal.LotteryStarted(MakeStart({QString::number(i)}));
            journal.Ended(id, Ending::NewLottery);
        }
    }
    Journal journal(m_path);
    JournalModel model(journal);
    Settle(journal);
    QVERIFY(model.IsReadable());
    // Opening reads no rows by itself; the model only says that there are some to fetch.
    QCOMPARE(model.rowCount(), 0);
    QVERIFY(model.canFetchMore(QModelIndex()));
    QCOMPARE(model.columnCount(), int(JournalModel::ColumnCount));
    QList<int> pages;
    // Ends only because the short third page makes canFetchMore false.
    while (model.canFetchMore(QModelIndex())) {
        model.fetchMore(QModelIndex());
        pages.append(model.rowCount());
    }
    QCOMPARE(pages, (QList<int>{100, 200, 250}));
    for (int row = 0; row < lotteries; ++row) {
        // Lots were named in the order of recording, so row 0 shows 249 and row 249 shows 0.
        QCOMPARE(Text(model, row, JournalModel::Lots), QString::number(lotteries - 1 - row));
        if (row > 0)
            QCOMPARE(model.IdAt(row), model.IdAt(row - 1) - 1);
        QCOMPARE(model.RowOf(model.IdAt(row)), row);
    }
    // One above the newest id belongs to no lottery.
    QCOMPARE(model.RowOf(model.IdAt(0) + 1), -1);
}

void TstJournalModel::columns()
{
    const QStringList lots{QStringLiteral("右"), QStringLiteral("左"), QStringLiteral("上")};
    const QString question = QStringLiteral("どの道を");
    {
        Journal journal(m_path);
        const LotteryId first = PlayAnswered(journal, MakeStart(lots, question));
        LotteryStart same = MakeStart(lots, question);
        same.origin = Origin::SameLots;
        same.askedAgainFrom = first;
        const LotteryId second = PlayAnswered(journal, same);
        // Leaves out the first lot, the one PlayAnswered lets win, as asking again without the
        // answer does.
        LotteryStart without = MakeStart(lots.mid(1), question);
        without.origin = Origin::WithoutAnswer;
        without.askedAgainFrom = second;
        const LotteryId third = journal.LotteryStarted(without);
        PressAll(journal, third, QStringLiteral("LR"));
        journal.Fell(third, 1);
        journal.Ended(third, Ending::ProgramEnded);
        same.askedAgainFrom = first;
        // Points back to the first lottery, not to the second, and still counts as the third time:
        // first, second and this one. The one without the answer in between doesn't count.
        PlayAnswered(journal, same);
    }
    Journal journal(m_path);
    JournalModel model(journal);
    Settle(journal);
    // One call is enough, as four rows fit in the first page.
    model.fetchMore(QModelIndex());
    QCOMPARE(model.rowCount(), 4);
    const QStringList headers{QStringLiteral("日時"),       QStringLiteral("お伺い"),
                              QStringLiteral("籤"),         QStringLiteral("答え"),
                              QStringLiteral("落ちた回数"), QStringLiteral("備考")};
    // The list is indexed by column, so a new column in the model needs a header here too.
    for (int column = 0; column < JournalModel::ColumnCount; ++column)
        QCOMPARE(model.headerData(column, Qt::Horizontal).toString(), headers[column]);
    QCOMPARE(model.headerData(0, Qt::Vertical).toString(), QString::number(model.IdAt(0)));

    struct Row {
        QString lots, answer, falls, note;
    };
    // Newest first, the reverse of the recording above: the last one played is row 0, and the
    // first, with no note, is row 3.
    const Row rows[] = {
        {QStringLiteral("右、左、上"), QStringLiteral("右"), QStringLiteral("3"),
         QStringLiteral("3度目")},
        {QStringLiteral("左、上"), QStringLiteral("未決"), QStringLiteral("1"),
         QStringLiteral("2番目")},
        {QStringLiteral("右、左、上"), QStringLiteral("右"), QStringLiteral("3"),
         QStringLiteral("2度目")},
        {QStringLiteral("右、左、上"), QStringLiteral("右"), QStringLiteral("3"), QString()},
    };
    for (int row = 0; row < 4; ++row) {
        QCOMPARE(Text(model, row, JournalModel::Question), question);
        QCOMPARE(Text(model, row, JournalModel::Lots), rows[row].lots);
        QCOMPARE(Text(model, row, JournalModel::Answer), rows[row].answer);
        QCOMPARE(Text(model, row, JournalModel::Falls), rows[row].falls);
        QCOMPARE(Text(model, row, JournalModel::Note), rows[row].note);
        // Only row 1 was ended without an answer. The role tells this without comparing the
        // displayed text.
        QCOMPARE(
            model.data(model.index(row, JournalModel::Answer), JournalModel::AnsweredRole).toBool(),
            row != 1);
        QCOMPARE(model.data(model.index(row, 0), JournalModel::IdRole).toLongLong(),
                 model.IdAt(row));
        // The text carries no time zone and is read back as local time. The hour allowed leaves
        // room for a slow run, yet a start shown in UTC fails wherever local time is an hour or
        // more away from it.
        const QDateTime when = QDateTime::fromString(Text(model, row, JournalModel::When),
                                                     QStringLiteral("yyyy/MM/dd HH:mm:ss"));
        QVERIFY(when.isValid());
        QVERIFY(qAbs(when.secsTo(QDateTime::currentDateTime())) < 3600);
    }
}

void TstJournalModel::followsJournal()
{
    Journal journal(m_path);
    JournalModel model(journal);  // while the journal is still being opened
    Settle(journal);
    QVERIFY(model.IsReadable());
    // Checks the model's signals and indexes at every change from here on, and reports a breach as
    // a test failure.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.fetchMore(QModelIndex());
    QCOMPARE(model.rowCount(), 0);
    QVERIFY(!model.canFetchMore(QModelIndex()));

    // Both spies must be in place before the first lottery, or its insertion would go uncounted.
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    const LotteryId id = journal.LotteryStarted(
        MakeStart({QStringLiteral("甲"), QStringLiteral("乙")}, QStringLiteral("今")));
    // Runs the event loop until the row appears or the time is up, since the model hears of the
    // lottery later than the call.
    QTRY_COMPARE(model.rowCount(), 1);
    QCOMPARE(Text(model, 0, JournalModel::Answer), QStringLiteral("未決"));
    PressAll(journal, id, QStringLiteral("LR"));
    journal.Fell(id, 1);
    // Waiting here keeps this fall and the answer apart as two updates. Without it both could
    // reach the model together, and the count of changes below would not be certain.
    QTRY_COMPARE(Text(model, 0, JournalModel::Falls), QStringLiteral("1"));
    journal.Fell(id, 1);
    journal.Answered(id, 1);
    QTRY_COMPARE(Text(model, 0, JournalModel::Answer), QStringLiteral("乙"));
    QCOMPARE(model.rowCount(), 1);
    // At least two, one for each wait above; how the remaining news is grouped is left open.
    QVERIFY(changed.size() >= 2);

    PlayAnswered(journal, MakeStart({QStringLiteral("丙"), QStringLiteral("丁")}));
    QTRY_COMPARE(model.rowCount(), 2);
    QCOMPARE(Text(model, 0, JournalModel::Lots), QStringLiteral("丙、丁"));
    QCOMPARE(Text(model, 1, JournalModel::Lots), QStringLiteral("甲、乙"));
    QCOMPARE(inserted.size(), 2);

    // Kept by id because row numbers shift: once row 0 is deleted, the older lottery moves from
    // row 1 to row 0.
    const qint64 older = model.IdAt(1);
    QVERIFY(model.DeleteRows({0}));
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(model.IdAt(0), older);
    // ReadAll gets only the path, so this shows that the lottery has left the file and not just
    // the model.
    QCOMPARE(ReadAll(m_path).size(), 1);
    QVERIFY(model.ClearAll());
    QCOMPARE(model.rowCount(), 0);
    QVERIFY(ReadAll(m_path).isEmpty());
}

void TstJournalModel::recordAndExport()
{
    Journal journal(m_path);
    for (int i = 0; i < 3; ++i)
        PlayAnswered(journal, MakeStart({QStringLiteral("籤%1").arg(i), QStringLiteral("外")}));
    JournalModel model(journal);
    Settle(journal);
    model.fetchMore(QModelIndex());
    QCOMPARE(model.rowCount(), 3);
    // Row 1 of three is the middle lottery, the one with 籤1.
    const std::optional<LotteryRecord> record = model.Record(1);
    QVERIFY(record);
    QCOMPARE(record->id, model.IdAt(1));
    QCOMPARE(record->lots, (QStringList{QStringLiteral("籤1"), QStringLiteral("外")}));
    QCOMPARE(record->counts, (QList<int>{2, 1}));
    QCOMPARE(record->seed, 0xFEDCBA9876543210ULL);
    QCOMPARE(record->trayOffset, -50);
    QCOMPARE(PressText(record->presses), QStringLiteral("LRlrl"));
    QCOMPARE(record->answer, 0);
    // Row 3 is one past the last and gives no record.
    QVERIFY(!model.Record(3));

    QBuffer out;
    out.open(QIODevice::WriteOnly);
    // Rows, not ids: row 2 is the oldest and row 0 the newest, so 籤0 is written before 籤2 and 籤1
    // is left out.
    QVERIFY(model.ExportCsv(out, {2, 0}));
    const QList<QByteArray> lines = out.data().split('\n');
    QCOMPARE(lines.size(), 4);  // header, two lotteries, nothing after the last CRLF
    QVERIFY(lines[1].contains(",籤0,外,"));
    QVERIFY(lines[2].contains(",籤2,外,"));
}

void TstJournalModel::seesAnotherWriter()
{
    Journal journal(m_path);
    JournalModel model(journal);
    Settle(journal);
    model.fetchMore(QModelIndex());
    // Stays open while the other journal writes, so Refresh has to cope with a lottery still under
    // way.
    const LotteryId open = journal.LotteryStarted(MakeStart({QStringLiteral("ここ")}));
    QTRY_COMPARE(model.rowCount(), 1);
    {
        // Another copy of the program, whose signals this model never hears.
        Journal other(m_path);
        PlayAnswered(other, MakeStart({QStringLiteral("よそ"), QStringLiteral("外")}));
    }
    // Gives any waiting signal its chance to arrive, so the unchanged count means that none came.
    QCoreApplication::processEvents();
    QCOMPARE(model.rowCount(), 1);
    // Takes effect before it returns, so plain comparisons follow. The foreign lottery started
    // later and goes above the open one.
    model.Refresh();
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(Text(model, 0, JournalModel::Lots), QStringLiteral("よそ、外"));
    QCOMPARE(Text(model, 1, JournalModel::Lots), QStringLiteral("ここ"));
    journal.Ended(open, Ending::WindowClosed);
}

void TstJournalModel::nothingToRead()
{
    // A file where the folder should be: nothing recorded, nothing to show.
    QFile file(m_dir->filePath(QStringLiteral("solarim")));
    // Opening for writing creates the file. Its name is then taken, so no folder can be made there
    // for the journal.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    Journal journal(m_dir->filePath(QStringLiteral("solarim/journal.sqlite")));
    JournalModel model(journal);
    Settle(journal);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(journal.Status().state, JournalStatus::State::NotRecording);
    QVERIFY(!model.IsReadable());
    QVERIFY(!model.canFetchMore(QModelIndex()));
    QCOMPARE(model.rowCount(), 0);
    QVERIFY(!model.Record(0));
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    // The buffer itself is open for writing, so the refusal comes from the unreadable journal.
    QVERIFY(!model.ExportCsv(out));
}

QTEST_GUILESS_MAIN(TstJournalModel)
#include "tst_journalmodel.moc"
