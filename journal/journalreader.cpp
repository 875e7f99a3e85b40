// SPDX-FileCopyrightText: 2026 ソラリム制作室
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "journalreader.h"

#include <QSqlQuery>

#include <algorithm>
#include <limits>

namespace {

// How many earlier answered lotteries had the same question and lots.
const char AskedBefore[] = "(SELECT count(*) FROM lottery e WHERE e.ask_key = l.ask_key "
                           "AND e.ending = 1 AND e.id < l.id)";

QDateTime FromMs(const QVariant& ms)
{
    if (ms.isNull())
        return {};
    return QDateTime::fromMSecsSinceEpoch(ms.toLongLong(), Qt::UTC);
}

Ending EndingOf(const QVariant& value)
{
    if (value.isNull())
        return Ending::None;
    const int ending = value.toInt();
    return ending >= int(Ending::Answered) && ending <= int(Ending::WindowClosed) ? Ending(ending)
                                                                                  : Ending::None;
}

Origin OriginOf(const QVariant& value)
{
    const int origin = value.toInt();
    return origin >= int(Origin::Wizard) && origin <= int(Origin::FromJournal) ? Origin(origin)
                                                                               : Origin::Wizard;
}

// A read transaction: every query inside it sees the same state of the file.
class Snapshot {
public:
    explicit Snapshot(QSqlDatabase& db) : m_db(db), m_open(db.transaction()) {}
    ~Snapshot()
    {
        if (m_open)
            m_db.commit();
    }
    Snapshot(const Snapshot&) = delete;
    Snapshot& operator=(const Snapshot&) = delete;

private:
    QSqlDatabase& m_db;
    bool m_open;
};

}  // namespace

bool JournalReader::Open(const QString& path, QString* why)
{
    return m_file.OpenForReading(path, why);
}

QList<LotterySummary> JournalReader::Summaries(const QString& where, qint64 bound, bool ascending,
                                               int limit)
{
    QList<LotterySummary> rows;
    if (!IsOpen() || limit <= 0)
        return rows;
    QSqlDatabase& db = m_file.Database();
    Snapshot snapshot(db);
    {
        QSqlQuery query(db);
        query.setForwardOnly(true);
        query.prepare(QStringLiteral("SELECT l.id, l.started, l.question, l.ending, l.answer, "
                                     "l.origin, l.chain, (SELECT count(*) FROM fall f WHERE "
                                     "f.lottery = l.id), %1 FROM lottery l WHERE %2 ORDER BY l.id "
                                     "%3 LIMIT ?")
                          .arg(QLatin1String(AskedBefore), where,
                               ascending ? QLatin1String("ASC") : QLatin1String("DESC")));
        query.bindValue(0, bound);
        query.bindValue(1, limit);
        if (!query.exec())
            return rows;
        while (query.next()) {
            LotterySummary row;
            row.id = query.value(0).toLongLong();
            row.started = FromMs(query.value(1));
            row.question = query.value(2).toString();
            row.ending = EndingOf(query.value(3));
            row.answer = row.ending == Ending::Answered ? query.value(4).toInt() : -1;
            row.origin = OriginOf(query.value(5));
            row.chain = query.value(6).toInt();
            row.falls = query.value(7).toInt();
            row.askedTimes = query.value(8).toInt() + 1;
            rows.append(row);
        }
    }
    if (rows.isEmpty())
        return rows;
    if (ascending)
        std::reverse(rows.begin(), rows.end());
    // The rows are every lottery between the first and the last.
    QSqlQuery lots(db);
    lots.setForwardOnly(true);
    lots.prepare(QStringLiteral("SELECT lottery, text FROM lot WHERE lottery BETWEEN ? AND ? "
                                "ORDER BY lottery DESC, position"));
    lots.bindValue(0, rows.last().id);
    lots.bindValue(1, rows.first().id);
    if (!lots.exec())
        return {};
    qsizetype at = 0;
    while (lots.next()) {
        const qint64 id = lots.value(0).toLongLong();
        while (at < rows.size() && rows[at].id > id)
            ++at;
        if (at < rows.size() && rows[at].id == id)
            rows[at].lots.append(lots.value(1).toString());
    }
    return rows;
}

QList<LotterySummary> JournalReader::Page(qint64 before, int limit)
{
    return Summaries(QStringLiteral("l.id < ?"),
                     before > 0 ? before : std::numeric_limits<qint64>::max(), false, limit);
}

QList<LotterySummary> JournalReader::Newer(qint64 after, int limit)
{
    return Summaries(QStringLiteral("l.id > ?"), after, true, limit);
}

std::optional<LotterySummary> JournalReader::Summary(qint64 id)
{
    const QList<LotterySummary> rows = Summaries(QStringLiteral("l.id = ?"), id, false, 1);
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first();
}

std::optional<LotteryRecord> JournalReader::Record(qint64 id)
{
    if (!IsOpen())
        return std::nullopt;
    QSqlDatabase& db = m_file.Database();
    Snapshot snapshot(db);
    LotteryRecord record;
    {
        QSqlQuery query(db);
        query.setForwardOnly(true);
        query.prepare(QStringLiteral("SELECT l.started, l.question, l.decide_count, l.tray_offset, "
                                     "l.seed, l.origin, (SELECT p.id FROM lottery p WHERE p.id = "
                                     "l.asked_again_from), l.chain, l.presses, l.ending, l.answer, "
                                     "l.ended, %1 FROM lottery l WHERE l.id = ?")
                          .arg(QLatin1String(AskedBefore)));
        query.bindValue(0, id);
        if (!query.exec() || !query.next())
            return std::nullopt;
        record.id = id;
        record.started = FromMs(query.value(0));
        record.question = query.value(1).toString();
        record.decideCount = query.value(2).toInt();
        record.trayOffset = query.value(3).toInt();
        record.seed = quint64(query.value(4).toLongLong());
        record.origin = OriginOf(query.value(5));
        record.askedAgainFrom = query.value(6).toLongLong();
        record.chain = query.value(7).toInt();
        record.presses = PressesFromText(query.value(8).toString()).value_or(QList<Press>());
        record.ending = EndingOf(query.value(9));
        record.answer = record.ending == Ending::Answered ? query.value(10).toInt() : -1;
        record.ended = FromMs(query.value(11));
        record.askedTimes = query.value(12).toInt() + 1;
    }
    QSqlQuery lots(db);
    lots.setForwardOnly(true);
    lots.prepare(QStringLiteral("SELECT text FROM lot WHERE lottery = ? ORDER BY position"));
    lots.bindValue(0, id);
    if (!lots.exec())
        return std::nullopt;
    while (lots.next())
        record.lots.append(lots.value(0).toString());
    record.counts.fill(0, record.lots.size());
    QSqlQuery falls(db);
    falls.setForwardOnly(true);
    falls.prepare(
        QStringLiteral("SELECT lot, after_press FROM fall WHERE lottery = ? ORDER BY seq"));
    falls.bindValue(0, id);
    if (!falls.exec())
        return std::nullopt;
    while (falls.next()) {
        const Fall fall{falls.value(0).toInt(), falls.value(1).toInt()};
        record.falls.append(fall);
        if (fall.lot >= 0 && fall.lot < record.counts.size())
            ++record.counts[fall.lot];
    }
    return record;
}

bool JournalReader::ForEach(const QList<qint64>& ids,
                            const std::function<bool(const LotteryRecord&)>& visit)
{
    if (!IsOpen())
        return false;
    QList<qint64> chosen = ids;
    std::sort(chosen.begin(), chosen.end());
    chosen.erase(std::unique(chosen.begin(), chosen.end()), chosen.end());
    QSqlDatabase& db = m_file.Database();
    // Every lottery: its numbers a page at a time, so that the whole journal
    // is never held at once.
    const bool all = ids.isEmpty();
    qsizetype next = 0;
    qint64 after = 0;
    for (;;) {
        QList<qint64> page;
        if (all) {
            QSqlQuery query(db);
            query.setForwardOnly(true);
            query.prepare(
                QStringLiteral("SELECT id FROM lottery WHERE id > ? ORDER BY id LIMIT 500"));
            query.bindValue(0, after);
            if (!query.exec())
                return false;
            while (query.next())
                page.append(query.value(0).toLongLong());
            if (page.isEmpty())
                return true;
            after = page.last();
        } else {
            if (next >= chosen.size())
                return true;
            page = chosen.mid(next, 500);
            next += page.size();
        }
        for (const qint64 id : page) {
            const std::optional<LotteryRecord> record = Record(id);
            if (record && !visit(*record))
                return true;
        }
    }
}

qint64 JournalReader::Count()
{
    if (!IsOpen())
        return 0;
    QSqlQuery query(m_file.Database());
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT count(*) FROM lottery")) || !query.next())
        return 0;
    return query.value(0).toLongLong();
}
