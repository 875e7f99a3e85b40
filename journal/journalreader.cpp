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

// NULL becomes an invalid time, the mark of something that has not happened, such as the end of an
// unfinished lottery.
QDateTime FromMs(const QVariant& ms)
{
    if (ms.isNull())
        return {};
    return QDateTime::fromMSecsSinceEpoch(ms.toLongLong(), Qt::UTC);
}

// A number outside the known range counts as no end, so the cast cannot yield an ending that the
// callers' switches do not list.
Ending EndingOf(const QVariant& value)
{
    if (value.isNull())
        return Ending::None;
    const int ending = value.toInt();
    return ending >= int(Ending::Answered) && ending <= int(Ending::WindowClosed) ? Ending(ending)
                                                                                  : Ending::None;
}

// An unknown number falls back to Wizard.
Origin OriginOf(const QVariant& value)
{
    const int origin = value.toInt();
    return origin >= int(Origin::Wizard) && origin <= int(Origin::FromJournal) ? Origin(origin)
                                                                               : Origin::Wizard;
}

// A read transaction: every query inside it sees the same state of the file.
class Snapshot {
public:
    // Whether the transaction began is kept, so that the destructor does not commit one that was
    // not opened. If it did not begin, the queries still run, but each may see a different state
    // of the file.
    explicit Snapshot(QSqlDatabase& db) : m_db(db), m_open(db.transaction()) {}
    ~Snapshot()
    {
        if (m_open)
            m_db.commit();
    }
    // A copy would commit the same transaction a second time.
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

// Reads up to limit lotteries in two queries, one for the lotteries with their counts and one for
// their lots, and merges them; the result is newest first whichever way it was read. The condition
// is pasted into the SQL and must hold exactly one placeholder, for bound, and pick an unbroken
// run of numbers, because the lots are fetched by range.
QList<LotterySummary> JournalReader::Summaries(const QString& where, qint64 bound, bool ascending,
                                               int limit)
{
    QList<LotterySummary> rows;
    if (!IsOpen() || limit <= 0)
        return rows;
    QSqlDatabase& db = m_file.Database();
    // Declared before the queries so that it is destroyed after them: the statements are finished
    // by the time the transaction is committed.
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
        // Placeholders are numbered as they stand in the text: the condition's comes first, then
        // LIMIT's.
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
            // The answer column is read just for an answered lottery; otherwise -1 stands for no
            // lot.
            row.answer = row.ending == Ending::Answered ? query.value(4).toInt() : -1;
            row.origin = OriginOf(query.value(5));
            row.chain = query.value(6).toInt();
            row.falls = query.value(7).toInt();
            // The query counts earlier lotteries, so two before this one make it the third.
            row.askedTimes = query.value(8).toInt() + 1;
            rows.append(row);
        }
    }
    if (rows.isEmpty())
        return rows;
    // From here on the first row has the highest number, which both the range below and the merge
    // rely on.
    if (ascending)
        std::reverse(rows.begin(), rows.end());
    // The rows are every lottery between the first and the last.
    QSqlQuery lots(db);
    lots.setForwardOnly(true);
    lots.prepare(QStringLiteral("SELECT lottery, text FROM lot WHERE lottery BETWEEN ? AND ? "
                                "ORDER BY lottery DESC, position"));
    lots.bindValue(0, rows.last().id);
    lots.bindValue(1, rows.first().id);
    // Without the lots the rows would be incomplete, so none are returned.
    if (!lots.exec())
        return {};
    // Both lists run from the highest number down, so one forward pass is enough. With lotteries 9
    // and 7 and lots belonging to 9, 9 and 7, the first two go to row 0, then the index moves on
    // to row 1. A lottery without lots is stepped over and keeps an empty list.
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

// A bound of 0 or less asks for the newest page: the highest 64-bit number takes its place, and
// the condition then shuts out no ordinary number.
QList<LotterySummary> JournalReader::Page(qint64 before, int limit)
{
    return Summaries(QStringLiteral("l.id < ?"),
                     before > 0 ? before : std::numeric_limits<qint64>::max(), false, limit);
}

// Reads upwards so that the limit keeps the lotteries nearest the bound. After 100, with 101 to
// 350 waiting and a limit of 100, this gives 200 down to 101; reading downwards would give 350 to
// 251 and leave a gap.
QList<LotterySummary> JournalReader::Newer(qint64 after, int limit)
{
    return Summaries(QStringLiteral("l.id > ?"), after, true, limit);
}

// A failed query and a missing lottery both give nothing.
std::optional<LotterySummary> JournalReader::Summary(qint64 id)
{
    const QList<LotterySummary> rows = Summaries(QStringLiteral("l.id = ?"), id, false, 1);
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first();
}

namespace {

// The lottery's own columns, in the order RecordOf reads them.
const char RecordColumns[] =
    "l.id, l.started, l.question, l.decide_count, l.tray_offset, l.seed, l.origin, (SELECT p.id "
    "FROM lottery p WHERE p.id = l.asked_again_from), l.chain, l.presses, l.ending, l.answer, "
    "l.ended";

// Reads by position: 0 to 12 are RecordColumns and 13 is the AskedBefore count that Cursors puts
// after them, so a column added there moves the numbers here. Lots, counts and falls are filled in
// by the caller.
LotteryRecord RecordOf(const QSqlQuery& query)
{
    LotteryRecord record;
    record.id = query.value(0).toLongLong();
    record.started = FromMs(query.value(1));
    record.question = query.value(2).toString();
    record.decideCount = query.value(3).toInt();
    record.trayOffset = query.value(4).toInt();
    // SQLite's integers are signed, so a seed in the upper half of the range is stored as a
    // negative number; the cast brings it back, -1 becoming 0xffffffffffffffff.
    record.seed = quint64(query.value(5).toLongLong());
    record.origin = OriginOf(query.value(6));
    // The subquery gives NULL when the earlier lottery is no longer in the journal, and that reads
    // as 0, meaning none.
    record.askedAgainFrom = query.value(7).toLongLong();
    record.chain = query.value(8).toInt();
    const QVariant presses = query.value(9);
    // The column may come back as a blob or as text. If it cannot be parsed, the record keeps an
    // empty list of presses and the rest of it is still returned.
    record.presses = PressesFromText(presses.typeId() == QMetaType::QByteArray
                                         ? QString::fromLatin1(presses.toByteArray())
                                         : presses.toString())
                         .value_or(QList<Press>());
    record.ending = EndingOf(query.value(10));
    record.answer = record.ending == Ending::Answered ? query.value(11).toInt() : -1;
    record.ended = FromMs(query.value(12));
    record.askedTimes = query.value(13).toInt() + 1;
    return record;
}

// Needs counts to be sized to the lots beforehand. A fall with a lot number outside them stays in
// the list but is not counted.
void AddFall(LotteryRecord* record, const Fall& fall)
{
    record->falls.append(fall);
    if (fall.lot >= 0 && fall.lot < record->counts.size())
        ++record->counts[fall.lot];
}

// Lotteries, their lots and their falls, each in the lotteries' order, read
// side by side: the whole journal in three passes.
class Cursors {
public:
    // Prepares the three queries once, so that Start can run them again with other bounds. The
    // same condition serves all three tables by replacing l.id with lottery, so it may name no
    // other column of the lottery table.
    Cursors(QSqlDatabase& db, const QString& where) : m_lotteries(db), m_lots(db), m_falls(db)
    {
        for (QSqlQuery* query : {&m_lotteries, &m_lots, &m_falls})
            query->setForwardOnly(true);
        m_ok =
            m_lotteries.prepare(
                QStringLiteral("SELECT %1, %2 FROM lottery l WHERE %3 ORDER BY l.id")
                    .arg(QLatin1String(RecordColumns), QLatin1String(AskedBefore), where))
            && m_lots.prepare(
                QStringLiteral("SELECT lottery, text FROM lot WHERE %1 ORDER BY "
                               "lottery, position")
                    .arg(QString(where).replace(QLatin1String("l.id"), QLatin1String("lottery"))))
            && m_falls.prepare(
                QStringLiteral("SELECT lottery, lot, after_press FROM fall WHERE %1 "
                               "ORDER BY lottery, seq")
                    .arg(QString(where).replace(QLatin1String("l.id"), QLatin1String("lottery"))));
    }

    bool Start(const QVariantList& bounds)
    {
        for (QSqlQuery* query : {&m_lotteries, &m_lots, &m_falls}) {
            for (int i = 0; i < bounds.size(); ++i)
                query->bindValue(i, bounds[i]);
            // After a failure m_ok stays false, so the remaining queries are not run and Next
            // returns nothing.
            m_ok = m_ok && query->exec();
        }
        // m_lot and m_fall tell whether their query stands on a row not yet used. The first rows
        // are fetched here because Next looks at a row before moving on.
        m_lot = m_ok && m_lots.next();
        m_fall = m_ok && m_falls.next();
        return m_ok;
    }

    // The next lottery whole, or nothing at the end.
    std::optional<LotteryRecord> Next()
    {
        if (!m_ok || !m_lotteries.next())
            return std::nullopt;
        LotteryRecord record = RecordOf(m_lotteries);
        // Takes this lottery's lots and stops on the first row of a later one, which waits for the
        // next call, as a forward-only query cannot step back. Rows with a lower number belong to
        // no lottery returned here and are dropped.
        for (; m_lot && m_lots.value(0).toLongLong() <= record.id; m_lot = m_lots.next()) {
            if (m_lots.value(0).toLongLong() == record.id)
                record.lots.append(m_lots.value(1).toString());
        }
        // Has to come after the lots and before the falls: AddFall counts within this size, and a
        // lot that did not fall keeps 0.
        record.counts.fill(0, record.lots.size());
        for (; m_fall && m_falls.value(0).toLongLong() <= record.id; m_fall = m_falls.next()) {
            if (m_falls.value(0).toLongLong() == record.id)
                AddFall(&record, {m_falls.value(1).toInt(), m_falls.value(2).toInt()});
        }
        return record;
    }

private:
    QSqlQuery m_lotteries;
    QSqlQuery m_lots;
    QSqlQuery m_falls;
    bool m_ok = false;
    bool m_lot = false;
    bool m_fall = false;
};

}  // namespace

std::optional<LotteryRecord> JournalReader::Record(qint64 id)
{
    if (!IsOpen())
        return std::nullopt;
    QSqlDatabase& db = m_file.Database();
    Snapshot snapshot(db);
    Cursors cursors(db, QStringLiteral("l.id = ?"));
    if (!cursors.Start({id}))
        return std::nullopt;
    return cursors.Next();
}

// False means that the file is not open or a query could not be run; a visitor that stops early
// still gets true and has to remember its own reason. Numbers not in the journal are passed over.
bool JournalReader::ForEach(const QList<qint64>& ids,
                            const std::function<bool(const LotteryRecord&)>& visit)
{
    if (!IsOpen())
        return false;
    QSqlDatabase& db = m_file.Database();
    // Held for the whole walk, visits included, so lotteries recorded meanwhile do not appear
    // halfway through.
    Snapshot snapshot(db);
    if (ids.isEmpty()) {
        Cursors cursors(db, QStringLiteral("l.id > ?"));
        if (!cursors.Start({0}))
            return false;
        while (const std::optional<LotteryRecord> record = cursors.Next()) {
            if (!visit(*record))
                break;
        }
        return true;
    }
    // Sorting gives oldest first whatever the caller's order, and brings duplicates together so
    // that unique can drop them: 7, 3, 7 is visited as 3, 7.
    QList<qint64> chosen = ids;
    std::sort(chosen.begin(), chosen.end());
    chosen.erase(std::unique(chosen.begin(), chosen.end()), chosen.end());
    // One set of prepared queries serves the chosen lotteries in turn, with a new bound for each.
    Cursors cursors(db, QStringLiteral("l.id = ?"));
    for (const qint64 id : chosen) {
        if (!cursors.Start({id}))
            return false;
        if (const std::optional<LotteryRecord> record = cursors.Next(); record && !visit(*record))
            break;
    }
    return true;
}

// A single statement sees one state of the file by itself, so no Snapshot is needed. A journal
// that cannot be read counts as 0.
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
