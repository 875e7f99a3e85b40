// SPDX-FileCopyrightText: 2026 ソラリム制作室
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "store.h"

#include <QAtomicInteger>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QtEndian>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Opens the journal's SQLite file, for recording or for reading only, and brings its tables up to
// date. Opening for recording makes the folder and file, examines the file over a separate
// read-only connection, moves a broken one aside and tries again, and only then opens the lasting
// connection, where a single transaction creates or upgrades the tables. Opening for reading
// changes nothing and refuses a journal of an older version. Both use the one connection name
// drawn at construction, so each begins with Close.
const QString Driver = QStringLiteral("QSQLITE");

// Qt keeps connections by name for the whole process, and adding a name already in use replaces
// the older connection. The atomic count gives each caller its own number, even from several
// threads.
QString NewConnectionName()
{
    static QAtomicInteger<quint64> count;
    return QStringLiteral("journal-%1").arg(++count);
}

QByteArray Native(const QString& path)
{
    return QFile::encodeName(path);
}

QString SystemError(const QString& path, int error)
{
    return QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), qt_error_string(error));
}

// Group and others lose every right; the owner keeps what it had, so that a
// folder made read-only stays so.
void MakePrivate(const QString& path)
{
    // A mode of 0755 shares 055 with the mask and becomes 0700; 0500 shares nothing and is left as
    // it is. Where stat fails nothing happens, so callers may name a -wal that does not exist.
    struct stat st {};
    if (::stat(Native(path).constData(), &st) == 0 && (st.st_mode & 077) != 0)
        ::chmod(Native(path).constData(), st.st_mode & 0700);
}

// Makes each missing folder up to and including folder, 0700 as the XDG
// base directories are to be.
bool MakeFolder(const QString& folder, QString* why)
{
    QStringList missing;
    // Climbs until something exists, putting each missing path in front, so that parents are made
    // before their children: with only /a there, /a/b/c gives /a/b, then /a/b/c.
    for (QString p = QDir::cleanPath(folder); !QFileInfo::exists(p);) {
        missing.prepend(p);
        const QString up = QFileInfo(p).path();
        // The root is its own parent; this ends the climb there even if it seems not to exist.
        if (up == p)
            break;
        p = up;
    }
    for (const QString& p : missing) {
        // EEXIST is no failure, since another process may have made the folder after the climb.
        // Whether it really is a folder is settled by the stat below.
        if (::mkdir(Native(p).constData(), 0700) != 0 && errno != EEXIST) {
            *why = SystemError(p, errno);
            return false;
        }
    }
    struct stat st {};
    if (::stat(Native(folder).constData(), &st) != 0) {
        *why = SystemError(folder, errno);
        return false;
    }
    if (!S_ISDIR(st.st_mode)) {
        *why = SystemError(folder, ENOTDIR);
        return false;
    }
    MakePrivate(folder);
    return true;
}

JournalStatus::Reason ReasonOfErrno(int error)
{
    // A used-up quota (EDQUOT) is reported like a full disk.
    return error == ENOSPC || error == EDQUOT ? JournalStatus::Reason::DiskFull
                                              : JournalStatus::Reason::CannotWrite;
}

// An empty file is an empty database to SQLite; making it here gives it
// 0600, which SQLite then gives its -wal and -shm too.
bool MakeFile(const QString& path, JournalStatus* status)
{
    // O_EXCL makes looking for the file and creating it one step, so an existing journal is never
    // taken for a new one.
    const int fd = ::open(Native(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::close(fd);
        return true;
    }
    // Copied at once, because later calls may overwrite errno.
    const int error = errno;
    if (error != EEXIST) {
        status->reason = ReasonOfErrno(error);
        status->detail = SystemError(path, error);
        return false;
    }
    // The file was there already: its contents stay, and only the rights are narrowed, for the
    // side files too.
    for (const QString& p : {path, path + QStringLiteral("-wal"), path + QStringLiteral("-shm")})
        MakePrivate(p);
    return true;
}

// Which file a path names, to see that nobody has moved it meanwhile.
struct FileKey {
    // Both are needed, as an inode number is unique only within its own device.
    dev_t device = 0;
    ino_t inode = 0;
    friend bool operator==(const FileKey&, const FileKey&) = default;
};

FileKey KeyOf(const QString& path)
{
    struct stat st {};
    // A file that has gone gives the empty key, which no longer matches the key it had before.
    if (::stat(Native(path).constData(), &st) != 0)
        return {};
    return {st.st_dev, st.st_ino};
}

// Moves a broken journal aside, its -wal and -shm with it (an old -wal left
// behind would be played into the new journal). Returns the new name.
QString SetAside(const QString& path, QString* why)
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QString base = path + QStringLiteral(".broken-") + stamp;
    const QStringList sides{QString(), QStringLiteral("-wal"), QStringLiteral("-shm")};
    // A name is free only if none of the three files has it, since all three are to be moved under
    // it.
    auto taken = [&](const QString& name) {
        return std::any_of(sides.begin(), sides.end(),
                           [&](const QString& side) { return QFileInfo::exists(name + side); });
    };
    QString kept = base;
    // The stamp counts whole seconds, so a second copy within the same second gets -2 at its end,
    // the next -3.
    for (int n = 2; taken(kept); ++n)
        kept = base + QStringLiteral("-%1").arg(n);
    for (const QString& side : sides) {
        // A side file may be absent and is passed over; the main file has to be there, so its
        // absence goes on to fail in the rename.
        if (!side.isEmpty() && !QFileInfo::exists(path + side))
            continue;
        QFile file(path + side);
        // QFile::rename does not replace an existing file, so a copy set aside earlier is kept
        // even if the name was taken since the look above.
        if (!file.rename(kept + side)) {
            *why = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path + side),
                                                file.errorString());
            return {};
        }
    }
    return kept;
}

JournalStatus::Reason ReasonOf(JournalFile::Fault fault)
{
    // Only the two causes a status has a reason of its own for are told apart; a busy or broken
    // file comes out as Failed, with the detail to explain it.
    switch (fault) {
    case JournalFile::Fault::DiskFull:
        return JournalStatus::Reason::DiskFull;
    case JournalFile::Fault::CannotWrite:
        return JournalStatus::Reason::CannotWrite;
    default:
        return JournalStatus::Reason::Failed;
    }
}

QString Detail(const QSqlError& error)
{
    // SQLite's own message is preferred; Qt's text stands in where the database gave none.
    return error.databaseText().isEmpty() ? error.text() : error.databaseText();
}

bool Exec(QSqlDatabase& db, const QString& sql, QSqlError* error)
{
    QSqlQuery query(db);
    if (query.exec(sql))
        return true;
    *error = query.lastError();
    return false;
}

bool ReadInt(QSqlDatabase& db, const QString& sql, int* value, QSqlError* error)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    // No row counts as failure just as a statement that will not run does, and value is then left
    // untouched.
    if (!query.exec(sql) || !query.next()) {
        *error = query.lastError();
        return false;
    }
    *value = query.value(0).toInt();
    return true;
}

// What a look at the file with a connection of its own, read only, finds.
struct Check {
    // Starts as Error, so that nothing passes for Sound before Examine has said so. Broken lets
    // the file be moved aside; Error leaves it where it is.
    enum Outcome { Sound, Broken, Error } outcome = Error;
    int version = 0;
    QSqlError error;
    QString why;  // what is broken
};

Check Examine(QSqlDatabase& db)
{
    Check check;
    // Only what SQLite itself calls corrupt or not a database is Broken. A locked or unreadable
    // file is an Error, so that passing trouble does not get a good journal moved aside.
    auto fail = [&](const QSqlError& error) {
        check.error = error;
        check.why = Detail(error);
        check.outcome = JournalFile::Classify(error) == JournalFile::Fault::Broken ? Check::Broken
                                                                                   : Check::Error;
        return check;
    };
    if (!db.open())
        return fail(db.lastError());
    QSqlError error;
    // SQLite reads the file only when first asked for something, so a file that is no database
    // usually shows here rather than at open.
    if (!ReadInt(db, QStringLiteral("PRAGMA user_version"), &check.version, &error))
        return fail(error);
    int tables = 0;
    if (!ReadInt(db,
                 QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name "
                                "IN ('lottery', 'lot', 'fall')"),
                 &tables, &error))
        return fail(error);
    // An empty file has version 0, but so has any database that never set one; the object count
    // tells them apart. Version 0 with 5 objects is refused, with none it is a new journal. From
    // version 1 to the current one all three tables must be there, while a newer version may have
    // other tables and is accepted by its number alone.
    int objects = 0;
    if (!ReadInt(db, QStringLiteral("SELECT count(*) FROM sqlite_master"), &objects, &error))
        return fail(error);
    // A database that is not a journal is kept as a broken one would be.
    const bool ours =
        check.version == 0 ? objects == 0 : check.version > JournalFile::Version || tables == 3;
    if (!ours) {
        check.outcome = Check::Broken;
        check.why = QStringLiteral("not a journal");
        return check;
    }
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("PRAGMA integrity_check")))
        return fail(query.lastError());
    if (!query.next())
        return fail(query.lastError());
    // A sound file gives the single row "ok"; otherwise each row describes a problem, and the
    // first is enough for the verdict.
    const QString verdict = query.value(0).toString();
    check.outcome = verdict == QLatin1String("ok") ? Check::Sound : Check::Broken;
    check.why = verdict;
    return check;
}

// Reading the whole file takes a while for a long journal: on a thread of
// its own, as nice as can be, so that it takes nothing from the program's
// start-up on a busy or a single core. Idle as well as nice: a nice thread
// still holds the core a moment each time the starting thread wakes from
// waiting on the display, an idle one gives it up at once.
Check CheckFile(const QString& path)
{
    const QString name = NewConnectionName() + QStringLiteral("-check");
    Check check;
    // Linux keeps niceness by thread, so the gettid call slows this thread alone. The connection
    // is made, used and removed in here because Qt allows its use only on the thread that created
    // it.
    std::thread checking([&] {
        ::setpriority(PRIO_PROCESS, ::gettid(), 19);
        // SCHED_IDLE accepts no priority but 0.
        const sched_param idle{};
        ::pthread_setschedparam(::pthread_self(), SCHED_IDLE, &idle);
        {
            // The block ends the handle's life before removeDatabase, which would otherwise find
            // the connection still in use.
            QSqlDatabase db = QSqlDatabase::addDatabase(Driver, name);
            db.setDatabaseName(path);
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=%1")
                                     .arg(JournalFile::BusyTimeoutMs));
            check = Examine(db);
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    });
    // The caller waits here, so check, which the thread fills by reference, is complete when it is
    // returned.
    checking.join();
    return check;
}

void AppendCounted(QByteArray* out, const QString& text)
{
    // Each text is preceded by its size in bytes, so that neighbours cannot run together: "ab",
    // "c" and "a", "bc" would both join to "abc", but differ as 2ab1c and 1a2bc. The fixed byte
    // order gives the same key on every machine.
    const QByteArray utf8 = text.toUtf8();
    const quint32 size = qToBigEndian(quint32(utf8.size()));
    out->append(reinterpret_cast<const char*>(&size), sizeof size);
    out->append(utf8);
}

}  // namespace

QByteArray AskKey(const QString& question, const QStringList& lots)
{
    // Sorted, so that the order of the lots makes no difference; repeated lots still count, and A,
    // A, B has another key than A, B. The question always comes first and is never mixed in with
    // the lots. Keys are stored in the file, so a change to this recipe would stop new askings
    // from matching old ones.
    QStringList sorted = lots;
    std::sort(sorted.begin(), sorted.end());
    QByteArray counted;
    AppendCounted(&counted, question);
    for (const QString& lot : sorted)
        AppendCounted(&counted, lot);
    // 128 bits: no two askings will ever share one by chance.
    return QCryptographicHash::hash(counted, QCryptographicHash::Sha256).left(16);
}

bool CreateVersion1(QSqlDatabase& db, QSqlError* error)
{
    // AUTOINCREMENT keeps a deleted lottery's number from being given out again. The version is
    // set last and lies in the database itself, so within the caller's transaction it is kept or
    // undone together with the tables.
    const char* const statements[] = {
        "CREATE TABLE lottery ("
        " id INTEGER PRIMARY KEY AUTOINCREMENT,"
        " started INTEGER NOT NULL,"
        " decide_count INTEGER NOT NULL,"
        " tray_offset INTEGER NOT NULL,"
        " seed INTEGER NOT NULL,"
        " presses BLOB NOT NULL DEFAULT x'',"
        " ending INTEGER,"
        " answer INTEGER,"
        " ended INTEGER)",
        "CREATE TABLE lot ("
        " lottery INTEGER NOT NULL REFERENCES lottery (id) ON DELETE CASCADE,"
        " position INTEGER NOT NULL,"
        " text TEXT NOT NULL,"
        " PRIMARY KEY (lottery, position)) WITHOUT ROWID",
        "CREATE TABLE fall ("
        " lottery INTEGER NOT NULL REFERENCES lottery (id) ON DELETE CASCADE,"
        " seq INTEGER NOT NULL,"
        " lot INTEGER NOT NULL,"
        " after_press INTEGER NOT NULL,"
        " PRIMARY KEY (lottery, seq)) WITHOUT ROWID",
        "PRAGMA user_version = 1",
    };
    for (const char* sql : statements) {
        if (!Exec(db, QString::fromLatin1(sql), error))
            return false;
    }
    return true;
}

bool UpgradeFrom1(QSqlDatabase& db, QSqlError* error)
{
    // SQLite adds a NOT NULL column only with a default that is not null, which then holds for the
    // existing rows. asked_again_from has none and stays null in them.
    const char* const columns[] = {
        "ALTER TABLE lottery ADD COLUMN question TEXT NOT NULL DEFAULT ''",
        "ALTER TABLE lottery ADD COLUMN origin INTEGER NOT NULL DEFAULT 0",
        "ALTER TABLE lottery ADD COLUMN asked_again_from INTEGER",
        "ALTER TABLE lottery ADD COLUMN chain INTEGER NOT NULL DEFAULT 1",
        "ALTER TABLE lottery ADD COLUMN ask_key BLOB NOT NULL DEFAULT x''",
    };
    for (const char* sql : columns) {
        if (!Exec(db, QString::fromLatin1(sql), error))
            return false;
    }
    // The lotteries so far had no question: their keys are of their lots alone.
    std::vector<std::pair<qint64, QStringList>> lotteries;
    {
        // The order brings each lottery's rows together, so comparing with the last entry is
        // enough. The left join keeps a lottery without lots as one row with a null text: rows (1,
        // A), (1, B), (2, null) give 1 with A and B, and 2 with an empty list.
        QSqlQuery query(db);
        query.setForwardOnly(true);
        if (!query.exec(QStringLiteral("SELECT l.id, t.text FROM lottery l LEFT JOIN lot t ON "
                                       "t.lottery = l.id ORDER BY l.id, t.position"))) {
            *error = query.lastError();
            return false;
        }
        while (query.next()) {
            const qint64 id = query.value(0).toLongLong();
            if (lotteries.empty() || lotteries.back().first != id)
                lotteries.emplace_back(id, QStringList());
            if (!query.value(1).isNull())
                lotteries.back().second.append(query.value(1).toString());
        }
    }
    // Begun only after the reading query is gone, so the table is not changed while it is being
    // walked. Prepared once, then bound anew for each lottery.
    QSqlQuery update(db);
    if (!update.prepare(QStringLiteral("UPDATE lottery SET ask_key = ? WHERE id = ?"))) {
        *error = update.lastError();
        return false;
    }
    for (const auto& [id, lots] : lotteries) {
        update.bindValue(0, AskKey(QString(), lots));
        update.bindValue(1, id);
        if (!update.exec()) {
            *error = update.lastError();
            return false;
        }
    }
    // The index holds only answered lotteries (1 is Ending::Answered), so a query has to ask for
    // ending = 1 to make use of it.
    return Exec(db,
                QStringLiteral("CREATE INDEX lottery_answered ON lottery (ask_key, id) WHERE "
                               "ending = 1"),
                error)
           && Exec(db, QStringLiteral("PRAGMA user_version = 2"), error);
}

JournalFile::JournalFile() : m_name(NewConnectionName())
{
}

JournalFile::~JournalFile()
{
    Close();
}

JournalFile::Fault JournalFile::Classify(const QSqlError& error)
{
    // SQLite's extended codes carry the basic code in their low byte: 517, a kind of busy, gives
    // 5. An error without a number gives 0 and ends as Other.
    switch (error.nativeErrorCode().toInt() & 0xff) {
    case 5:  // SQLITE_BUSY
    case 6:  // SQLITE_LOCKED
        return Fault::Busy;
    case 13:  // SQLITE_FULL
        return Fault::DiskFull;
    case 3:   // SQLITE_PERM
    case 8:   // SQLITE_READONLY
    case 14:  // SQLITE_CANTOPEN
        return Fault::CannotWrite;
    case 11:  // SQLITE_CORRUPT
    case 26:  // SQLITE_NOTADB
        return Fault::Broken;
    default:
        return Fault::Other;
    }
}

JournalStatus JournalFile::OpenForRecording(const QString& path)
{
    Close();
    JournalStatus status;
    // Holds for each return below that does not set another state. The connection is left open
    // only when the state returned is Recording.
    status.state = JournalStatus::State::NotRecording;
    if (path.isEmpty()) {
        status.reason = JournalStatus::Reason::NoLocation;
        return status;
    }
    if (!QSqlDatabase::isDriverAvailable(Driver)) {
        status.reason = JournalStatus::Reason::Failed;
        status.detail = QStringLiteral("Qt's SQLite driver (QSQLITE) is not installed");
        return status;
    }
    QString why;
    if (!MakeFolder(QFileInfo(path).absolutePath(), &why)) {
        status.reason = JournalStatus::Reason::CannotWrite;
        status.detail = why;
        return status;
    }
    // A second round after a broken file was set aside; a third, should
    // another copy of the program have moved the file meanwhile.
    for (int round = 0; round < 3; ++round) {
        if (!MakeFile(path, &status))
            return status;
        // Taken before the check, which can be long, so that a file exchanged meanwhile is
        // noticed.
        const FileKey key = KeyOf(path);
        const Check check = CheckFile(path);
        if (check.outcome == Check::Broken) {
            // The verdict was on a file that is no longer at this path; what is there now has to
            // be examined itself before anything is moved.
            if (!(KeyOf(path) == key))
                continue;
            const QString kept = SetAside(path, &why);
            if (kept.isEmpty()) {
                status.reason = JournalStatus::Reason::CannotWrite;
                status.detail = why;
                return status;
            }
            // Stays in the status through the next round, so even a successful opening tells where
            // the broken journal went.
            status.brokenCopy = kept;
            continue;
        }
        if (check.outcome == Check::Error) {
            status.reason = ReasonOf(Classify(check.error));
            status.detail = Detail(check.error);
            return status;
        }
        status.fileVersion = check.version;
        // Decided before the writing connection is made, since even switching to WAL could change
        // a file this version does not know.
        if (check.version > Version) {
            status.state = JournalStatus::State::ReadOnly;
            status.reason = JournalStatus::Reason::NewerVersion;
            return status;
        }

        m_db = QSqlDatabase::addDatabase(Driver, m_name);
        m_db.setDatabaseName(path);
        m_db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(BusyTimeoutMs));
        QSqlError error;
        int version = 0;
        // The encoding holds for a new file only, and keeps any text exactly.
        const bool ready =
            m_db.open() && Exec(m_db, QStringLiteral("PRAGMA encoding = 'UTF-16le'"), &error)
            && Exec(m_db, QStringLiteral("PRAGMA journal_mode = WAL"), &error)
            && Exec(m_db, QStringLiteral("PRAGMA synchronous = NORMAL"), &error)
            && Exec(m_db, QStringLiteral("PRAGMA wal_autocheckpoint = 0"), &error)
            && Exec(m_db, QStringLiteral("PRAGMA foreign_keys = ON"), &error)
            && Exec(m_db, QStringLiteral("PRAGMA secure_delete = ON"), &error)
            && Exec(m_db, QStringLiteral("BEGIN IMMEDIATE"), &error)
            && ReadInt(m_db, QStringLiteral("PRAGMA user_version"), &version, &error);
        if (!ready) {
            // A failed open leaves its error with the connection, not in error; it has to be
            // fetched before Close drops the connection.
            if (!error.isValid())
                error = m_db.lastError();
            status.reason = ReasonOf(Classify(error));
            status.detail = Detail(error);
            Close();
            return status;
        }
        // Another copy may have made or upgraded it since the check.
        bool done = true;
        // A new file goes through version 1 as well, so both ways end with the same tables. At the
        // current version nothing is done, and the commit merely ends the transaction.
        if (version == 0)
            done = CreateVersion1(m_db, &error) && UpgradeFrom1(m_db, &error);
        else if (version == 1)
            done = UpgradeFrom1(m_db, &error);
        if (version > Version) {
            // Closing with the transaction still open rolls it back, so the newer journal keeps
            // its tables as they were.
            Close();
            status.fileVersion = version;
            status.state = JournalStatus::State::ReadOnly;
            status.reason = JournalStatus::Reason::NewerVersion;
            return status;
        }
        // Creation or upgrade takes effect as a whole or not at all: after a failure, Close rolls
        // back, and the next opening starts again from the old version.
        if (!done || !Exec(m_db, QStringLiteral("COMMIT"), &error)) {
            status.reason = ReasonOf(Classify(error));
            status.detail = Detail(error);
            Close();
            return status;
        }
        status.state = JournalStatus::State::Recording;
        status.reason = JournalStatus::Reason::None;
        status.fileVersion = Version;
        return status;
    }
    // Reached only when all three rounds found a broken file.
    status.reason = JournalStatus::Reason::Failed;
    status.detail = QStringLiteral("the journal was moved or broken again while it was opened");
    return status;
}

bool JournalFile::OpenForReading(const QString& path, QString* why)
{
    Close();
    // The text is made before the call, so a message drawn from m_db is complete by the time Close
    // lets the connection go.
    auto fail = [&](const QString& text) {
        if (why)
            *why = text;
        Close();
        return false;
    };
    // A folder is refused here too, before any connection is made.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return fail(QStringLiteral("no journal at %1").arg(QDir::toNativeSeparators(path)));
    if (!QSqlDatabase::isDriverAvailable(Driver))
        return fail(QStringLiteral("Qt's SQLite driver (QSQLITE) is not installed"));
    m_db = QSqlDatabase::addDatabase(Driver, m_name);
    m_db.setDatabaseName(path);
    m_db.setConnectOptions(
        QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=%1").arg(BusyTimeoutMs));
    if (!m_db.open())
        return fail(Detail(m_db.lastError()));
    QSqlError error;
    int version = 0;
    if (!ReadInt(m_db, QStringLiteral("PRAGMA user_version"), &version, &error))
        return fail(Detail(error));
    // Older files lack the columns added by the upgrade, and a read-only connection cannot add
    // them. A newer version is let through.
    if (version < Version)
        return fail(QStringLiteral("the journal is of version %1").arg(version));
    return true;
}

void JournalFile::Close()
{
    // Nothing was added under m_name yet, or it has been removed already, so Close may be called
    // repeatedly.
    if (!m_db.isValid())
        return;
    m_db.close();
    // Our handle has to go before the name is removed, or Qt would find the connection still in
    // use. Queries made on it should be gone by then too.
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_name);
}

bool JournalFile::IsOpen() const
{
    // Between addDatabase and a successful open the handle is valid but not open, so both are
    // asked.
    return m_db.isValid() && m_db.isOpen();
}
