// SPDX-FileCopyrightText: 2026 ソラリム制作室
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "numbertext.h"

#include <QTest>

#include <limits>

// Tables of text and expected numbers fix how NumericValue() and WholeValue() read input, down to
// odd signs, character widths and sizes. Qt Test runs the slot ending in _data first, then the
// slot of the same name once per row, where QFETCH picks up the columns by name. A column's name
// and type must therefore agree in both slots. Rows share no state, so a new case needs only a new
// row.
class TstNumberText : public QObject {
    Q_OBJECT

private slots:
    void numericValue_data();
    void numericValue();
    void wholeValue_data();
    void wholeValue();
};

void TstNumberText::numericValue_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");

    // Reading goes as far as the text still forms a number and drops the rest; with no digit read
    // by then, the result is 0.
    QTest::newRow("empty") << QString() << 0.0;
    QTest::newRow("digits") << "42" << 42.0;
    QTest::newRow("leading zeros") << "007" << 7.0;
    QTest::newRow("fraction") << "2.5" << 2.5;
    QTest::newRow("point first") << ".5" << 0.5;
    QTest::newRow("point last") << "5." << 5.0;
    QTest::newRow("point alone") << "." << 0.0;
    QTest::newRow("second point stops") << "1.2.3" << 1.2;
    QTest::newRow("minus") << "-3" << -3.0;
    QTest::newRow("plus") << "+3" << 3.0;
    QTest::newRow("sign alone") << "-" << 0.0;
    // QCOMPARE takes -0.0 and 0.0 as equal, so this row depends on the sign check in
    // numericValue().
    QTest::newRow("minus zero is zero") << "-0" << 0.0;
    QTest::newRow("two signs") << "--3" << 0.0;
    QTest::newRow("sign after digits stops") << "3-4" << 3.0;
    QTest::newRow("letters after") << "3abc" << 3.0;
    QTest::newRow("letters first") << "abc3" << 0.0;
    QTest::newRow("blanks anywhere") << " 1 0 " << 10.0;
    QTest::newRow("blank between sign and digits") << "- 4" << -4.0;
    QTest::newRow("blank around point") << "2 . 5" << 2.5;
    QTest::newRow("tab and line feed") << "\t1\n2" << 12.0;
    // Unlike the tab and line feed above, which are skipped, a carriage return ends the number: 1,
    // not 12.
    QTest::newRow("carriage return stops") << "1\r2" << 1.0;
    QTest::newRow("comma stops") << "2,5" << 2.0;
    QTest::newRow("exponent not read") << "1e3" << 1.0;
    QTest::newRow("upper exponent not read") << "1E3" << 1.0;
    QTest::newRow("hex prefix not read") << "&H10" << 0.0;
    QTest::newRow("0x prefix not read") << "0x10" << 0.0;
    QTest::newRow("fullwidth digits") << QStringLiteral("１０") << 10.0;
    QTest::newRow("fullwidth point and sign") << QStringLiteral("－２．５") << -2.5;
    QTest::newRow("fullwidth plus") << QStringLiteral("＋３") << 3.0;
    QTest::newRow("mixed widths") << QStringLiteral("1０") << 10.0;
    QTest::newRow("ideographic space") << QStringLiteral("２\u3000０") << 20.0;
    QTest::newRow("kanji numeral stops") << QStringLiteral("三") << 0.0;
    QTest::newRow("other fullwidth stops") << QStringLiteral("３ａ") << 3.0;
    QTest::newRow("arabic-indic digit stops") << QStringLiteral("\u0663") << 0.0;
    QTest::newRow("long fraction") << "0.1000000000000000055511151231257827" << 0.1;
    // 400 nines lie far beyond the largest double, about 1.8e308, so the result is infinity rather
    // than an error or 0.
    QTest::newRow("huge") << QString(400, u'9') << std::numeric_limits<double>::infinity();
    QTest::newRow("huge negative")
        << "-" + QString(400, u'9') << -std::numeric_limits<double>::infinity();
    // This is 1e-401, smaller than even the least subnormal double, about 4.9e-324, so it does
    // become 0.
    QTest::newRow("tiny") << "0." + QString(400, u'0') + "1" << 0.0;
    // Below the smallest normal double the value is still read, not lost to 0.
    QTest::newRow("subnormal") << "0." + QString(310, u'0') + "25" << 2.5e-311;
    QTest::newRow("sign after point stops") << ".-5" << 0.0;
    QTest::newRow("no-break space stops") << QStringLiteral("1\u00A02") << 1.0;
}

void TstNumberText::numericValue()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    const double got = NumericValue(text);
    // For doubles this allows a tiny relative difference, but an expected 0 must be met exactly.
    QCOMPARE(got, value);
    // Only a negative expectation may carry a sign bit; a zero must come back as plain 0.
    QVERIFY(!std::signbit(got) || value < 0);
}

void TstNumberText::wholeValue_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");

    QTest::newRow("empty") << QString() << 0;
    // Halves go to the even neighbour: 2.5 falls to 2 while 3.5 rises to 4.
    QTest::newRow("2.5 to even") << "2.5" << 2;
    QTest::newRow("3.5 to even") << "3.5" << 4;
    QTest::newRow("9.5 to even") << "9.5" << 10;
    QTest::newRow("below half") << "2.49" << 2;
    QTest::newRow("above half") << "2.51" << 3;
    QTest::newRow("negative half") << "-2.5" << -2;
    QTest::newRow("negative odd half") << "-3.5" << -4;
    QTest::newRow("3abc") << "3abc" << 3;
    QTest::newRow("top of range") << "32767" << 32767;
    QTest::newRow("above range") << "32768" << 32767;
    // Rounding to even would give 32768, one past the top, so the bound must hold after rounding
    // too.
    QTest::newRow("half above range") << "32767.5" << 32767;
    QTest::newRow("bottom of range") << "-32768" << -32768;
    QTest::newRow("below range") << "-40000" << -32768;
    QTest::newRow("huge") << QString(400, u'9') << 32767;
    QTest::newRow("huge negative") << "-" + QString(400, u'9') << -32768;
}

void TstNumberText::wholeValue()
{
    QFETCH(QString, text);
    QFETCH(int, value);
    // The cast matches the int column, as QCOMPARE wants both sides of one type.
    QCOMPARE(int(WholeValue(text)), value);
}

QTEST_APPLESS_MAIN(TstNumberText)
#include "tst_numbertext.moc"
