// SPDX-FileCopyrightText: 2026 ソラリム制作室
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "record.h"
#include "store.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

// Reads a journal, never writing to it and never making a file: a
// connection of its own, read only, for the thread that opened it. Each
// call reads one consistent state of the file, whatever is being recorded
// meanwhile. Lotteries are newest first unless said otherwise.
class JournalReader {
public:
    JournalReader() = default;
    JournalReader(const JournalReader&) = delete;
    JournalReader& operator=(const JournalReader&) = delete;

    // False, and why, when there is no journal of this or a newer version.
    bool Open(const QString& path, QString* why = nullptr);
    bool IsOpen() const { return m_file.IsOpen(); }
    void Close() { m_file.Close(); }

    // The lotteries below number before (0: from the newest), at most limit:
    // the table's next page.
    QList<LotterySummary> Page(qint64 before, int limit);
    // The lotteries above number after, at most limit, the nearest to it.
    QList<LotterySummary> Newer(qint64 after, int limit);
    std::optional<LotterySummary> Summary(qint64 id);
    // One lottery whole, for the detail and for playback.
    std::optional<LotteryRecord> Record(qint64 id);
    // Each of ids, or every lottery when ids is empty, oldest first, until
    // visit returns false. False when the file could not be read.
    bool ForEach(const QList<qint64>& ids, const std::function<bool(const LotteryRecord&)>& visit);
    qint64 Count();

private:
    QList<LotterySummary> Summaries(const QString& where, qint64 bound, bool ascending, int limit);

    JournalFile m_file;
};
