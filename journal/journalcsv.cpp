// SPDX-FileCopyrightText: 2026 ソラリム制作室
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "journalcsv.h"

#include "journalreader.h"

namespace {

// Turns lotteries into CSV records and writes them to a device as they are read. The export passes
// Write to the reader as its visitor; Write goes through Begin, which puts out the byte-order mark
// and header once, then through Line, which joins and encodes the fields. The flag m_ok remembers
// a failed write: later lines are dropped, Write returns false to stop the reading, and Finish
// reports it. Finish comes last, as it also supplies the header when there was no lottery.
constexpr int MaxLots = 10;

QString OriginWord(Origin origin)
{
    switch (origin) {
    case Origin::SameLots:
        return QStringLiteral("同じ籤でもう一度");
    case Origin::WithoutAnswer:
        return QStringLiteral("答えを除いてもう一度");
    case Origin::FromJournal:
        return QStringLiteral("この籤でもう一度");
    case Origin::Wizard:
        break;
    }
    return QStringLiteral("ウイザード");
}

QString EndingWord(Ending ending)
{
    switch (ending) {
    case Ending::Answered:
        return QStringLiteral("答え");
    case Ending::ProgramEnded:
        return QStringLiteral("終了");
    case Ending::NewLottery:
        return QStringLiteral("新しい籤");
    case Ending::WindowClosed:
        return QStringLiteral("窓を閉じた");
    case Ending::None:
        break;
    }
    return QStringLiteral("途中");
}

}  // namespace

JournalCsvWriter::JournalCsvWriter(QIODevice& out, const QTimeZone& zone) : m_out(out), m_zone(zone)
{
}

QStringList JournalCsvWriter::Header()
{
    // Write appends its fields in this same order, so the two change together: 12 fields, twice
    // MaxLots, then 5, which makes 37.
    QStringList header{
        QStringLiteral("番号"),   QStringLiteral("開始"),       QStringLiteral("お伺い"),
        QStringLiteral("由来"),   QStringLiteral("元の番号"),   QStringLiteral("順位"),
        QStringLiteral("何度目"), QStringLiteral("決める回数"), QStringLiteral("盆のずれ"),
        QStringLiteral("種"),     QStringLiteral("押した順"),   QStringLiteral("籤の数")};
    for (int i = 1; i <= MaxLots; ++i)
        header.append(QStringLiteral("籤%1").arg(i));
    for (int i = 1; i <= MaxLots; ++i)
        header.append(QStringLiteral("回数%1").arg(i));
    header << QStringLiteral("落ちた順") << QStringLiteral("結末") << QStringLiteral("答え")
           << QStringLiteral("答えの籤") << QStringLiteral("終わり");
    return header;
}

QString JournalCsvWriter::Quoted(const QString& field)
{
    if (!field.contains(QLatin1Char(',')) && !field.contains(QLatin1Char('"'))
        && !field.contains(QLatin1Char('\r')) && !field.contains(QLatin1Char('\n')))
        return field;
    QString quoted = field;
    // The inner quotes are doubled before the outer pair goes on, or that pair would be doubled
    // too: a"b becomes "a""b".
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString JournalCsvWriter::TextField(const QString& text)
{
    static const QString formulaStarts = QStringLiteral("=+-@\t\r'");
    // The apostrophe goes on before quoting and so ends up inside the quotes: =1,2 becomes
    // "'=1,2". A leading apostrophe is guarded as well, or the text '=1 would look the same as a
    // guarded =1.
    if (!text.isEmpty() && formulaStarts.contains(text.front()))
        return Quoted(QLatin1Char('\'') + text);
    return Quoted(text);
}

// Joins the fields as they are, so text that may need quoting has to be quoted beforehand.
bool JournalCsvWriter::Line(const QStringList& fields)
{
    const QByteArray line = (fields.join(QLatin1Char(',')) + QLatin1String("\r\n")).toUtf8();
    // The device counts bytes, so its result is compared with the encoded line, and a short write
    // counts as failed.
    m_ok = m_ok && m_out.write(line) == line.size();
    return m_ok;
}

bool JournalCsvWriter::Begin()
{
    if (m_begun)
        return m_ok;
    m_begun = true;
    const QByteArray mark("\xEF\xBB\xBF");
    m_ok = m_out.write(mark) == mark.size();
    return Line(Header());
}

bool JournalCsvWriter::Write(const LotteryRecord& lottery)
{
    if (!Begin())
        return false;
    auto time = [&](const QDateTime& when) {
        return when.isValid() ? when.toTimeZone(m_zone).toString(Qt::ISODateWithMs) : QString();
    };
    QStringList fields{QString::number(lottery.id),
                       time(lottery.started),
                       TextField(lottery.question),
                       OriginWord(lottery.origin),
                       lottery.askedAgainFrom > 0 ? QString::number(lottery.askedAgainFrom)
                                                  : QString(),
                       QString::number(lottery.chain),
                       QString::number(lottery.askedTimes),
                       QString::number(lottery.decideCount),
                       QString::number(lottery.trayOffset),
                       QStringLiteral("0x%1").arg(lottery.seed, 16, 16, QLatin1Char('0')),
                       PressText(lottery.presses),
                       QString::number(lottery.lots.size())};
    // Padding to MaxLots keeps the later columns in place: with 3 lots, 籤4 to 籤10 are empty.
    for (int i = 0; i < MaxLots; ++i)
        fields.append(i < lottery.lots.size() ? TextField(lottery.lots[i]) : QString());
    for (int i = 0; i < MaxLots; ++i)
        fields.append(i < lottery.lots.size() && i < lottery.counts.size()
                          ? QString::number(lottery.counts[i])
                          : QString());
    QStringList falls;
    for (const Fall& fall : lottery.falls)
        falls.append(QStringLiteral("%1@%2").arg(fall.lot + 1).arg(fall.afterPress));
    fields.append(falls.join(QLatin1Char(' ')));
    fields.append(EndingWord(lottery.ending));
    // An answer past the last lot would index outside the list; such a lottery is written as 未決.
    const bool answered = lottery.Answered() && lottery.answer < lottery.lots.size();
    fields.append(answered ? TextField(lottery.lots[lottery.answer]) : QStringLiteral("未決"));
    fields.append(answered ? QString::number(lottery.answer + 1) : QString());
    fields.append(time(lottery.ended));
    return Line(fields);
}

bool JournalCsvWriter::Finish()
{
    return Begin() && m_ok;
}

bool ExportJournalCsv(JournalReader& reader, QIODevice& out, const QList<qint64>& ids,
                      const QTimeZone& zone)
{
    JournalCsvWriter writer(out, zone);
    const bool read =
        reader.ForEach(ids, [&](const LotteryRecord& lottery) { return writer.Write(lottery); });
    // ForEach also returns true when Write stopped it, so a failed write has to come from Finish.
    // Finish is evaluated first, which gives the output its header even if reading failed.
    return writer.Finish() && read;
}
