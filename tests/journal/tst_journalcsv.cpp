// SPDX-FileCopyrightText: 2026 ソラリム制作室
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The journal as CSV: byte for byte for awkward texts, the formula guard,
// and a whole journal written out and read back by an RFC 4180 reader.
#include "journalcsv.h"
#include "journalfixture.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QTest>

namespace {

// A fixed offset of nine hours, so expected times don't hang on the time zone of the machine:
// 03:00 UTC reads 12:00+09:00.
const QTimeZone Tokyo(9 * 3600);

// RFC 4180 read back: records of fields; false when the text breaks the rules.
bool ParseCsv(const QString& text, QList<QStringList>* records)
{
    // The quoted flag holds while the reader is between quotes. wasQuoted outlives the closing
    // quote until the field ends, so that only a comma or CRLF may follow it.
    QStringList record;
    QString field;
    bool quoted = false;
    bool wasQuoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            // Between quotes commas and line breaks are plain text. Two quotes in a row stand for
            // one, and ++i skips the second: "say ""hi""" reads back as say "hi".
            if (c != QLatin1Char('"'))
                field.append(c);
            else if (i + 1 < text.size() && text[i + 1] == QLatin1Char('"'))
                field.append(text[++i]);
            else
                quoted = false;
        } else if (c == QLatin1Char('"')) {
            if (!field.isEmpty() || wasQuoted)
                return false;
            quoted = wasQuoted = true;
        } else if (c == QLatin1Char(',')) {
            record.append(field);
            field.clear();
            wasQuoted = false;
        } else if (c == QLatin1Char('\r')) {
            // A bare CR outside quotes is refused, also as the last character, where there is no
            // next one to look at.
            if (i + 1 >= text.size() || text[i + 1] != QLatin1Char('\n'))
                return false;
            // Step over the LF of the pair, or the next turn would refuse it as a bare one.
            ++i;
            record.append(field);
            records->append(record);
            record.clear();
            field.clear();
            wasQuoted = false;
        } else if (c == QLatin1Char('\n') || wasQuoted) {
            // Either a bare LF or text after a closing quote, as in "a"b.
            return false;
        } else {
            field.append(c);
        }
    }
    // Text left over means the last record lacked its CRLF: a,b alone fails here. An empty text
    // passes with no records, so callers check the count as well.
    return !quoted && field.isEmpty() && record.isEmpty();
}

// The text as it was, the guard's apostrophe taken away.
QString Unguarded(const QString& field)
{
    // The second character decides: ''q loses one apostrophe and becomes 'q, while 'q itself
    // stays. The size test comes first because field[1] must exist; a lone apostrophe is returned
    // as it is.
    if (field.size() >= 2 && field[0] == QLatin1Char('\'')
        && QStringLiteral("=+-@\t\r'").contains(field[1]))
        return field.mid(1);
    return field;
}

LotteryRecord Awkward()
{
    LotteryRecord r;
    r.id = 7;
    r.started = QDateTime(QDate(2027, 1, 1), QTime(3, 0, 0, 123), Qt::UTC);
    r.question = QStringLiteral("=今日は?");
    // Nine lots, one short of the ten lot columns, so the last column must come out empty. Among
    // them are texts that need quotes, texts that need the guard, one that needs both (CR first),
    // and a plus sign that isn't first and needs neither.
    r.lots = QStringList{
        QStringLiteral("a,b"),     QStringLiteral("say \"hi\""), QStringLiteral("-1"),
        QStringLiteral("行\r\n2"), QStringLiteral("@x"),         QStringLiteral("\tTAB"),
        QStringLiteral("'q"),      QStringLiteral("🎍+"),         QStringLiteral("\rcarriage")};
    // Runs parallel to the lots and agrees with the falls below: lot 0 fell twice, lot 1 once.
    // With a decideCount of 2 the third fall settles answer 0.
    r.counts = {2, 1, 0, 0, 0, 0, 0, 0, 0};
    r.decideCount = 2;
    r.trayOffset = -50;
    // The leading zero digit shows whether the seed is padded to sixteen digits.
    r.seed = 0x0123456789ABCDEFULL;
    r.origin = Origin::WithoutAnswer;
    r.askedAgainFrom = 5;
    r.chain = 2;
    r.askedTimes = 3;
    r.presses = *PressesFromText(QStringLiteral("LRlr"));
    // Lot index from zero, then the press. The CSV counts lots from one, so {1, 3} is written as
    // 2@3.
    r.falls = {{0, 2}, {1, 3}, {0, 4}};
    r.ending = Ending::Answered;
    r.answer = 0;
    r.ended = QDateTime(QDate(2027, 1, 1), QTime(3, 0, 5), Qt::UTC);
    return r;
}

}  // namespace

// Checks the CSV from single fields up to whole exports: TextField alone, then records built by
// hand and given to JournalCsvWriter, then journals stored in a file and exported through
// JournalReader. The first two kinds compare exact text, so a moved column or a changed quote
// fails. The exports are read back with ParseCsv and Unguarded, which share no code with the
// writer, and fields are mostly looked up by header name.
class TstJournalCsv : public QObject {
    Q_OBJECT

private slots:
    void byteForByte();
    void textField_data();
    void textField();
    void unansweredAndUnended();
    void wholeJournalReadBack();
    void selectionAndEmpty();
};

void TstJournalCsv::byteForByte()
{
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    JournalCsvWriter writer(out, Tokyo);
    QVERIFY(writer.Write(Awkward()));
    QVERIFY(writer.Finish());
    // Three bytes of UTF-8 byte order mark, the header, then the record. The answer appears twice,
    // as quoted text and as the lot's number counted from one: index 0 gives "a,b" and 1.
    const QByteArray expected =
        QByteArray("\xEF\xBB\xBF")
        + QStringLiteral(
              "番号,開始,お伺い,由来,元の番号,順位,何度目,決める回数,盆のずれ,種,押した順,"
              "籤の数,籤1,籤2,籤3,籤4,籤5,籤6,籤7,籤8,籤9,籤10,回数1,回数2,回数3,回数4,"
              "回数5,回数6,回数7,回数8,回数9,回数10,落ちた順,結末,答え,答えの籤,終わり\r\n"
              "7,2027-01-01T12:00:00.123+09:00,'=今日は?,答えを除いてもう一度,5,2,3,2,-50,"
              "0x0123456789abcdef,LRlr,9,\"a,b\",\"say \"\"hi\"\"\",'-1,\"行\r\n2\",'@x,"
              "'\tTAB,''q,🎍+,\"'\rcarriage\",,2,1,0,0,0,0,0,0,0,,1@2 2@3 1@4,答え,"
              "\"a,b\",1,2027-01-01T12:00:05.000+09:00\r\n")
              .toUtf8();
    QCOMPARE(out.data(), expected);
}

void TstJournalCsv::textField_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("field");
    QTest::newRow("plain") << QStringLiteral("大吉") << QStringLiteral("大吉");
    // An empty text stays an empty field, without quotes.
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("equals") << QStringLiteral("=1+1") << QStringLiteral("'=1+1");
    QTest::newRow("plus") << QStringLiteral("+81") << QStringLiteral("'+81");
    QTest::newRow("minus") << QStringLiteral("-") << QStringLiteral("'-");
    QTest::newRow("at") << QStringLiteral("@A1") << QStringLiteral("'@A1");
    // A tab calls for the guard but not for quotes; the CR in the next row calls for both.
    QTest::newRow("tab") << QStringLiteral("\t=x") << QStringLiteral("'\t=x");
    QTest::newRow("cr, quoted") << QStringLiteral("\r=x") << QStringLiteral("\"'\r=x\"");
    // A leading apostrophe gets one more, so taking one away restores the text without doubt.
    QTest::newRow("apostrophe doubled") << QStringLiteral("'=x") << QStringLiteral("''=x");
    // The guard goes on before the quotes, so the apostrophe stands inside them.
    QTest::newRow("formula with a comma")
        << QStringLiteral("=SUM(A1,A2)") << QStringLiteral("\"'=SUM(A1,A2)\"");
    QTest::newRow("equals later") << QStringLiteral("a=b") << QStringLiteral("a=b");
    QTest::newRow("fullwidth equals") << QStringLiteral("＝吉") << QStringLiteral("＝吉");
    // One quote becomes four: the opening one, the doubled one and the closing one.
    QTest::newRow("quotes") << QStringLiteral("\"") << QStringLiteral("\"\"\"\"");
    QTest::newRow("lf") << QStringLiteral("a\nb") << QStringLiteral("\"a\nb\"");
    // Only the very first character counts for the guard; an equals sign after a space is left
    // alone.
    QTest::newRow("space first") << QStringLiteral(" =x") << QStringLiteral(" =x");
}

void TstJournalCsv::textField()
{
    QFETCH(QString, text);
    QFETCH(QString, field);
    QCOMPARE(JournalCsvWriter::TextField(text), field);
}

void TstJournalCsv::unansweredAndUnended()
{
    // Origin, chain, askedTimes, seed, answer and end keep their defaults, and the expected line
    // shows how each is written: the seed as sixteen zeros, the missing end as an empty field.
    LotteryRecord r;
    r.id = 12;
    // Nine hours later is already the next day and month, so the date must move along with the
    // hour.
    r.started = QDateTime(QDate(2027, 6, 30), QTime(23, 59, 59), Qt::UTC);
    r.lots = QStringList{QStringLiteral("甲"), QStringLiteral("乙")};
    r.counts = {0, 1};
    r.falls = {{1, 40}};
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    JournalCsvWriter writer(out, Tokyo);
    QVERIFY(writer.Write(r));
    // Read without calling Finish: Write must already have put header and record into the buffer.
    // Splitting at LF gives a third, empty piece after the last line end and leaves the CR on each
    // line.
    const QList<QByteArray> lines = out.data().split('\n');
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines[1],
             QStringLiteral("12,2027-07-01T08:59:59.000+09:00,,ウイザード,,1,1,0,0,"
                            "0x0000000000000000,,2,甲,乙,,,,,,,,,0,1,,,,,,,,,2@40,途中,未決,,\r")
                 .toUtf8());
}

void TstJournalCsv::wholeJournalReadBack()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("journal.sqlite"));
    const QString question = QStringLiteral("-それとも+？\r\n\"改行\"");
    {
        // The journal goes out of scope before the reader opens the file. No Flush is called, so
        // the test relies on its destruction to store everything.
        Journal journal(path);
        PlayAnswered(journal, MakeStart(AwkwardLots(), question));
        LotteryStart start = MakeStart({QStringLiteral("'"), QStringLiteral("=")});
        start.seed = 1;
        const LotteryId id = journal.LotteryStarted(start);
        // Six presses but a single fall and no answer, so this lottery must be exported as
        // undecided.
        PressAll(journal, id, QStringLiteral("rlrlRL"));
        journal.Fell(id, 1);
        journal.Ended(id, Ending::WindowClosed);
    }
    JournalReader reader;
    QVERIFY(reader.Open(path));
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    QVERIFY(ExportJournalCsv(reader, out));
    const QByteArray bytes = out.data();
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    QList<QStringList> records;
    // The byte order mark is cut off first, as ParseCsv would take it for part of the first field.
    QVERIFY(ParseCsv(QString::fromUtf8(bytes.mid(3)), &records));
    QCOMPARE(records.size(), 3);
    const QStringList header = JournalCsvWriter::Header();
    QCOMPARE(records[0], header);
    for (const QStringList& record : records)
        QCOMPARE(record.size(), header.size());
    // A name missing from the header gives index -1, so names here must match the header exactly.
    // The size check above keeps the other indexes in range.
    auto field = [&](int record, const QString& name) {
        return records[record][header.indexOf(name)];
    };
    QCOMPARE(Unguarded(field(1, QStringLiteral("お伺い"))), question);
    for (int i = 0; i < AwkwardLots().size(); ++i)
        QCOMPARE(Unguarded(field(1, QStringLiteral("籤%1").arg(i + 1))), AwkwardLots()[i]);
    QCOMPARE(field(1, QStringLiteral("籤7")), QString());
    // Base 0 lets the 0x prefix choose hexadecimal. The value lies above the signed 64-bit range,
    // so a seed squeezed through a signed number on its way out would show.
    QCOMPARE(field(1, QStringLiteral("種")).toULongLong(nullptr, 0), 0xFEDCBA9876543210ULL);
    QCOMPARE(field(1, QStringLiteral("盆のずれ")), QStringLiteral("-50"));
    QCOMPARE(field(1, QStringLiteral("押した順")), QStringLiteral("LRlrl"));
    QCOMPARE(field(1, QStringLiteral("落ちた順")), QStringLiteral("1@2 2@4 1@5"));
    QCOMPARE(field(1, QStringLiteral("回数1")), QStringLiteral("2"));
    QCOMPARE(Unguarded(field(1, QStringLiteral("答え"))), AwkwardLots()[0]);
    QCOMPARE(field(1, QStringLiteral("答えの籤")), QStringLiteral("1"));
    QCOMPARE(Unguarded(field(2, QStringLiteral("籤1"))), QStringLiteral("'"));
    QCOMPARE(Unguarded(field(2, QStringLiteral("籤2"))), QStringLiteral("="));
    QCOMPARE(field(2, QStringLiteral("種")), QStringLiteral("0x0000000000000001"));
    QCOMPARE(field(2, QStringLiteral("結末")), QStringLiteral("窓を閉じた"));
    QCOMPARE(field(2, QStringLiteral("答え")), QStringLiteral("未決"));
    QVERIFY(field(1, QStringLiteral("番号")).toLongLong()
            < field(2, QStringLiteral("番号")).toLongLong());
    // Nothing but the quoted fields holds a line break: each record ends in CRLF.
    QCOMPARE(bytes.count("\r\n"), 3 + 2);
}

void TstJournalCsv::selectionAndEmpty()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("journal.sqlite"));
    {
        Journal journal(path);
        for (int i = 0; i < 5; ++i)
            PlayAnswered(journal, MakeStart({QString::number(i), QStringLiteral("x")}));
        journal.Flush();
    }
    JournalReader reader;
    QVERIFY(reader.Open(path));
    // Newest first, so with lots named 0 to 4 page[0] holds "4" and page[3] holds "1".
    const QList<LotterySummary> page = reader.Page(0, 10);
    QCOMPARE(page.size(), 5);
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    // Chosen newest first, written oldest first, each once.
    QVERIFY(ExportJournalCsv(reader, out, {page[0].id, page[3].id, page[0].id}));
    QList<QStringList> records;
    QVERIFY(ParseCsv(QString::fromUtf8(out.data().mid(3)), &records));
    QCOMPARE(records.size(), 3);
    // Column 12 is the first lot, after the twelve columns from number to lot count.
    QCOMPARE(records[1][12], QStringLiteral("1"));
    QCOMPARE(records[2][12], QStringLiteral("4"));

    QBuffer empty;
    empty.open(QIODevice::WriteOnly);
    // With no record written, Finish alone must still produce the byte order mark and the header.
    JournalCsvWriter writer(empty);
    QVERIFY(writer.Finish());
    QCOMPARE(empty.data(),
             "\xEF\xBB\xBF"
                 + (JournalCsvWriter::Header().join(QLatin1Char(',')) + "\r\n").toUtf8());
}

QTEST_GUILESS_MAIN(TstJournalCsv)
#include "tst_journalcsv.moc"
