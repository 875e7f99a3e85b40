// SPDX-FileCopyrightText: 2026 ソラリム制作室
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "journal.h"
#include "journalreader.h"

#include <QCryptographicHash>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <optional>

// Texts that have broken journals and spreadsheets elsewhere.
inline QStringList AwkwardLots()
{
    // Tests use these by their place, such as lots 4 and 5, and count falls for exactly six lots.
    // A change of order or number has to be carried into them.
    return {QStringLiteral("=1+1"),
            QStringLiteral("大吉、\"凶\", 'ok'"),
            QStringLiteral("🎍🦊 ｶﾀｶﾅ　かな"),
            QStringLiteral("-2\r\n行\t末"),
            QStringLiteral("@SUM(A1)"),
            QStringLiteral(" 前後の空白 ")};
}

// With the default decideCount of 2, the two falls of lot 0 in PlayAnswered are enough for an
// answer.
inline LotteryStart MakeStart(const QStringList& lots, const QString& question = QString(),
                              int decideCount = 2)
{
    LotteryStart start;
    start.question = question;
    start.lots = lots;
    start.decideCount = decideCount;
    start.trayOffset = -50;
    // The top bit is set, so the seed is beyond the signed 64-bit integers of SQLite and has to
    // survive being stored as a negative number.
    start.seed = 0xFEDCBA9876543210ULL;
    return start;
}

// Presses as the journal's letters, then the journal told of each.
inline void PressAll(Journal& journal, LotteryId id, const QString& letters)
{
    const auto presses = PressesFromText(letters);
    // A failed check leaves only this helper; the calling test is marked as failed but goes on.
    QVERIFY(presses);
    for (const Press& press : *presses)
        journal.Pressed(id, press.index, press.byTick);
}

// A lottery played to its answer: lot 0 falls twice, lot 1 once.
inline LotteryId PlayAnswered(Journal& journal, const LotteryStart& start)
{
    // The falls come after 2, 4 and 5 presses, so the record reads {0, 2}, {1, 4}, {0, 5} with the
    // presses LRlrl. Several tests compare with these numbers.
    const LotteryId id = journal.LotteryStarted(start);
    PressAll(journal, id, QStringLiteral("LR"));
    journal.Fell(id, 0);
    PressAll(journal, id, QStringLiteral("lr"));
    journal.Fell(id, 1);
    PressAll(journal, id, QStringLiteral("l"));
    journal.Fell(id, 0);
    journal.Answered(id, 0);
    return id;
}

// A file that cannot be opened gives an empty hash, so a file missing both before and after counts
// as unchanged.
inline QByteArray FileHash(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// Every lottery in the file, oldest first, through a reader of its own.
inline QList<LotteryRecord> ReadAll(const QString& path)
{
    // An empty list means either no lotteries or a file that did not open.
    JournalReader reader;
    QList<LotteryRecord> all;
    if (!reader.Open(path))
        return all;
    reader.ForEach({}, [&](const LotteryRecord& record) {
        all.append(record);
        // Returning true asks for the next record.
        return true;
    });
    return all;
}

// A connection of the test's own, for looking at the file beside the library.
class RawConnection {
public:
    // The object's address makes the name unique among living connections, so several can be open
    // at once.
    explicit RawConnection(const QString& path, const QString& options = QString())
        : m_name(QStringLiteral("test-%1").arg(quintptr(this)))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(path);
        // Options have an effect only when set before the connection is opened.
        db.setConnectOptions(options);
        m_open = db.open();
    }
    ~RawConnection()
    {
        // The handle is a temporary that is gone by the end of this line. Qt wants no handle left
        // in use when the connection is removed.
        QSqlDatabase::database(m_name, false).close();
        QSqlDatabase::removeDatabase(m_name);
    }
    // A copy would share the name, and the first one destroyed would remove the connection under
    // the other.
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool IsOpen() const { return m_open; }
    // The false keeps Qt from opening a closed connection by itself.
    QSqlDatabase Db() const { return QSqlDatabase::database(m_name, false); }
    bool Exec(const QString& sql)
    {
        QSqlQuery query(Db());
        const bool ok = query.exec(sql);
        if (!ok)
            qWarning() << sql << query.lastError().text();
        return ok;
    }
    // Gives the first column of the first row, or an invalid QVariant when the statement fails or
    // has no rows.
    QVariant Value(const QString& sql)
    {
        QSqlQuery query(Db());
        if (!query.exec(sql) || !query.next())
            return {};
        return query.value(0);
    }

private:
    QString m_name;
    bool m_open = false;
};
