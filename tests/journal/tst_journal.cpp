// SPDX-FileCopyrightText: 2026 ソラリム制作室
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The journal against real SQLite files in a temporary folder: whole
// lotteries and their endings, a program killed mid-lottery, the upgrade
// from version 1, several writers at once, and each fault of the file.
#include "journalfixture.h"
#include "store.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <csignal>
#include <cstdio>
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

// Declared at global scope, as the macro requires, so that the types can be held in a QVariant, as
// the Ending column of a test table is.
Q_DECLARE_METATYPE(Ending)
Q_DECLARE_METATYPE(JournalStatus::Reason)

namespace {

// As the commit wait, this makes a call such as Fell return only when its commit is done, however
// long that takes. It must not be used while the same thread holds the file's write lock.
const auto Forever = std::chrono::milliseconds::max();

QString Child()
{
    // Needs the application object, which main creates before either a test or a child mode runs.
    return QCoreApplication::applicationFilePath();
}

// The test binary run again as a child with these arguments; its output.
QByteArray RunChild(const QStringList& arguments, int* exitCode = nullptr)
{
    QProcess child;
    // The child's warnings go straight to the test's own error output, so that its standard output
    // holds nothing but the line the test reads.
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(Child(), QStringList{QStringLiteral("--child")} + arguments);
    if (!child.waitForFinished(60000))
        child.kill();
    // A crash is told as -1, which no mode of RunAsChild returns, so it cannot be mistaken for one
    // of their exit codes.
    if (exitCode)
        *exitCode = child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
    return child.readAllStandardOutput();
}

// The mask drops the file type and keeps the permission bits. A missing file gives 0, which fails
// any comparison with 0600 or 0700.
mode_t Mode(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

void WriteFile(const QString& path, const QByteArray& bytes)
{
    // The file is closed when this object goes out of scope, so the bytes are in place once the
    // helper has returned.
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// A missing file reads as empty. brokenFile relies on this for the kinds that have no -wal.
QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A journal as version 1 of the program wrote it: no questions, no asking
// again. Two answered lotteries of the same lots (in another order) and one
// left unfinished.
void MakeVersion1(const QString& path)
{
    RawConnection db(path);
    QVERIFY(db.IsOpen());
    const char* const sql[] = {
        "PRAGMA encoding = 'UTF-16le'",
        "PRAGMA journal_mode = WAL",
        "CREATE TABLE lottery (id INTEGER PRIMARY KEY AUTOINCREMENT, started INTEGER NOT NULL, "
        "decide_count INTEGER NOT NULL, tray_offset INTEGER NOT NULL, seed INTEGER NOT NULL, "
        "presses BLOB NOT NULL DEFAULT x'', ending INTEGER, answer INTEGER, ended INTEGER)",
        "CREATE TABLE lot (lottery INTEGER NOT NULL REFERENCES lottery (id) ON DELETE CASCADE, "
        "position INTEGER NOT NULL, text TEXT NOT NULL, PRIMARY KEY (lottery, position)) WITHOUT "
        "ROWID",
        "CREATE TABLE fall (lottery INTEGER NOT NULL REFERENCES lottery (id) ON DELETE CASCADE, "
        "seq INTEGER NOT NULL, lot INTEGER NOT NULL, after_press INTEGER NOT NULL, PRIMARY KEY "
        "(lottery, seq)) WITHOUT ROWID",
        "INSERT INTO lottery VALUES (1, 1700000000000, 2, 0, -1, x'4c526c', 1, 1, 1700000001000)",
        "INSERT INTO lot VALUES (1, 0, '吉'), (1, 1, '凶')",
        "INSERT INTO fall VALUES (1, 0, 1, 2), (1, 1, 1, 3)",
        "INSERT INTO lottery VALUES (2, 1700000100000, 2, 50, 42, x'7252', 1, 0, 1700000101000)",
        "INSERT INTO lot VALUES (2, 0, '凶'), (2, 1, '吉')",
        "INSERT INTO fall VALUES (2, 0, 0, 1), (2, 1, 0, 2)",
        "INSERT INTO lottery VALUES (3, 1700000200000, 3, 0, 7, x'4c', NULL, NULL, NULL)",
        "INSERT INTO lot VALUES (3, 0, '吉'), (3, 1, '凶')",
        "PRAGMA user_version = 1",
    };
    // One call for each statement, because the SQLite driver of Qt does not run several from one
    // string.
    for (const char* statement : sql)
        QVERIFY(db.Exec(QString::fromUtf8(statement)));
}

// A closed journal of a few lotteries, with everything in the main file.
void MakeJournal(const QString& path, int lotteries)
{
    {
        // The inner block destroys the journal before the check below. SQLite folds the -wal into
        // the main file and removes it when the last connection closes, so a -wal still there
        // would mean that part of the data is outside the main file.
        Journal journal(path);
        for (int i = 0; i < lotteries; ++i)
            PlayAnswered(journal, MakeStart({QStringLiteral("籤%1").arg(i), QStringLiteral("外")}));
        journal.Flush();
        QCOMPARE(journal.Status().state, JournalStatus::State::Recording);
    }
    QVERIFY(!QFileInfo::exists(path + QStringLiteral("-wal")));
}

}  // namespace

// Each test, and each row of a test with data, gets a fresh folder from init, so no test sees the
// files of another. Tests of a crash, of other rights or of a full file start this same binary as
// a child process and look at what it leaves behind.
class TstJournal : public QObject {
    Q_OBJECT

private slots:
    void init();
    void recordsWholeLottery_data();
    void recordsWholeLottery();
    void keepsTextsExactly();
    void fallIsCommittedWhenToldOf();
    void survivesBeingKilled();
    void asksAgain();
    void refusesTooManyLots();
    void upgradesVersion1();
    void writersAtOnce();
    void busyFileDoesNotHoldPlay();
    void brokenFile_data();
    void brokenFile();
    void folderNotWritable_data();
    void folderNotWritable();
    void writeFailsMidRun();
    void noHome();
    void newerVersionOnlyRead();
    void privateFiles();
    void deletesAndClears();

private:
    // Optional so that init can replace it: emplace destroys the last test's folder, with all its
    // files, before making the next.
    std::optional<QTemporaryDir> m_dir;
    QString m_path;
};

void TstJournal::init()
{
    m_dir.emplace();
    QVERIFY(m_dir->isValid());
    // Only the temporary folder exists at this point, not solarim inside it. The journal makes
    // that itself; a test that puts a file there first has to call mkpath.
    m_path = m_dir->filePath(QStringLiteral("solarim/journal.sqlite"));
}

void TstJournal::recordsWholeLottery_data()
{
    QTest::addColumn<Ending>("ending");
    // False reads the file while the journal is still open as well as afterwards; true reads it
    // only after the journal is closed.
    QTest::addColumn<bool>("closeJournal");
    QTest::newRow("answered") << Ending::Answered << false;
    QTest::newRow("new lottery") << Ending::NewLottery << false;
    QTest::newRow("window closed") << Ending::WindowClosed << false;
    QTest::newRow("program ended") << Ending::ProgramEnded << true;
    // Closing the journal invents no ending: a lottery whose end was never told stays at None,
    // without an end time.
    QTest::newRow("no end told") << Ending::None << true;
}

void TstJournal::recordsWholeLottery()
{
    QFETCH(Ending, ending);
    QFETCH(bool, closeJournal);
    LotteryStart start = MakeStart(AwkwardLots(), QStringLiteral("転職すべきか？, \"=今\""), 3);
    // All bits set, the largest seed there is; as a signed integer it is -1.
    start.seed = ~0ULL;
    const QDateTime before = QDateTime::currentDateTimeUtc();
    {
        Journal journal(m_path);
        const LotteryId id = journal.LotteryStarted(start);
        QVERIFY(id != 0);
        PressAll(journal, id, QStringLiteral("LRL"));
        // Lot 4 falls three times, which is the decideCount given above. The falls come after 3,
        // 7, 8 and 10 presses, with lot 0 falling once at 7.
        journal.Fell(id, 4);
        PressAll(journal, id, QStringLiteral("rlrl"));
        journal.Fell(id, 0);
        PressAll(journal, id, QStringLiteral("R"));
        journal.Fell(id, 4);
        journal.Pressed(id, 2, false);  // no such button: not a press
        PressAll(journal, id, QStringLiteral("lr"));
        journal.Fell(id, 4);
        if (ending == Ending::Answered)
            journal.Answered(id, 4);
        else if (ending != Ending::None)
            journal.Ended(id, ending);
        if (ending != Ending::None) {
            // Told after the end: nothing more is recorded.
            journal.Pressed(id, 0, false);
            journal.Fell(id, 1);
            journal.Answered(id, 1);
        }
        // Writing goes on apart from the calls, so the status and the file are looked at only
        // after a flush.
        journal.Flush();
        QCOMPARE(journal.Status().state, JournalStatus::State::Recording);
        if (!closeJournal) {
            const QList<LotteryRecord> all = ReadAll(m_path);
            QCOMPARE(all.size(), 1);
            QCOMPARE(all[0].ending, ending);
        }
    }
    const QList<LotteryRecord> all = ReadAll(m_path);
    QCOMPARE(all.size(), 1);
    const LotteryRecord& r = all[0];
    QCOMPARE(r.question, start.question);
    QCOMPARE(r.lots, start.lots);
    QCOMPARE(r.decideCount, 3);
    QCOMPARE(r.trayOffset, -50);
    QCOMPARE(r.seed, ~0ULL);
    QCOMPARE(r.origin, Origin::Wizard);
    QCOMPARE(r.askedAgainFrom, 0);
    QCOMPARE(r.chain, 1);
    QCOMPARE(r.askedTimes, 1);
    QCOMPARE(PressText(r.presses), QStringLiteral("LRLrlrlRlr"));
    // The second number is how many presses came before the fall. The last is 10 and not 11,
    // because the press of button 2 was not counted.
    const QList<Fall> falls{{4, 3}, {0, 7}, {4, 8}, {4, 10}};
    QCOMPARE(r.falls, falls);
    QCOMPARE(r.counts, (QList<int>{1, 0, 0, 0, 3, 0}));
    QCOMPARE(r.ending, ending);
    // -1 means no answer; lot 0 is a real answer, so 0 could not serve for it.
    QCOMPARE(r.answer, ending == Ending::Answered ? 4 : -1);
    QCOMPARE(r.Answered(), ending == Ending::Answered);
    // The start must lie between the moment before the journal was opened, with a millisecond of
    // slack, and now.
    QVERIFY(r.started >= before.addMSecs(-1) && r.started <= QDateTime::currentDateTimeUtc());
    QCOMPARE(r.ended.isValid(), ending != Ending::None);
    if (r.ended.isValid())
        QVERIFY(r.ended >= r.started);
}

void TstJournal::keepsTextsExactly()
{
    QString lone;
    // UTF-8 has no form for half a pair: a text sent through it would come back with a replacement
    // character and fail the comparison.
    lone.append(QChar(0xD83D));  // half of a pair, alone
    lone.append(QStringLiteral("x"));
    // The first lot starts with a zero character, so code that stops at the first zero would keep
    // nothing of it. The empty lot must keep its place between its neighbours and not be dropped.
    const QStringList lots{QString(QChar(0)) + QStringLiteral("nul"), lone,
                           QString(100000, QChar(0x7C64)), QString(), QStringLiteral("'")};
    const QString question = QStringLiteral("=HYPERLINK(\"x\")\n2行目🙏");
    {
        // No flush here on purpose of the check: closing the journal has to write what is still
        // waiting.
        Journal journal(m_path);
        journal.LotteryStarted(MakeStart(lots, question));
    }
    const QList<LotteryRecord> all = ReadAll(m_path);
    QCOMPARE(all.size(), 1);
    QCOMPARE(all[0].lots, lots);
    QCOMPARE(all[0].question, question);
}

void TstJournal::fallIsCommittedWhenToldOf()
{
    // Waiting for every commit, a fall is in the file when Fell returns: a
    // reader of another connection sees it at once, with its presses.
    Journal journal(m_path);
    journal.SetCommitWait(Forever);
    const LotteryId id =
        journal.LotteryStarted(MakeStart({QStringLiteral("a"), QStringLiteral("b")}));
    PressAll(journal, id, QStringLiteral("LRl"));
    journal.Fell(id, 1);
    PressAll(journal, id, QStringLiteral("r"));  // held until the next fall
    // The journal is still open and has not been flushed. The press told after the fall is missing
    // from what the reader sees, since presses go into the file together with a fall.
    const QList<LotteryRecord> all = ReadAll(m_path);
    QCOMPARE(all.size(), 1);
    QCOMPARE(all[0].falls, (QList<Fall>{{1, 3}}));
    QCOMPARE(PressText(all[0].presses), QStringLiteral("LRl"));
    QCOMPARE(all[0].ending, Ending::None);
}

void TstJournal::survivesBeingKilled()
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // In this mode the child plays one lottery to its answer, then tells a second one up to two
    // falls and some presses, and waits.
    child.start(Child(), {QStringLiteral("--child"), QStringLiteral("fall-then-hang"), m_path});
    QVERIFY(child.waitForStarted());
    QByteArray said;
    // The line may arrive in pieces, so reading goes on up to the line break. Thirty seconds
    // without output end the loop, and the comparison below then fails.
    while (!said.contains('\n') && child.waitForReadyRead(30000))
        said += child.readAllStandardOutput();
    QCOMPARE(said, QByteArray("fell\n"));
    child.kill();  // SIGKILL: no destructor, no end
    QVERIFY(child.waitForFinished());
    // QProcess reports an end by signal as a crash; a normal exit would mean that the child had
    // come to its own end first.
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);

    // The reader is the first to open the file after the kill, so it must cope with the state the
    // child left, before any new journal has had a chance to tidy up.
    const QList<LotteryRecord> all = ReadAll(m_path);
    QCOMPARE(all.size(), 2);
    QCOMPARE(all[0].ending, Ending::Answered);
    // Both falls shown were committed; the presses after them were held.
    QCOMPARE(all[1].lots, AwkwardLots());
    // The child told LR before the first fall and lr before the second, hence 2 and 4.
    QCOMPARE(all[1].falls, (QList<Fall>{{2, 2}, {5, 4}}));
    QCOMPARE(PressText(all[1].presses), QStringLiteral("LRlr"));
    QCOMPARE(all[1].ending, Ending::None);
    QVERIFY(!all[1].ended.isValid());
    // The journal is whole and takes the next run's lotteries.
    Journal journal(m_path);
    PlayAnswered(journal, MakeStart({QStringLiteral("x"), QStringLiteral("y")}));
    journal.Flush();
    QCOMPARE(journal.Status().state, JournalStatus::State::Recording);
    QCOMPARE(ReadAll(m_path).size(), 3);
}

void TstJournal::asksAgain()
{
    // Ten lotteries in all. askedTimes is one more than the number of earlier answered lotteries
    // with the same question and the same lots in any order. chain grows by one when a lottery
    // goes on without the last answer, and is kept when the same lots are asked again. The table
    // at the end has one row for each lottery, in the order they are told here.
    const QStringList lots{QStringLiteral("東"), QStringLiteral("西"), QStringLiteral("南"),
                           QStringLiteral("北")};
    const QString question = QStringLiteral("どちらへ");
    qint64 fromJournal = 0;
    {
        Journal journal(m_path);
        // An unfinished asking is not counted: only answers are.
        const LotteryId open = journal.LotteryStarted(MakeStart(lots, question));
        journal.Ended(open, Ending::NewLottery);
        const LotteryId first = PlayAnswered(journal, MakeStart(lots, question));

        LotteryStart same = MakeStart(lots, question);
        same.origin = Origin::SameLots;
        // askedAgainFrom takes the id this run's journal gave out; in the record it comes back as
        // the row id in the file.
        same.askedAgainFrom = first;
        const LotteryId second = PlayAnswered(journal, same);

        // The wizard again with the lots in another order: asked again too.
        PlayAnswered(journal, MakeStart({lots[3], lots[2], lots[1], lots[0]}, question));
        // Another question, or other lots: a first asking.
        PlayAnswered(journal, MakeStart(lots, QStringLiteral("いつ")));
        // The same question with one lot fewer is another asking: its count starts at 1. The next
        // lottery has the same three lots and so gets 2.
        PlayAnswered(journal, MakeStart(lots.mid(1), question));

        LotteryStart without = MakeStart(lots.mid(1), question);
        without.origin = Origin::WithoutAnswer;
        without.askedAgainFrom = second;
        const LotteryId ranked2 = PlayAnswered(journal, without);
        without.lots = lots.mid(2);
        // Each step leaves out one more lot and links to the step before, so chain goes from 2 to
        // 3.
        without.askedAgainFrom = ranked2;
        PlayAnswered(journal, without);
        journal.Flush();
        const QList<LotteryRecord> all = ReadAll(m_path);
        QCOMPARE(all.size(), 8);
        // The seventh record is ranked2. Its id is read from the file, as a window showing old
        // lotteries would have it.
        fromJournal = all[6].id;

        LotteryStart again = MakeStart(lots.mid(1), question);
        again.origin = Origin::FromJournal;
        // storedAskedAgainFrom takes an id from the file, whichever run wrote it. The lottery
        // keeps the chain of 2 of its source, and counts 3 after the two answered ones with these
        // lots.
        again.storedAskedAgainFrom = fromJournal;
        journal.LotteryStarted(again);
        // A lottery of this run unknown to the journal links to nothing.
        LotteryStart stray = MakeStart(lots, question);
        stray.origin = Origin::WithoutAnswer;
        stray.askedAgainFrom = 999;
        journal.LotteryStarted(stray);
    }
    const QList<LotteryRecord> all = ReadAll(m_path);
    QCOMPARE(all.size(), 10);
    struct Expected {
        Origin origin;
        // The index is turned into a stored id in the loop below; -1 stands for no link, which the
        // record shows as 0.
        int from;  // index into all, or -1
        int chain;
        int askedTimes;
    };
    const Expected expected[] = {
        {Origin::Wizard, -1, 1, 1},       {Origin::Wizard, -1, 1, 1},
        {Origin::SameLots, 1, 1, 2},      {Origin::Wizard, -1, 1, 3},
        {Origin::Wizard, -1, 1, 1},       {Origin::Wizard, -1, 1, 1},
        {Origin::WithoutAnswer, 2, 2, 2}, {Origin::WithoutAnswer, 6, 3, 1},
        {Origin::FromJournal, 6, 2, 3},   {Origin::WithoutAnswer, -1, 2, 4},
    };
    for (int i = 0; i < all.size(); ++i) {
        // Names the lottery in a failure message, since one check serves all rows.
        const QByteArray at = "lottery " + QByteArray::number(i);
        QVERIFY2(all[i].origin == expected[i].origin, at);
        QVERIFY2(all[i].askedAgainFrom == (expected[i].from < 0 ? 0 : all[expected[i].from].id),
                 at);
        QVERIFY2(all[i].chain == expected[i].chain, at);
        QVERIFY2(all[i].askedTimes == expected[i].askedTimes, at);
    }
}

void TstJournal::refusesTooManyLots()
{
    Journal journal(m_path);
    QStringList eleven;
    for (int i = 0; i < 11; ++i)
        eleven.append(QString::number(i));
    // Eleven lots are refused with id 0. Ten are accepted, as the no-room child shows by recording
    // lotteries of that size.
    const LotteryId id = journal.LotteryStarted(MakeStart(eleven));
    QCOMPARE(id, LotteryId(0));
    // Calls with id 0 do nothing, so a caller need not check whether its lottery was taken. The
    // single record found below shows that they left no trace.
    journal.Fell(id, 0);
    journal.Answered(id, 0);
    // No lots at all is not refused: the lottery gets an id and is recorded with an empty list.
    const LotteryId none = journal.LotteryStarted(MakeStart({}));
    QVERIFY(none != 0);
    journal.Flush();
    const QList<LotteryRecord> all = ReadAll(m_path);
    QCOMPARE(all.size(), 1);
    QVERIFY(all[0].lots.isEmpty());
}

void TstJournal::upgradesVersion1()
{
    // SQLite creates a missing file but not a missing folder.
    QVERIFY(QDir().mkpath(QFileInfo(m_path).path()));
    MakeVersion1(m_path);
    {
        Journal journal(m_path);
        // After the flush the upgrade is over, so the status already tells the new version.
        journal.Flush();
        QCOMPARE(journal.Status().state, JournalStatus::State::Recording);
        QCOMPARE(journal.Status().fileVersion, 2);
        PlayAnswered(journal, MakeStart({QStringLiteral("吉"), QStringLiteral("凶")}));
    }
    RawConnection raw(m_path);
    QCOMPARE(raw.Value(QStringLiteral("PRAGMA user_version")).toInt(), 2);
    // Asks SQLite itself whether the tables and indexes are still sound after the change of
    // schema.
    QCOMPARE(raw.Value(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));

    const QList<LotteryRecord> all = ReadAll(m_path);
    QCOMPARE(all.size(), 4);
    QCOMPARE(all[0].id, 1);
    QCOMPARE(all[0].started, QDateTime::fromMSecsSinceEpoch(1700000000000, Qt::UTC));
    // Stored as -1 by version 1 and read back as the same 64 bits without a sign.
    QCOMPARE(all[0].seed, ~0ULL);
    QCOMPARE(all[0].lots, (QStringList{QStringLiteral("吉"), QStringLiteral("凶")}));
    QCOMPARE(PressText(all[0].presses), QStringLiteral("LRl"));
    QCOMPARE(all[0].falls, (QList<Fall>{{1, 2}, {1, 3}}));
    QCOMPARE(all[0].answer, 1);
    QCOMPARE(all[0].question, QString());
    QCOMPARE(all[0].origin, Origin::Wizard);
    QCOMPARE(all[0].chain, 1);
    QCOMPARE(all[0].askedTimes, 1);
    // The old lotteries have keys: the same lots in another order count.
    QCOMPARE(all[1].trayOffset, 50);
    // Its lots are 凶, 吉 and those of the first are 吉, 凶: the key must not depend on order, or this
    // would be 1.
    QCOMPARE(all[1].askedTimes, 2);
    QCOMPARE(all[2].ending, Ending::None);
    // An unfinished lottery still shows how often it was asked: two answered before it, and
    // itself.
    QCOMPARE(all[2].askedTimes, 3);
    QCOMPARE(all[3].askedTimes, 3);  // the unfinished one does not count
    // Numbering goes on after the ids of the old file.
    QVERIFY(all[3].id > 3);
}

void TstJournal::writersAtOnce()
{
    // Two other programs and this one, each with its own connection, all
    // recording into one journal at once.
    MakeJournal(m_path, 1);
    QProcess children[2];
    // Both children are started before this process begins to write, so that the three have a
    // chance to overlap.
    for (int i = 0; i < 2; ++i) {
        children[i].setProcessChannelMode(QProcess::ForwardedErrorChannel);
        children[i].start(Child(), {QStringLiteral("--child"), QStringLiteral("write-many"), m_path,
                                    QStringLiteral("child%1").arg(i)});
        QVERIFY(children[i].waitForStarted());
    }
    {
        Journal journal(m_path);
        for (int i = 0; i < 40; ++i)
            PlayAnswered(journal, MakeStart({QStringLiteral("parent"), QString::number(i)}));
        journal.Flush();
        QCOMPARE(journal.Status().state, JournalStatus::State::Recording);
    }
    for (QProcess& child : children) {
        QVERIFY(child.waitForFinished(60000));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        // The child exits with 0 either way; only this word tells whether its journal was still
        // recording at the end.
        QCOMPARE(child.readAllStandardOutput(), QByteArray("recording\n"));
    }
    const QList<LotteryRecord> all = ReadAll(m_path);
    // Three writers with 40 lotteries each, and the one from MakeJournal.
    QCOMPARE(all.size(), 121);
    QMap<QString, int> byWriter;
    for (const LotteryRecord& r : all) {
        // The first lot is the name of the writer. Every lottery was played by PlayAnswered, so a
        // fall or press that strayed into another writer's lottery would show in the comparisons
        // below.
        ++byWriter[r.lots[0]];
        QCOMPARE(r.falls, (QList<Fall>{{0, 2}, {1, 4}, {0, 5}}));
        QCOMPARE(PressText(r.presses), QStringLiteral("LRlrl"));
        QCOMPARE(r.answer, 0);
    }
    QCOMPARE(byWriter.value(QStringLiteral("parent")), 40);
    QCOMPARE(byWriter.value(QStringLiteral("child0")), 40);
    QCOMPARE(byWriter.value(QStringLiteral("child1")), 40);
}

void TstJournal::busyFileDoesNotHoldPlay()
{
    // Another program holds the write lock: the fall's call returns all the
    // same, and the fall is written once the lock is let go.
    Journal journal(m_path);
    const LotteryId id =
        journal.LotteryStarted(MakeStart({QStringLiteral("a"), QStringLiteral("b")}));
    // The start is in the file before the lock is taken, so only what follows has to wait.
    journal.Flush();
    RawConnection other(m_path);
    // IMMEDIATE takes the write lock at once; a plain BEGIN would take none until its first write.
    QVERIFY(other.Exec(QStringLiteral("BEGIN IMMEDIATE")));
    PressAll(journal, id, QStringLiteral("LR"));
    // The commit wait is left at its default here. With Forever this call could not return,
    // because the lock is let go further down in this same thread.
    journal.Fell(id, 0);
    journal.Answered(id, 0);
    QVERIFY(other.Exec(QStringLiteral("COMMIT")));
    journal.Flush();
    QCOMPARE(journal.Status().state, JournalStatus::State::Recording);
    const QList<LotteryRecord> all = ReadAll(m_path);
    QCOMPARE(all.size(), 1);
    QCOMPARE(all[0].falls, (QList<Fall>{{0, 2}}));
    QCOMPARE(all[0].answer, 0);
}

void TstJournal::brokenFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("random bytes") << QStringLiteral("random");
    QTest::newRow("truncated database") << QStringLiteral("truncated");
    QTest::newRow("text file with a -wal") << QStringLiteral("text");
    QTest::newRow("a database that is not a journal") << QStringLiteral("foreign");
    // The version number alone does not make a journal: the tables have to be there too.
    QTest::newRow("empty schema of version 2") << QStringLiteral("tableless");
}

void TstJournal::brokenFile()
{
    QFETCH(QString, kind);
    QVERIFY(QDir().mkpath(QFileInfo(m_path).path()));
    QByteArray wal;
    if (kind == QLatin1String("random")) {
        QByteArray bytes(8192, Qt::Uninitialized);
        // A fixed seed gives the same bytes in each run, so a failure can be repeated.
        QRandomGenerator generator(20270101);
        for (char& c : bytes)
            c = char(generator.bounded(256));
        WriteFile(m_path, bytes);
    } else if (kind == QLatin1String("truncated")) {
        // Enough lotteries to fill many pages. Cut in half, the file still begins like a proper
        // database, so the damage is not to be seen from its first bytes.
        MakeJournal(m_path, 300);
        QFile file(m_path);
        QVERIFY(file.size() > 65536);
        QVERIFY(file.resize(file.size() / 2));
    } else if (kind == QLatin1String("text")) {
        WriteFile(m_path, "lot,count\r\n吉,2\r\n");
        // The -wal belongs to the old file. Left behind, it would lie beside the new journal under
        // the name of that one's own log, so it has to move along.
        wal = "not a log";
        WriteFile(m_path + QStringLiteral("-wal"), wal);
    } else if (kind == QLatin1String("foreign")) {
        RawConnection db(m_path);
        QVERIFY(db.Exec(QStringLiteral("CREATE TABLE notes (text TEXT)")));
    } else {
        RawConnection db(m_path);
        QVERIFY(db.Exec(QStringLiteral("PRAGMA user_version = 2")));
    }
    // Read after the helper connections above are closed and before the journal opens the file, so
    // this is exactly what the kept copy must hold.
    const QByteArray original = ReadFile(m_path);

    Journal journal(m_path);
    QSignalSpy changed(&journal, &Journal::StatusChanged);
    PlayAnswered(journal, MakeStart({QStringLiteral("新"), QStringLiteral("旧")}));
    journal.Flush();
    const JournalStatus status = journal.Status();
    QCOMPARE(status.state, JournalStatus::State::Recording);
    // The copy is named after the journal, with eight digits, a dash and six digits at the end.
    // The path is escaped because its dots would otherwise match any character.
    const QRegularExpression kept(QRegularExpression::anchoredPattern(
        QRegularExpression::escape(m_path) + QStringLiteral("\\.broken-\\d{8}-\\d{6}")));
    QVERIFY2(kept.match(status.brokenCopy).hasMatch(), qPrintable(status.brokenCopy));
    // Nothing of it lost: the old file as it was, beside the new journal.
    QCOMPARE(ReadFile(status.brokenCopy), original);
    // For the kinds without a -wal both sides are empty, as ReadFile gives nothing for a missing
    // file.
    QCOMPARE(ReadFile(status.brokenCopy + QStringLiteral("-wal")), wal);
    const QList<LotteryRecord> all = ReadAll(m_path);
    QCOMPARE(all.size(), 1);
    QCOMPARE(all[0].lots[0], QStringLiteral("新"));
    // The windows hear of it once.
    QVERIFY(changed.wait());
    // Lets a second signal come through, if there were one, before they are counted.
    QCoreApplication::processEvents();
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed[0][0].value<JournalStatus>(), status);
}

void TstJournal::folderNotWritable_data()
{
    QTest::addColumn<QString>("where");
    QTest::newRow("a file where the folder should be") << QStringLiteral("file");
    QTest::newRow("read-only folder") << QStringLiteral("readonly");
    QTest::newRow("read-only folder with a journal in it") << QStringLiteral("readonly-kept");
}

void TstJournal::folderNotWritable()
{
    QFETCH(QString, where);
    const QString folder = QFileInfo(m_path).path();
    // A file in the folder's place stops every user, root too, so this case needs no child
    // process.
    if (where == QLatin1String("file")) {
        WriteFile(folder, "a file");
        Journal journal(m_path);
        const LotteryId id = journal.LotteryStarted(MakeStart({QStringLiteral("a")}));
        journal.Fell(id, 0);
        journal.Answered(id, 0);
        journal.Flush();
        const JournalStatus status = journal.Status();
        QCOMPARE(status.state, JournalStatus::State::NotRecording);
        QCOMPARE(status.reason, JournalStatus::Reason::CannotWrite);
        // The detail has to name the folder, so that the user can see where the trouble lies.
        QVERIFY(status.detail.contains(folder));
        QCOMPARE(ReadFile(folder), QByteArray("a file"));
        return;
    }
    if (where == QLatin1String("readonly-kept"))
        MakeJournal(m_path, 2);
    else
        QVERIFY(QDir().mkpath(folder));
    // Without a journal in the folder this hash is empty, and the comparison below then says that
    // none was made.
    const QByteArray before = FileHash(m_path);
    // The child runs as nobody when the test runs as root, who may write anywhere.
    QVERIFY(::chmod(QFile::encodeName(m_dir->path()).constData(), 0755) == 0);
    // The temporary folder is private to its owner, so it is opened above for the child to pass
    // through. This one can be read and entered but takes no new files.
    QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0555) == 0);
    if (QFileInfo::exists(m_path))
        QVERIFY(::chmod(QFile::encodeName(m_path).constData(), 0644) == 0);
    int exitCode = -1;
    const QByteArray said = RunChild({QStringLiteral("unprivileged"), m_path}, &exitCode);
    // Writing is allowed again before anything is checked: a failed check leaves the test at once,
    // and the folder could then not be emptied and removed.
    QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0700) == 0);
    QCOMPARE(exitCode, 0);
    QVERIFY2(said.startsWith("not recording, cannot write: "), said.constData());
    QCOMPARE(FileHash(m_path), before);
    // No -wal, no copy and no half-made journal may be left: nothing in the empty folder, and only
    // the journal itself in the other.
    QCOMPARE(QDir(folder).entryList(QDir::Files).size(),
             where == QLatin1String("readonly") ? 0 : 1);
}

void TstJournal::writeFailsMidRun()
{
    // The file may grow no more (a full disk, a quota): recording stops,
    // play goes on, and what was written before stays whole.
    int exitCode = -1;
    const QByteArray said = RunChild({QStringLiteral("no-room"), m_path}, &exitCode);
    QCOMPARE(exitCode, 0);
    QVERIFY2(said.startsWith("not recording after "), said.constData());
    // The child says "not recording after N lotteries", so N is the fourth word, at index 3.
    const int written = said.split(' ').value(3).toInt();
    // At least one lottery must fit below the limit, or the loop at the end would check nothing.
    QVERIFY(written >= 1);
    RawConnection raw(m_path);
    QCOMPARE(raw.Value(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    const QList<LotteryRecord> all = ReadAll(m_path);
    // The child counts a lottery only when the journal still records after its flush. The one that
    // met the limit may be in the file in part, so there can be more records than counted.
    QVERIFY(all.size() >= written);
    for (int i = 0; i < written; ++i)
        QCOMPARE(all[i].answer, 0);
}

void TstJournal::noHome()
{
    // Kept to be put back: the environment belongs to the whole process, and later tests run in
    // it.
    const QByteArray home = qgetenv("HOME");
    const QByteArray data = qgetenv("XDG_DATA_HOME");
    qunsetenv("HOME");
    qunsetenv("XDG_DATA_HOME");
    const QString none = DefaultJournalPath();
    qputenv("XDG_DATA_HOME", m_dir->path().toLocal8Bit());
    const QString given = DefaultJournalPath();
    // Put back before the first check, since a failed check would leave the test with the changed
    // values in place.
    qputenv("HOME", home);
    // A null value means the variable was not set at all, which is not the same as set to nothing.
    if (data.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", data);
    QCOMPARE(none, QString());
    QCOMPARE(given, m_dir->path() + QStringLiteral("/solarim/journal.sqlite"));

    // An empty path is accepted: the calls below go through as usual, and only the status tells
    // that nothing is recorded and why.
    Journal journal(none);
    const LotteryId id = journal.LotteryStarted(MakeStart({QStringLiteral("a")}));
    journal.Fell(id, 0);
    journal.Flush();
    QCOMPARE(journal.Status().state, JournalStatus::State::NotRecording);
    QCOMPARE(journal.Status().reason, JournalStatus::Reason::NoLocation);
}

void TstJournal::newerVersionOnlyRead()
{
    MakeJournal(m_path, 2);
    {
        RawConnection raw(m_path);
        // A column this version does not know, under a version number above its own 2, plays the
        // part of a later program.
        QVERIFY(raw.Exec(QStringLiteral("ALTER TABLE lottery ADD COLUMN later TEXT")));
        QVERIFY(raw.Exec(QStringLiteral("PRAGMA user_version = 3")));
    }
    // With no -wal, the main file holds everything, so its hash speaks for the whole journal.
    QVERIFY(!QFileInfo::exists(m_path + QStringLiteral("-wal")));
    const QByteArray before = FileHash(m_path);
    {
        Journal journal(m_path);
        // The calls of a whole lottery are made as ever; the unchanged hash below shows that none
        // of them reached the file.
        PlayAnswered(journal, MakeStart({QStringLiteral("a"), QStringLiteral("b")}));
        journal.Flush();
        const JournalStatus status = journal.Status();
        QCOMPARE(status.state, JournalStatus::State::ReadOnly);
        QCOMPARE(status.reason, JournalStatus::Reason::NewerVersion);
        QCOMPARE(status.fileVersion, 3);
        // Deleting is a write as well and is refused with false.
        QVERIFY(!journal.Delete({1}));
        QVERIFY(!journal.ClearAll());
        // Still read: the lotteries it holds are shown.
        QCOMPARE(ReadAll(m_path).size(), 2);
    }
    // Compared after the journal has closed, because closing is also a moment at which a file
    // could be written.
    QCOMPARE(FileHash(m_path), before);
    // Opened for reading only, so that the look at the version cannot change the file itself.
    RawConnection raw(m_path, QStringLiteral("QSQLITE_OPEN_READONLY"));
    QCOMPARE(raw.Value(QStringLiteral("PRAGMA user_version")).toInt(), 3);
}

void TstJournal::privateFiles()
{
    ::umask(022);
    Journal journal(m_path);
    // With this wait the fall is committed when Fell returns, so the file and both its companions
    // exist when their rights are read.
    journal.SetCommitWait(Forever);
    const LotteryId id = journal.LotteryStarted(MakeStart({QStringLiteral("a")}));
    journal.Fell(id, 0);
    const QString folder = QFileInfo(m_path).path();
    // The umask of 022 would by itself leave 0755 for a folder and 0644 for a file, so these
    // narrower rights have to come from the journal.
    QCOMPARE(Mode(folder), mode_t(0700));
    QCOMPARE(Mode(m_path), mode_t(0600));
    QCOMPARE(Mode(m_path + QStringLiteral("-wal")), mode_t(0600));
    QCOMPARE(Mode(m_path + QStringLiteral("-shm")), mode_t(0600));

    // A journal left open to others is closed to them on the next run.
    QVERIFY(::chmod(QFile::encodeName(m_path).constData(), 0644) == 0);
    QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0755) == 0);
    // Opened while the first journal is still open. The flush makes sure that the opening, and
    // with it the change of rights, is over before the checks.
    Journal again(m_path);
    again.Flush();
    QCOMPARE(Mode(folder), mode_t(0700));
    QCOMPARE(Mode(m_path), mode_t(0600));
}

void TstJournal::deletesAndClears()
{
    Journal journal(m_path);
    QSignalSpy deleted(&journal, &Journal::LotteriesDeleted);
    QSignalSpy cleared(&journal, &Journal::Cleared);
    for (int i = 0; i < 3; ++i)
        PlayAnswered(journal, MakeStart({QString::number(i), QStringLiteral("x")}));
    // The fourth lottery is left playing, so that the deletion below meets one whose calls are
    // still to come.
    const LotteryId open = journal.LotteryStarted(MakeStart({QStringLiteral("open")}));
    journal.Flush();
    QList<LotteryRecord> all = ReadAll(m_path);
    QCOMPARE(all.size(), 4);
    // Deletes one answered lottery and the one still open.
    QVERIFY(journal.Delete({all[1].id, all[3].id}));
    // The signal has already arrived when Delete returns, so there is no wait here, unlike for
    // StatusChanged in brokenFile.
    QCOMPARE(deleted.size(), 1);
    QCOMPARE(deleted[0][0].value<QList<qint64>>(), (QList<qint64>{all[1].id, all[3].id}));
    // The lottery still playing goes on unrecorded, without a fault.
    journal.Pressed(open, 0, false);
    journal.Fell(open, 0);
    journal.Answered(open, 0);
    journal.Flush();
    QCOMPARE(journal.Status().state, JournalStatus::State::Recording);
    const QList<LotteryRecord> left = ReadAll(m_path);
    QCOMPARE(left.size(), 2);
    QCOMPARE(left[0].id, all[0].id);
    QCOMPARE(left[1].id, all[2].id);
    {
        RawConnection raw(m_path);
        // Two lotteries are left, with two lots and three falls each, hence 4 and 6. A higher
        // count would mean rows whose lottery is gone.
        QCOMPARE(raw.Value(QStringLiteral("SELECT count(*) FROM lot")).toInt(), 4);
        QCOMPARE(raw.Value(QStringLiteral("SELECT count(*) FROM fall")).toInt(), 6);
    }
    QVERIFY(journal.ClearAll());
    QCOMPARE(cleared.size(), 1);
    QVERIFY(ReadAll(m_path).isEmpty());
    RawConnection raw(m_path);
    // Clearing must empty these tables too and not only the list of lotteries.
    QCOMPARE(raw.Value(QStringLiteral("SELECT count(*) FROM lot")).toInt(), 0);
    QCOMPARE(raw.Value(QStringLiteral("SELECT count(*) FROM fall")).toInt(), 0);
    // Numbers are never given twice, even after a clearing.
    PlayAnswered(journal, MakeStart({QStringLiteral("next")}));
    journal.Flush();
    // all was read before the deletion, so all[3].id is the highest number given so far. A new
    // lottery must go past it although the table was empty.
    QVERIFY(ReadAll(m_path).value(0).id > all[3].id);
}

namespace {

// The children the tests start, each as another program would be.
int RunAsChild(const QString& mode, const QString& path, const QStringList& rest)
{
    if (mode == QLatin1String("fall-then-hang")) {
        Journal journal(path);
        PlayAnswered(journal, MakeStart({QStringLiteral("前"), QStringLiteral("後")}));
        // The first lottery is flushed to the file before the second begins. From the next line on
        // each fall waits for its commit.
        journal.Flush();
        journal.SetCommitWait(Forever);
        const LotteryId id = journal.LotteryStarted(MakeStart(AwkwardLots()));
        PressAll(journal, id, QStringLiteral("LR"));
        journal.Fell(id, 2);
        PressAll(journal, id, QStringLiteral("lr"));
        journal.Fell(id, 5);
        // No fall follows, so these presses are still held when the process is killed; the test
        // expects them to be missing.
        PressAll(journal, id, QStringLiteral("LRL"));
        // Said only after both falls have returned, and so after both are committed. The parent
        // kills on this word.
        std::fputs("fell\n", stdout);
        // Output to a pipe is held in a buffer, so without the flush the parent would wait for a
        // line that never leaves this process.
        std::fflush(stdout);
        std::getchar();  // until killed
        return 1;
    }
    if (mode == QLatin1String("write-many")) {
        Journal journal(path);
        // The first extra argument is the writer's name, by which the parent counts the lotteries.
        for (int i = 0; i < 40; ++i)
            PlayAnswered(journal, MakeStart({rest.value(0), QString::number(i)}));
        journal.Flush();
        std::fputs(journal.Status().state == JournalStatus::State::Recording ? "recording\n"
                                                                             : "not recording\n",
                   stdout);
        return 0;
    }
    if (mode == QLatin1String("unprivileged")) {
        // Root could write in spite of the folder's rights, so it gives them up first. The groups
        // go before the user id, because after setuid the process may no longer change them. If a
        // step fails, the exit code 2 fails the test rather than letting it run with too many
        // rights.
        if (::geteuid() == 0
            && (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0))
            return 2;
        Journal journal(path);
        const LotteryId id = journal.LotteryStarted(MakeStart({QStringLiteral("a")}));
        journal.Fell(id, 0);
        journal.Answered(id, 0);
        journal.Flush();
        const JournalStatus status = journal.Status();
        // Both state and reason must fit; anything else prints "other", and the parent shows the
        // whole line in its failure message.
        const bool cannot = status.state == JournalStatus::State::NotRecording
                            && status.reason == JournalStatus::Reason::CannotWrite;
        std::printf("%s: %s\n", cannot ? "not recording, cannot write" : "other",
                    qPrintable(status.detail));
        return 0;
    }
    if (mode == QLatin1String("no-room")) {
        Journal journal(path);
        journal.SetCommitWait(Forever);
        // The journal is opened and its tables are made before the limit is set, so the limit is
        // met by lotteries and not by the opening.
        journal.Flush();
        // By default this signal ends the process when a file would pass the limit. Ignored, it
        // lets the write fail with an error, which is what the journal has to deal with.
        std::signal(SIGXFSZ, SIG_IGN);
        // 256 KiB for each file this process writes, the -wal included.
        const rlimit limit{256 * 1024, 256 * 1024};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            return 2;
        // Ten lots of 1000 characters take at least 20,000 bytes for a lottery, so the limit is
        // reached after a few and long before the 1000 at which the loop gives up.
        QStringList lots;
        for (int i = 0; i < 10; ++i)
            lots.append(QString(1000, QChar(0x5409 + i)));
        int written = 0;
        while (journal.Status().state == JournalStatus::State::Recording && written < 1000) {
            PlayAnswered(journal, MakeStart(lots));
            journal.Flush();
            // Counted only if the journal still records after the flush, so that each lottery in
            // the number is one the parent can demand from the file.
            if (journal.Status().state == JournalStatus::State::Recording)
                ++written;
        }
        const JournalStatus status = journal.Status();
        // 3 means that the limit brought no fault, or that the fault came without a detail to
        // show.
        if (status.state != JournalStatus::State::NotRecording || status.detail.isEmpty())
            return 3;
        // The parent takes the number by its place in this sentence, so the words before it must
        // stay as they are.
        std::printf("not recording after %d lotteries: %s\n", written, qPrintable(status.detail));
        return 0;
    }
    // A mode that is not known fails the same way as a setup that did not work.
    return 2;
}

}  // namespace

// Written out in place of QTEST_MAIN because the binary has two roles: it runs the tests, or,
// started with --child, plays one of the other programs and runs no test.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("solarim"));
    // Lets a JournalStatus travel in a queued signal and be taken out of the spy's list of
    // arguments.
    qRegisterMetaType<JournalStatus>();
    const QStringList arguments = QCoreApplication::arguments();
    // A child needs the program name, --child, a mode and a path, which makes four; what follows
    // is handed on as extra arguments. With fewer, the arguments go to Qt Test.
    if (arguments.size() >= 4 && arguments[1] == QLatin1String("--child"))
        return RunAsChild(arguments[2], arguments[3], arguments.mid(4));
    TstJournal test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_journal.moc"
