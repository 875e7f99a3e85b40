// SPDX-FileCopyrightText: 2026 ソラリム制作室
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "record.h"

#include <QIODevice>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTimeZone>

class JournalReader;

// The journal as CSV, for spreadsheets and for anyone who wants to check a
// result with the program.
//
// The file: UTF-8 with a byte-order mark (so that spreadsheets in Japanese
// locales read it as UTF-8), RFC 4180: CRLF after every record, the header
// included; a field holding a comma, a double quote, CR or LF is put in
// double quotes, its double quotes doubled. Lone UTF-16 surrogates, which
// UTF-8 cannot hold, become U+FFFD.
//
// Texts of the user's (question, lots, answer) that begin with =, +, -, @,
// TAB, CR or an apostrophe get an apostrophe in front, so that no spreadsheet
// takes them for a formula; taking away one leading apostrophe from such a
// field gives the text exactly. Numbers are written as they are.
//
// One record a lottery, oldest first, with these fields:
//   番号         its number in the journal
//   開始         when it started: ISO 8601, local time with its offset
//   お伺い       the question
//   由来         ウイザード, 同じ籤でもう一度, 答えを除いてもう一度 or この籤でもう一度
//   元の番号     the number of the lottery it was asked again from, or empty
//   順位         1, or n for the lottery that ranks the n-th lot (答えを除いて)
//   何度目       1, or n when n - 1 earlier answered lotteries had the same
//                question and lots
//   決める回数   the falls that decide
//   盆のずれ     the tray's offset at the start, in twips
//   種           the random seed: 0x and 16 hexadecimal digits (as a
//                number, a spreadsheet would round it)
//   押した順     the presses, one letter each: L and R for "＜" and "＞"
//                pressed by the user, l and r for the same by an auto tick
//   籤の数       how many lots
//   籤1 … 籤10   the lots' texts; empty past the last lot
//   回数1 … 回数10 how often each lot fell; empty past the last lot
//   落ちた順     each fall as lot@press, lot numbered from 1 and press the
//                number of presses made by then: "2@17 1@40"
//   結末         答え, 終了 (the program ended), 新しい籤, 窓を閉じた, or 途中
//                when no end was recorded
//   答え         the answered lot's text, or 未決
//   答えの籤     the answered lot's number from 1, or empty
//   終わり       when it ended, as 開始, or empty
class JournalCsvWriter {
public:
    explicit JournalCsvWriter(QIODevice& out, const QTimeZone& zone = QTimeZone::systemTimeZone());
    // The byte-order mark and the header go before the first lottery.
    bool Write(const LotteryRecord& lottery);
    // Writes the header if no lottery was written; false if any write failed.
    bool Finish();

    static QStringList Header();
    // One field of the user's text, guarded and quoted as need be.
    static QString TextField(const QString& text);
    // One field as RFC 4180 has it: quoted only when it must be.
    static QString Quoted(const QString& field);

private:
    bool Begin();
    bool Line(const QStringList& fields);

    QIODevice& m_out;
    QTimeZone m_zone;
    bool m_begun = false;
    bool m_ok = true;
};

// The whole journal (ids empty) or these lotteries, oldest first.
bool ExportJournalCsv(JournalReader& reader, QIODevice& out, const QList<qint64>& ids = {},
                      const QTimeZone& zone = QTimeZone::systemTimeZone());
