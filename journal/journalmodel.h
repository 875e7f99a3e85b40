// SPDX-FileCopyrightText: 2026 ソラリム制作室
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "journal.h"
#include "journalreader.h"

#include <QAbstractTableModel>
#include <QIODevice>
#include <QList>

#include <optional>

// The journal's lotteries for the journal window's table, newest first. Rows
// are read a page at a time as the view asks for them (canFetchMore and
// fetchMore, each page the next PageSize lotteries below the last one read),
// so opening it costs the same however long the journal. It follows the
// journal: lotteries being recorded appear at the top and change as they
// go, deletions leave.
//
// Columns: When (local date and time), Question, Lots (joined by 、),
// Answer (the answered lot, or 未決), Falls (how many in all) and Note:
// n度目 when n - 1 earlier answered lotteries had the same question and
// lots (in any order), n番目 for the n-th lottery of a chain of
// 答えを除いてもう一度. The vertical header gives each lottery's number.
class JournalModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { When, Question, Lots, Answer, Falls, Note, ColumnCount };
    enum Role {
        IdRole = Qt::UserRole + 1,  // the lottery's number (qint64), any column
        AnsweredRole,               // bool
        AskedTimesRole,             // int, n of n度目
        ChainRole,                  // int, n of n番目
    };
    static constexpr int PageSize = 100;

    // Reads the journal's file once it is open, and follows its signals.
    explicit JournalModel(Journal& journal, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

    // Whether there is a journal to read at all.
    bool IsReadable() const { return m_reader.IsOpen(); }
    qint64 IdAt(int row) const;
    int RowOf(qint64 id) const;  // -1 when not read yet
    // The lottery of a row whole: each lot with its count, seed, offset,
    // presses, falls and ending.
    std::optional<LotteryRecord> Record(int row);
    // Through the journal; false when the file could not be changed.
    bool DeleteRows(const QList<int>& rows);
    bool ClearAll();
    // CSV (see JournalCsvWriter) of these rows, or of the whole journal.
    bool ExportCsv(QIODevice& out, const QList<int>& rows = {});
    // Reads afresh what another copy of the program may have recorded.
    void Refresh();

private:
    void Reopen();
    void TakeNewer();
    void Rewrite(qint64 id);
    void Forget(const QList<qint64>& ids);

    Journal& m_journal;
    JournalReader m_reader;
    QList<LotterySummary> m_rows;
    bool m_atEnd = true;
};
