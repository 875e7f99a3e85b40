// SPDX-FileCopyrightText: 2026 ソラリム制作室
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "journal.h"

#include "store.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QHash>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QThread>

#include <condition_variable>
#include <deque>
#include <mutex>

// The side picks the letter and byTick its case, so {1, true} gives 'r' and {0, false} gives 'L'.
// An index other than 1 counts as the left one.
QChar PressLetter(Press press)
{
    const char letters[2][2] = {{'L', 'R'}, {'l', 'r'}};
    return QLatin1Char(letters[press.byTick ? 1 : 0][press.index == 1 ? 1 : 0]);
}

// One letter per press, in order, so a fall's after_press is also an offset into this text: with
// 2, the first two letters came before the fall.
QString PressText(const QList<Press>& presses)
{
    QString text;
    text.reserve(presses.size());
    for (const Press& press : presses)
        text.append(PressLetter(press));
    return text;
}

// The inverse of PressText, all or nothing: one unknown character makes the whole text nullopt,
// while an empty text is a valid list of no presses.
std::optional<QList<Press>> PressesFromText(QStringView text)
{
    QList<Press> presses;
    presses.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case 'L':
            presses.append({0, false});
            break;
        case 'R':
            presses.append({1, false});
            break;
        case 'l':
            presses.append({0, true});
            break;
        case 'r':
            presses.append({1, true});
            break;
        default:
            return std::nullopt;
        }
    }
    return presses;
}

namespace {

// A null QString or QByteArray binds as NULL; empty is still a value.
QVariant Text(const QString& text)
{
    return text.isNull() ? QVariant(QStringLiteral("")) : QVariant(text);
}

// The letters are ASCII, so Latin-1 keeps them all. A lottery without presses gets an empty value,
// not NULL.
QVariant Letters(const QList<Press>& presses)
{
    const QByteArray letters = PressText(presses).toLatin1();
    return letters.isNull() ? QVariant(QByteArray("")) : QVariant(letters);
}

}  // namespace

QString DefaultJournalPath()
{
    // Without either, Qt would fall back on the root folder.
    if (qEnvironmentVariableIsEmpty("XDG_DATA_HOME") && qEnvironmentVariableIsEmpty("HOME"))
        return {};
    // The application's folder, without the organisation's that
    // AppDataLocation would put before it once the settings have one.
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    const QString application = QCoreApplication::applicationName();
    // Either part missing would give a path outside the application's own folder, so the answer is
    // a null string instead.
    if (data.isEmpty() || application.isEmpty())
        return {};
    return data + QLatin1Char('/') + application + QStringLiteral("/journal.sqlite");
}

// What the two threads share: the status and how far the jobs have got.
struct JournalShared {
    // Guards done and status, which the journal's thread writes and the caller's thread reads.
    std::mutex mutex;
    std::condition_variable finished;
    // Number of the last job run. Jobs run in the order of their numbers, so done >= n means that
    // job n and all before it have run.
    quint64 done = 0;
    JournalStatus status;
};

// Everything that touches the file, on the journal's own thread, one job
// after another in the order posted.
class JournalWorker : public QObject {
public:
    // Runs on the thread that creates the Journal, so it only stores its arguments. The file is
    // opened later by Open, on the worker's thread, because a Qt database connection belongs to
    // the thread that made it.
    JournalWorker(const QString& path, std::shared_ptr<JournalShared> shared, Journal* journal)
        : m_path(path), m_shared(std::move(shared)), m_journal(journal)
    {
    }

    void Open();
    void Start(LotteryId id, const LotteryStart& start, qint64 startedMs);
    void Update(LotteryId id, const QList<Press>& presses, const QList<Fall>& falls, Ending ending,
                int answer, qint64 endedMs);
    bool Delete(const QList<qint64>& ids);
    bool Clear();
    // Tries again what found the file busy.
    void Flush() { Drain(); }
    void Close();

private:
    // Busy leaves a queued write in its place for another try; Failed ends the recording.
    enum class Outcome { Done, Busy, Failed };
    using Write = std::function<Outcome()>;

    // A write that found the file busy is tried again before the next one,
    // so the order holds.
    void Run(Write write);
    void Drain();
    Outcome Transaction(const std::function<bool()>& body);
    bool Exec(QSqlQuery& query);
    void Stop(const QSqlError& error);
    void Checkpoint();
    void SetStatus(const JournalStatus& status);
    void Written(qint64 id);
    bool Recording() const { return m_file.IsOpen(); }

    struct Row {
        qint64 id = 0;      // in the file; 0 when it never got there
        int falls = 0;      // falls written so far
        bool gone = false;  // deleted meanwhile
    };

    QString m_path;
    std::shared_ptr<JournalShared> m_shared;
    Journal* m_journal;
    JournalFile m_file;
    // Writes not yet committed, oldest first. Between jobs it holds something only when the file
    // was busy.
    std::deque<Write> m_pending;
    // Lotteries whose first write has been committed, by the id the Journal gave them.
    QHash<LotteryId, Row> m_rows;
    // The latest database error, kept here because the query it came from is gone by the time
    // Transaction or Stop needs it.
    QSqlError m_error;
};

// Stores the status and announces it only if it changed. The lock is let go before the signal is
// queued.
void JournalWorker::SetStatus(const JournalStatus& status)
{
    {
        std::lock_guard lock(m_shared->mutex);
        if (m_shared->status == status)
            return;
        m_shared->status = status;
    }
    // Emitted from the Journal's own thread through its event loop, so listeners never run on the
    // worker's thread.
    QMetaObject::invokeMethod(
        m_journal, [journal = m_journal, status] { emit journal->StatusChanged(status); },
        Qt::QueuedConnection);
}

// Called only after a commit, so the row can already be read from the file when the signal
// arrives.
void JournalWorker::Written(qint64 id)
{
    QMetaObject::invokeMethod(
        m_journal, [journal = m_journal, id] { emit journal->LotteryWritten(id); },
        Qt::QueuedConnection);
}

void JournalWorker::Open()
{
    SetStatus(m_file.OpenForRecording(m_path));
}

void JournalWorker::Close()
{
    // A last try for writes that found the file busy; what is still waiting after it is dropped.
    Drain();
    m_pending.clear();
    m_file.Close();
}

bool JournalWorker::Exec(QSqlQuery& query)
{
    if (query.exec())
        return true;
    m_error = query.lastError();
    return false;
}

// Runs body between BEGIN and COMMIT. The body returns false to give up and must have set m_error
// by then, since that error decides between Busy and Failed.
JournalWorker::Outcome JournalWorker::Transaction(const std::function<bool()>& body)
{
    QSqlDatabase& db = m_file.Database();
    QSqlQuery control(db);
    // IMMEDIATE takes the write lock at once, where the busy timeout applies.
    if (!control.exec(QStringLiteral("BEGIN IMMEDIATE"))) {
        m_error = control.lastError();
    } else if (body()) {
        // COMMIT can fail too; it then falls through to the rollback like a failed body.
        if (control.exec(QStringLiteral("COMMIT")))
            return Outcome::Done;
        m_error = control.lastError();
    }
    const QSqlError error = m_error;
    // Also reached when BEGIN itself failed. There is nothing to roll back then, and the result is
    // not looked at.
    QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
    m_error = error;
    return JournalFile::Classify(error) == JournalFile::Fault::Busy ? Outcome::Busy
                                                                    : Outcome::Failed;
}

// Ends the recording for good reason: the queue is emptied, the file closed and the reason
// published. Run, Delete and Clear then do nothing, as Recording() is false.
void JournalWorker::Stop(const QSqlError& error)
{
    JournalStatus status;
    {
        std::lock_guard lock(m_shared->mutex);
        // Starts from the current status so that fields not set below keep their values.
        status = m_shared->status;
    }
    status.state = JournalStatus::State::NotRecording;
    switch (JournalFile::Classify(error)) {
    case JournalFile::Fault::DiskFull:
        status.reason = JournalStatus::Reason::DiskFull;
        break;
    case JournalFile::Fault::CannotWrite:
        status.reason = JournalStatus::Reason::CannotWrite;
        break;
    default:
        status.reason = JournalStatus::Reason::Failed;
        break;
    }
    status.detail = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    // Drain calls this only after the write at the front has returned, so no running function is
    // destroyed here.
    m_pending.clear();
    m_file.Close();
    SetStatus(status);
}

void JournalWorker::Checkpoint()
{
    // The call was queued, so the file may have been closed in the meantime. PASSIVE does not wait
    // for readers or writers; what it cannot move stays in the log for a later checkpoint.
    if (Recording())
        QSqlQuery(m_file.Database()).exec(QStringLiteral("PRAGMA wal_checkpoint(PASSIVE)"));
}

void JournalWorker::Run(Write write)
{
    if (!Recording())
        return;
    // Goes to the back even when nothing waits, so a new write can't overtake one that found the
    // file busy.
    m_pending.push_back(std::move(write));
    Drain();
}

void JournalWorker::Drain()
{
    while (!m_pending.empty() && Recording()) {
        // The write is called in place and removed only once done. It may therefore run several
        // times, and each run has to work out its values afresh.
        switch (m_pending.front()()) {
        case Outcome::Done:
            m_pending.pop_front();
            break;
        case Outcome::Busy:
            // The front write and all behind it stay queued until the next Run, Flush, Delete,
            // Clear or Close.
            return;
        case Outcome::Failed:
            Stop(m_error);
            return;
        }
    }
}

void JournalWorker::Start(LotteryId id, const LotteryStart& start, qint64 startedMs)
{
    // Everything is captured by value, as the write may run long after the call that posted it.
    Run([this, id, start, startedMs] {
        QSqlDatabase& db = m_file.Database();
        const bool again =
            start.origin == Origin::SameLots || start.origin == Origin::WithoutAnswer;
        qint64 parent = 0;
        // An id already known from the file comes before one from this session. Without it, the
        // earlier lottery is looked up in m_rows, where an unknown one gives 0, meaning no parent.
        if ((again || start.origin == Origin::FromJournal) && start.storedAskedAgainFrom > 0)
            parent = start.storedAskedAgainFrom;
        else if (again)
            parent = m_rows.value(start.askedAgainFrom).id;
        qint64 rowId = 0;
        const Outcome outcome = Transaction([&] {
            int chain = 1;
            // Stays false if the parent has been deleted from the file; the new row then gets NULL
            // for asked_again_from instead of an id that leads nowhere.
            bool parentFound = false;
            if (parent > 0) {
                QSqlQuery query(db);
                query.prepare(QStringLiteral("SELECT chain FROM lottery WHERE id = ?"));
                query.bindValue(0, parent);
                if (!Exec(query))
                    return false;
                if (query.next()) {
                    parentFound = true;
                    chain = query.value(0).toInt();
                }
            }
            // Only WithoutAnswer lengthens the chain: a parent with chain 2 gives 3, and a missing
            // parent gives 2. SameLots with that parent keeps 2, and without any parent the chain
            // is 1.
            if (start.origin == Origin::WithoutAnswer)
                chain = (parentFound ? chain : 1) + 1;
            QSqlQuery insert(db);
            insert.prepare(QStringLiteral(
                "INSERT INTO lottery (started, decide_count, tray_offset, seed, question, origin, "
                "asked_again_from, chain, ask_key) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
            insert.bindValue(0, startedMs);
            insert.bindValue(1, start.decideCount);
            insert.bindValue(2, start.trayOffset);
            insert.bindValue(3, qint64(start.seed));
            insert.bindValue(4, Text(start.question));
            insert.bindValue(5, int(start.origin));
            insert.bindValue(6, parentFound ? QVariant(parent) : QVariant());
            insert.bindValue(7, chain);
            insert.bindValue(8, AskKey(start.question, start.lots));
            if (!Exec(insert))
                return false;
            // Read before the lots go in, because SQLite reports the latest insert of the whole
            // connection.
            rowId = insert.lastInsertId().toLongLong();
            QSqlQuery lot(db);
            lot.prepare(
                QStringLiteral("INSERT INTO lot (lottery, position, text) VALUES (?, ?, ?)"));
            for (int i = 0; i < start.lots.size(); ++i) {
                lot.bindValue(0, rowId);
                lot.bindValue(1, i);
                lot.bindValue(2, Text(start.lots[i]));
                if (!Exec(lot))
                    return false;
            }
            return true;
        });
        // Remembered only after the commit; until then the row could still be rolled back.
        if (outcome == Outcome::Done) {
            m_rows.insert(id, {rowId, 0, false});
            Written(rowId);
        }
        return outcome;
    });
}

// Writes a whole snapshot of the lottery: the presses replace the old text, while only falls not
// yet in the file are added.
void JournalWorker::Update(LotteryId id, const QList<Press>& presses, const QList<Fall>& falls,
                           Ending ending, int answer, qint64 endedMs)
{
    Run([this, id, presses, falls, ending, answer, endedMs] {
        const auto row = m_rows.find(id);
        // Nothing to update, because the first write never got into the file or the row was
        // deleted. Done takes the write off the queue without stopping the recording.
        if (row == m_rows.end() || row->gone)
            return Outcome::Done;
        QSqlDatabase& db = m_file.Database();
        bool gone = false;
        const Outcome outcome = Transaction([&] {
            QSqlQuery update(db);
            update.prepare(QStringLiteral(
                "UPDATE lottery SET presses = ?, ending = ?, answer = ?, ended = ? WHERE id = ?"));
            const QVariant none;  // NULL
            update.bindValue(0, Letters(presses));
            // A lottery still running has NULL for ending and ended, and answer is NULL unless the
            // ending is Answered.
            update.bindValue(1, ending == Ending::None ? none : QVariant(int(ending)));
            update.bindValue(2, ending == Ending::Answered ? QVariant(answer) : none);
            update.bindValue(3, ending == Ending::None ? none : QVariant(endedMs));
            update.bindValue(4, row->id);
            if (!Exec(update))
                return false;
            // No row matched, so the lottery was deleted. That is no error: the empty transaction
            // is committed and later updates are skipped.
            if (update.numRowsAffected() == 0) {
                gone = true;
                return true;
            }
            QSqlQuery fall(db);
            fall.prepare(QStringLiteral(
                "INSERT INTO fall (lottery, seq, lot, after_press) VALUES (?, ?, ?, ?)"));
            // With 2 falls in the file and 3 in the snapshot, only index 2 is inserted, as seq 2.
            for (int i = row->falls; i < falls.size(); ++i) {
                fall.bindValue(0, row->id);
                fall.bindValue(1, i);
                fall.bindValue(2, falls[i].lot);
                fall.bindValue(3, falls[i].afterPress);
                if (!Exec(fall))
                    return false;
            }
            return true;
        });
        if (outcome == Outcome::Done) {
            row->gone = gone;
            // Moved on only after the commit, so a rolled-back try inserts the same falls again.
            row->falls = int(falls.size());
            if (!gone)
                Written(row->id);
            // The log goes into the file between lotteries, never in a fall's commit.
            if (ending != Ending::None)
                QMetaObject::invokeMethod(
                    this, [this] { Checkpoint(); }, Qt::QueuedConnection);
        }
        return outcome;
    });
}

// Not queued like the other writes, since the caller waits for the answer: a busy file gives false
// and the deletion is not tried again later.
bool JournalWorker::Delete(const QList<qint64>& ids)
{
    Drain();
    if (!Recording())
        return false;
    QSqlDatabase& db = m_file.Database();
    const Outcome outcome = Transaction([&] {
        QSqlQuery del(db);
        del.prepare(QStringLiteral("DELETE FROM lottery WHERE id = ?"));
        // One transaction for the whole list, so either all the deletions are kept or none. An id
        // without a row is not an error.
        for (const qint64 id : ids) {
            del.bindValue(0, id);
            if (!Exec(del))
                return false;
        }
        return true;
    });
    if (outcome == Outcome::Failed)
        Stop(m_error);
    return outcome == Outcome::Done;
}

bool JournalWorker::Clear()
{
    Drain();
    if (!Recording())
        return false;
    QSqlDatabase& db = m_file.Database();
    const Outcome outcome = Transaction([&] {
        // The falls and lots go before the lotteries they refer to, all in one transaction.
        for (const char* sql : {"DELETE FROM fall", "DELETE FROM lot", "DELETE FROM lottery"}) {
            QSqlQuery query(db);
            if (!query.exec(QString::fromLatin1(sql))) {
                // Set by hand, because a query run straight from its text does not pass through
                // Exec.
                m_error = query.lastError();
                return false;
            }
        }
        return true;
    });
    if (outcome == Outcome::Failed)
        Stop(m_error);
    return outcome == Outcome::Done;
}

Journal::Journal(const QString& path, QObject* parent)
    : QObject(parent), m_path(path), m_shared(std::make_shared<JournalShared>())
{
    m_thread = new QThread;
    m_thread->setObjectName(QStringLiteral("journal"));
    // Created without a QObject parent, since Qt does not move an object that has one to another
    // thread.
    m_worker = new JournalWorker(path, m_shared, this);
    m_worker->moveToThread(m_thread);
    m_thread->start();
    // The first job posted, so every later one finds the opening already tried. The constructor
    // does not wait for it.
    Post([](JournalWorker& worker) { worker.Open(); });
}

Journal::~Journal()
{
    // Close runs after all jobs posted before it, and the wait has no limit, so the thread is not
    // told to quit while writes are still to come.
    WaitFor(Post([](JournalWorker& worker) { worker.Close(); }), std::chrono::milliseconds::max());
    m_thread->quit();
    m_thread->wait();
    // Only once the thread has ended, so that no job can still be using the worker.
    delete m_worker;
    delete m_thread;
}

// A copy taken under the lock. It can be newer than the last StatusChanged received, as that
// signal travels through the event loop.
JournalStatus Journal::Status() const
{
    std::lock_guard lock(m_shared->mutex);
    return m_shared->status;
}

// Hands a job to the worker's thread and returns its number, which WaitFor takes. Numbers are
// given in posting order, which is also the order of running.
quint64 Journal::Post(std::function<void(JournalWorker&)> job)
{
    const quint64 number = ++m_posted;
    QMetaObject::invokeMethod(
        m_worker,
        [worker = m_worker, shared = m_shared, job = std::move(job), number] {
            // Runs without the lock: the job may call SetStatus, which takes the same mutex.
            job(*worker);
            {
                std::lock_guard lock(shared->mutex);
                // Changed under the lock, so a waiter can't miss it between checking the number
                // and going to sleep.
                shared->done = number;
            }
            shared->finished.notify_all();
        },
        Qt::QueuedConnection);
    return number;
}

// Returns at once if the job has already run. When the limit passes first, only the waiting ends;
// the job still runs.
void Journal::WaitFor(quint64 job, std::chrono::milliseconds limit)
{
    std::unique_lock lock(m_shared->mutex);
    const auto reached = [&] { return m_shared->done >= job; };
    // Kept apart from wait_for, which would add the limit to the current time and overflow.
    if (limit == std::chrono::milliseconds::max())
        m_shared->finished.wait(lock, reached);
    else if (m_shared->status.state != JournalStatus::State::Opening)
        m_shared->finished.wait_for(lock, limit, reached);
    // While the file is being opened and checked, play does not wait for it.
}

void Journal::Flush()
{
    // The job retries waiting writes and also marks a point in the queue: when it has run, so have
    // all jobs posted earlier. A write that still finds the file busy stays queued.
    WaitFor(Post([](JournalWorker& worker) { worker.Flush(); }), std::chrono::milliseconds::max());
}

void Journal::Flush(std::chrono::milliseconds limit)
{
    // Does not go through WaitFor, which would skip a limited wait while the file is being opened.
    const quint64 job = Post([](JournalWorker& worker) { worker.Flush(); });
    std::unique_lock lock(m_shared->mutex);
    m_shared->finished.wait_for(lock, limit, [&] { return m_shared->done >= job; });
}

LotteryId Journal::LotteryStarted(const LotteryStart& start)
{
    // Refused with id 0: nothing is kept or written for it.
    if (start.lots.size() > 10)
        return 0;
    const LotteryId id = ++m_lastId;
    // Taken here, so the stored start does not shift when the write has to wait.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    m_open.insert(id, Open());
    WaitFor(Post([id, start, now](JournalWorker& worker) { worker.Start(id, start, now); }),
            m_commitWait);
    return id;
}

// Kept in memory only; the presses reach the file with the next fall or the end of the lottery.
void Journal::Pressed(LotteryId id, int index, bool byTick)
{
    const auto open = m_open.find(id);
    if (open == m_open.end() || (index != 0 && index != 1))
        return;
    open->presses.append({index, byTick});
}

void Journal::PostSnapshot(LotteryId id, const Open& open)
{
    // The lottery is copied into the job, so presses added afterwards don't touch what the worker
    // is reading.
    WaitFor(Post([id, open](JournalWorker& worker) {
                worker.Update(id, open.presses, open.falls, open.ending, open.answer, open.endedMs);
            }),
            m_commitWait);
}

void Journal::Fell(LotteryId id, int lot)
{
    const auto open = m_open.find(id);
    if (open == m_open.end())
        return;
    // The number of presses so far ties the fall to its place among them: after three presses it
    // is 3.
    open->falls.append({lot, int(open->presses.size())});
    PostSnapshot(id, *open);
}

void Journal::Answered(LotteryId id, int lot)
{
    const auto open = m_open.find(id);
    if (open == m_open.end())
        return;
    open->ending = Ending::Answered;
    open->answer = lot;
    open->endedMs = QDateTime::currentMSecsSinceEpoch();
    // Copied before the erase, which invalidates the iterator. With the entry gone, a second
    // ending or a late press or fall for this id does nothing.
    const Open ended = *open;
    m_open.erase(open);
    PostSnapshot(id, ended);
}

void Journal::Ended(LotteryId id, Ending reason)
{
    // An answer has to come through Answered, which also knows the lot, and None is not an ending.
    if (reason == Ending::None || reason == Ending::Answered)
        return;
    const auto open = m_open.find(id);
    if (open == m_open.end())
        return;
    open->ending = reason;
    open->endedMs = QDateTime::currentMSecsSinceEpoch();
    const Open ended = *open;
    m_open.erase(open);
    PostSnapshot(id, ended);
}

bool Journal::Delete(const QList<qint64>& ids)
{
    // Shared with the job, which fills it on the worker's thread. It is read only after WaitFor,
    // whose lock makes the written value visible here.
    auto done = std::make_shared<bool>(false);
    WaitFor(Post([ids, done](JournalWorker& worker) { *done = worker.Delete(ids); }),
            std::chrono::milliseconds::max());
    // Emitted directly on the caller's thread, before this returns, and only if the deletion was
    // committed.
    if (*done)
        emit LotteriesDeleted(ids);
    return *done;
}

// Works like Delete: false means that nothing was removed, because the file was busy, not
// recording or failed.
bool Journal::ClearAll()
{
    auto done = std::make_shared<bool>(false);
    WaitFor(Post([done](JournalWorker& worker) { *done = worker.Clear(); }),
            std::chrono::milliseconds::max());
    if (*done)
        emit Cleared();
    return *done;
}
