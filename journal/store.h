// SPDX-FileCopyrightText: 2026 ソラリム制作室
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "journal.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>

// The journal's file: its folder, its schema and versions, and the checks
// made before anything is written to it. One JournalFile is one connection,
// to be used on the thread that opened it.
//
// Schema version 2 (PRAGMA user_version), text stored as UTF-16:
//   lottery(id INTEGER PRIMARY KEY AUTOINCREMENT, started, decide_count,
//           tray_offset, seed, presses, ending, answer, ended,
//           question, origin, asked_again_from, chain, ask_key)
//   lot(lottery, position, text)             one row a lot
//   fall(lottery, seq, lot, after_press)     one row a fall, seq from 0
// Times are milliseconds since 1970 UTC; the seed is the 64 bits of the
// unsigned seed; presses are PressText() in ASCII, a blob; ending is the Ending value, NULL
// for none; ask_key is AskKey() of the question and lots. Version 1 had no
// question, origin, asked_again_from, chain or ask_key.
class JournalFile {
public:
    static constexpr int Version = 2;
    static constexpr int BusyTimeoutMs = 5000;

    // The connection gets a name of its own.
    JournalFile();
    ~JournalFile();
    JournalFile(const JournalFile&) = delete;
    JournalFile& operator=(const JournalFile&) = delete;

    // For recording: makes the folder and the file if need be, checks the
    // file, sets a broken one aside and begins afresh, upgrades an older
    // one. Open for writing when the state is Recording.
    JournalStatus OpenForRecording(const QString& path);
    // For reading alone (never makes or changes a file); false and why
    // when there is nothing to read.
    bool OpenForReading(const QString& path, QString* why = nullptr);
    void Close();
    bool IsOpen() const;
    QSqlDatabase& Database() { return m_db; }

    // What an error means for the journal.
    enum class Fault { Busy, DiskFull, CannotWrite, Broken, Other };
    static Fault Classify(const QSqlError& error);

private:
    QString m_name;
    QSqlDatabase m_db;
};

// Same question and same lots, in any order: the same key.
QByteArray AskKey(const QString& question, const QStringList& lots);

// The SQL of version 1 and the upgrade to the present version, for a
// connection already inside a transaction.
bool CreateVersion1(QSqlDatabase& db, QSqlError* error);
bool UpgradeFrom1(QSqlDatabase& db, QSqlError* error);
