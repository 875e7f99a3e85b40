// SPDX-FileCopyrightText: 2026 ソラリム制作室
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "journalmodel.h"

#include "journalcsv.h"

#include <algorithm>

// Keeps a table of lottery summaries in step with the journal's file. Rows are read through
// m_reader and held in m_rows with their numbers falling, an order the lookups depend on:
// fetchMore adds older rows below, TakeNewer adds newer ones on top, and Rewrite and Forget change
// or remove rows already read. The journal's signals set these off; a deletion asked for here goes
// to the journal, and its rows leave when the signal comes back. While m_atEnd is false, the view
// may still ask for older rows.
JournalModel::JournalModel(Journal& journal, QObject* parent)
    : QAbstractTableModel(parent), m_journal(journal)
{
    connect(&journal, &Journal::StatusChanged, this, [this](const JournalStatus& status) {
        if (status.state != JournalStatus::State::Opening && !m_reader.IsOpen())
            Reopen();
    });
    // A number above the top row's is new; a lower one belongs to a row to be read again, or to
    // one not fetched yet, which Rewrite ignores. With no rows, m_atEnd tells an empty journal,
    // where the lottery is taken at once, from one whose first page is still to come and will
    // bring it.
    connect(&journal, &Journal::LotteryWritten, this, [this](qint64 id) {
        if (!m_reader.IsOpen())
            Reopen();
        else if (m_rows.isEmpty() ? m_atEnd : id > m_rows.first().id)
            TakeNewer();
        else
            Rewrite(id);
    });
    connect(&journal, &Journal::LotteriesDeleted, this, &JournalModel::Forget);
    // Nothing older is left to fetch, and with m_atEnd set the next lottery written is taken in by
    // TakeNewer.
    connect(&journal, &Journal::Cleared, this, [this] {
        beginResetModel();
        m_rows.clear();
        m_atEnd = true;
        endResetModel();
    });
    // The status may have changed before the connection above.
    if (journal.Status().state != JournalStatus::State::Opening)
        Reopen();
}

void JournalModel::Reopen()
{
    beginResetModel();
    m_rows.clear();
    m_reader.Open(m_journal.Path());
    // An opened file starts with no rows and more to fetch, so the view asks for the first page
    // itself.
    m_atEnd = !m_reader.IsOpen();
    endResetModel();
}

int JournalModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int JournalModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant JournalModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const LotterySummary& row = m_rows[index.row()];
    switch (role) {
    case IdRole:
        return row.id;
    case AnsweredRole:
        return row.Answered();
    case AskedTimesRole:
        return row.askedTimes;
    case ChainRole:
        return row.chain;
    case Qt::TextAlignmentRole:
        if (index.column() == Falls)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        break;
    default:
        return {};
    }
    switch (index.column()) {
    case When:
        return row.started.toLocalTime().toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
    case Question:
        return row.question;
    case Lots:
        return row.lots.join(QStringLiteral("、"));
    case Answer:
        return row.Answered() ? row.lots[row.answer] : tr("未決");
    case Falls:
        return role == Qt::DisplayRole ? QVariant(row.falls) : QVariant(QString::number(row.falls));
    case Note: {
        // Counts of 1 say nothing: askedTimes 3 with chain 1 gives 3度目, and both at 1 leave the
        // cell empty.
        QStringList notes;
        if (row.askedTimes > 1)
            notes.append(tr("%1度目").arg(row.askedTimes));
        if (row.chain > 1)
            notes.append(tr("%1番目").arg(row.chain));
        return notes.join(QStringLiteral("、"));
    }
    default:
        return {};
    }
}

QVariant JournalModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section >= 0 && section < m_rows.size()
                   ? QVariant(QString::number(m_rows[section].id))
                   : QVariant();
    switch (section) {
    case When:
        return tr("日時");
    case Question:
        return tr("お伺い");
    case Lots:
        return tr("籤");
    case Answer:
        return tr("答え");
    case Falls:
        return tr("落ちた回数");
    case Note:
        return tr("備考");
    default:
        return {};
    }
}

bool JournalModel::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && !m_atEnd;
}

void JournalModel::fetchMore(const QModelIndex& parent)
{
    if (parent.isValid() || m_atEnd)
        return;
    // The page is bounded by the last row's number, not by a row count, so rows added or removed
    // above do not shift it. With 250 lotteries the pages hold 100, 100 and 50, and the short one
    // sets m_atEnd; with 200, a third, empty page does.
    const QList<LotterySummary> page =
        m_reader.Page(m_rows.isEmpty() ? 0 : m_rows.last().id, PageSize);
    m_atEnd = page.size() < PageSize;
    if (page.isEmpty())
        return;
    beginInsertRows(QModelIndex(), int(m_rows.size()), int(m_rows.size() + page.size() - 1));
    m_rows.append(page);
    endInsertRows();
}

void JournalModel::TakeNewer()
{
    // Each batch is the one just above the top row, so putting it in front leaves no gap; 250 new
    // lotteries take three rounds.
    for (;;) {
        const QList<LotterySummary> newer =
            m_reader.Newer(m_rows.isEmpty() ? 0 : m_rows.first().id, PageSize);
        if (newer.isEmpty())
            return;
        beginInsertRows(QModelIndex(), 0, int(newer.size() - 1));
        m_rows = newer + m_rows;
        endInsertRows();
        if (newer.size() < PageSize)
            return;
    }
}

void JournalModel::Rewrite(qint64 id)
{
    const int row = RowOf(id);
    if (row < 0)
        return;
    const std::optional<LotterySummary> summary = m_reader.Summary(id);
    // A lottery that can no longer be read from the file leaves the table.
    if (!summary) {
        Forget({id});
        return;
    }
    m_rows[row] = *summary;
    emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
}

void JournalModel::Forget(const QList<qint64>& ids)
{
    QList<int> rows;
    for (const qint64 id : ids) {
        const int row = RowOf(id);
        if (row >= 0)
            rows.append(row);
    }
    // Removing from the bottom up keeps the remaining row numbers valid: with rows 2 and 5, taking
    // 2 first would move 5 to 4. Duplicates go, or a second removal would hit a neighbouring row.
    std::sort(rows.begin(), rows.end(), std::greater<>());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    for (const int row : rows) {
        beginRemoveRows(QModelIndex(), row, row);
        m_rows.removeAt(row);
        endRemoveRows();
    }
}

qint64 JournalModel::IdAt(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_rows[row].id : 0;
}

// The comparison is reversed to suit falling numbers. In 9, 7, 4 a search for 7 gives row 1, while
// 5 stops at 4, does not match and gives -1.
int JournalModel::RowOf(qint64 id) const
{
    // Newest first: the numbers fall row by row.
    const auto at =
        std::lower_bound(m_rows.begin(), m_rows.end(), id,
                         [](const LotterySummary& row, qint64 v) { return row.id > v; });
    return at != m_rows.end() && at->id == id ? int(at - m_rows.begin()) : -1;
}

std::optional<LotteryRecord> JournalModel::Record(int row)
{
    const qint64 id = IdAt(row);
    return id > 0 ? m_reader.Record(id) : std::nullopt;
}

bool JournalModel::DeleteRows(const QList<int>& rows)
{
    QList<qint64> ids;
    for (const int row : rows) {
        if (const qint64 id = IdAt(row))
            ids.append(id);
    }
    // The rows stay until LotteriesDeleted arrives. With no valid row there is nothing to do,
    // which counts as success.
    return ids.isEmpty() || m_journal.Delete(ids);
}

bool JournalModel::ClearAll()
{
    return m_journal.ClearAll();
}

bool JournalModel::ExportCsv(QIODevice& out, const QList<int>& rows)
{
    if (!m_reader.IsOpen())
        return false;
    QList<qint64> ids;
    for (const int row : rows) {
        if (const qint64 id = IdAt(row))
            ids.append(id);
    }
    // An empty list of ids means the whole journal to ExportJournalCsv, so a choice in which no
    // row is valid must stop here.
    if (!rows.isEmpty() && ids.isEmpty())
        return false;
    return ExportJournalCsv(m_reader, out, ids);
}

void JournalModel::Refresh()
{
    if (!m_reader.IsOpen()) {
        Reopen();
        return;
    }
    TakeNewer();
    // The numbers are collected first because Rewrite can remove rows, which must not happen while
    // m_rows is being walked.
    QList<qint64> open;
    for (const LotterySummary& row : m_rows) {
        if (row.ending == Ending::None)
            open.append(row.id);
    }
    for (const qint64 id : open)
        Rewrite(id);
}
