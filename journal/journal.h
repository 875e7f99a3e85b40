// SPDX-FileCopyrightText: 2026 ソラリム制作室
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "record.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>

// The journal of lotteries (伺い帳): one SQLite file that every lottery is
// recorded in as it is played. The tray's side tells it what happens; the
// windows read it through JournalModel and JournalReader and never write to
// it, except to delete. It shows nothing itself: what went wrong is in
// Status() and StatusChanged, for the windows to show.
//
// The recorder's calls, in the order things happen:
//
//   Journal journal(DefaultJournalPath());
//   const LotteryId id = journal.LotteryStarted(
//       {question, lots, decideCount, trayOffset, seed, Origin::Wizard});
//   journal.Pressed(id, 1, false);   // each press: "＞" by the user
//   journal.Fell(id, 2);             // each fall, before its tally box shows
//   journal.Answered(id, 2);         // before the answer box shows
//   // or, unanswered: journal.Ended(id, Ending::NewLottery);
//
// Recording never holds up the lottery. The file is opened, checked and
// upgraded on a thread of its own, and everything is written there, in the
// order told. Each start, fall and end is committed before its call
// returns, unless the file is busy for longer than FallWait or still being
// opened; then the call returns and the commit follows as soon as it can. A
// committed fall survives the program being killed; presses since the last
// fall are held in memory and written with the next fall or the end.
//
// The file: WAL, synchronous=NORMAL and a busy timeout, so that two copies
// of the program record into the same journal at once; SQLite's checkpoint
// runs after each lottery's end, never in a fall's commit. The folder is
// made 0700 and the file 0600 (its -wal and -shm take the file's). The
// schema version is PRAGMA user_version: an older journal is upgraded in
// place, a newer one only read.
//
// Faults, each with its outcome in Status():
// - a file that is not a database, is not a journal or fails SQLite's
//   integrity check: it is renamed beside itself with the local time
//   (journal.sqlite.broken-20270101-120000, its -wal and -shm with it) and a
//   new journal begins; brokenCopy says where the old one is;
// - a folder or file that cannot be made or written, a write that fails (a
//   full disk), no place for the file at all: state NotRecording for the
//   rest of the run, and why; lotteries play as always;
// - a journal of a newer version: state ReadOnly; it is never changed.

// A lottery of this run as the tray's side knows it; 0 is none. Not the
// number the lottery gets in the journal (LotteryRecord::id), which is only
// known once the row is written.
using LotteryId = quint64;

struct JournalStatus {
    enum class State {
        Opening,       // being opened and checked; what is told meanwhile is held
        Recording,     // every lottery is recorded
        NotRecording,  // nothing is recorded this run; reason says why
        ReadOnly,      // written by a newer version: read, never changed
    };
    enum class Reason {
        None,
        NoLocation,    // no folder to keep it in (no HOME, say)
        CannotWrite,   // the folder or the file cannot be made or written
        DiskFull,      // the disk (or the user's quota) is full
        NewerVersion,  // with ReadOnly
        Failed,        // another fault of the file or of SQLite
    };
    State state = State::Opening;
    Reason reason = Reason::None;
    QString detail;       // the system's or SQLite's own words, untranslated
    QString brokenCopy;   // a broken journal was kept here this run; empty if not
    int fileVersion = 0;  // the file's schema version, once opened

    friend bool operator==(const JournalStatus&, const JournalStatus&) = default;
};

// What the tray's side tells when a lottery starts.
struct LotteryStart {
    QString question;
    QStringList lots;  // 0 to 10 texts; any more and nothing is recorded
    int decideCount = 0;
    int trayOffset = 0;  // TrayOffset as the lottery starts
    quint64 seed = 0;    // what the lottery's random source was seeded with
    Origin origin = Origin::Wizard;
    // SameLots and WithoutAnswer: the lottery of this run it was asked again from.
    LotteryId askedAgainFrom = 0;
    // FromJournal: the journal's number of the lottery chosen in its window;
    // SameLots and WithoutAnswer after a kept lottery was played back: that
    // one's number, in place of askedAgainFrom.
    qint64 storedAskedAgainFrom = 0;
};

// $XDG_DATA_HOME/solarim/journal.sqlite (GenericDataLocation and the
// application's name, whatever its organisation); empty when there is no
// home to keep it in.
QString DefaultJournalPath();

class JournalWorker;
struct JournalShared;

class Journal : public QObject {
    Q_OBJECT

public:
    // How long a start, a fall or an end waits for its commit at most.
    static constexpr std::chrono::milliseconds FallWait{50};

    // Starts opening the journal at path (empty: none to keep) and returns
    // at once.
    explicit Journal(const QString& path, QObject* parent = nullptr);
    // Writes what is held and closes the file. Lotteries not ended stay
    // unfinished, with no end recorded.
    ~Journal() override;
    Journal(const Journal&) = delete;
    Journal& operator=(const Journal&) = delete;

    // How long a start, a fall or an end waits for its commit at most:
    // FallWait unless set; milliseconds::max() waits for every commit.
    void SetCommitWait(std::chrono::milliseconds wait) { m_commitWait = wait; }

    QString Path() const { return m_path; }
    JournalStatus Status() const;

    // The recorder's calls, in the order things happen. Calls for a lottery
    // that has ended, or for id 0, are ignored.
    LotteryId LotteryStarted(const LotteryStart& start);
    // A press of rock button index (0 "＜", 1 "＞"); held until the next fall.
    void Pressed(LotteryId id, int index, bool byTick);
    // Lot number lot fell in the step of the latest press; committed at once.
    void Fell(LotteryId id, int lot);
    // The lottery's answer was announced; it has ended. Later answers of the
    // same lottery (a decide count of 0 announces several) are ignored.
    void Answered(LotteryId id, int lot);
    // The lottery ended unanswered (ProgramEnded, NewLottery, WindowClosed).
    void Ended(LotteryId id, Ending reason);

    // The journal window's deletions; each returns when done, false if the
    // file could not be changed. The model hears of them by the signals.
    bool Delete(const QList<qint64>& ids);
    bool ClearAll();

    // Waits until everything told so far has been written (or given up).
    void Flush();
    // The same for at most limit, while the file is still being opened too:
    // what a program about to end can spare.
    void Flush(std::chrono::milliseconds limit);

signals:
    // Queued from the journal's thread; Status() is already the new one.
    void StatusChanged(const JournalStatus& status);
    // A lottery's row was written or changed: its journal number.
    void LotteryWritten(qint64 id);
    void LotteriesDeleted(const QList<qint64>& ids);
    void Cleared();

private:
    // A lottery of this run that has not ended: what the file is brought up to.
    struct Open {
        QList<Press> presses;
        QList<Fall> falls;
        Ending ending = Ending::None;
        int answer = -1;
        qint64 endedMs = 0;
    };
    quint64 Post(std::function<void(JournalWorker&)> job);
    void WaitFor(quint64 job, std::chrono::milliseconds limit);
    void PostSnapshot(LotteryId id, const Open& open);

    QString m_path;
    std::shared_ptr<JournalShared> m_shared;
    JournalWorker* m_worker = nullptr;
    class QThread* m_thread = nullptr;
    std::chrono::milliseconds m_commitWait = FallWait;
    quint64 m_posted = 0;
    LotteryId m_lastId = 0;
    QHash<LotteryId, Open> m_open;
};
