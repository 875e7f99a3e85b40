// SPDX-FileCopyrightText: 2026 ソラリム制作室
// SPDX-License-Identifier: GPL-3.0-or-later

#include "helpbook.h"

#include <QGuiApplication>
#include <QTest>

using Ranges = QList<std::pair<qsizetype, qsizetype>>;

// The fixture's pages: third.html (no heading; its title only in the
// contents), first.html and second.html, listed in that order.
class TstHelpFind : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs the private slots in the order they are declared. A slot ending in _data is no
    // test itself: it fills the table for the slot of the same name, which then runs once for each
    // row.
    void contents();
    void readStaysInsideTheFolder_data();
    void readStaysInsideTheFolder();
    void words_data();
    void words();
    void find_data();
    void find();
    void occurrences_data();
    void occurrences();
};

void TstHelpFind::contents()
{
    const HelpBook book(QStringLiteral(":/fixture"));
    QStringList files, titles;
    for (const HelpTopic& topic : book.Topics()) {
        files << topic.file;
        titles << topic.title;
    }
    // The order comes from the book's contents. Sorted by name, first.html would lead, so a book
    // that merely listed its folder would fail here.
    QCOMPARE(files, (QStringList{"third.html", "first.html", "second.html"}));
    QCOMPARE(titles, (QStringList{"三番目の頁", "盆の話", "籤と Tab"}));
    // The text is what a reader sees: no markup, no comment.
    const HelpTopic& first = book.Topics()[1];
    QVERIFY(first.text.contains(QStringLiteral("盆を自動で揺らします")));
    QVERIFY(!first.text.contains(QLatin1Char('<')));
    QVERIFY(!first.text.contains(QStringLiteral("SPDX")));

    // The slash at the end matters: by the rules of URLs, second.html resolved against
    // qrc:/fixture without it would give qrc:/second.html.
    QCOMPARE(book.Base(), QUrl(QStringLiteral("qrc:/fixture/")));
    // A fragment plays no part in finding the page; 1 is the place of first.html in the contents.
    QCOMPARE(book.IndexOf(QUrl(QStringLiteral("qrc:/fixture/first.html#later"))), 1);
    QCOMPARE(book.IndexOf(book.Url(QStringLiteral("second.html"))), 2);
    QCOMPARE(book.IndexOf(QUrl(QStringLiteral("qrc:/fixture/none.html"))), -1);
    // The file name alone is not enough: the same name under another folder gives -1.
    QCOMPARE(book.IndexOf(QUrl(QStringLiteral("qrc:/other/first.html"))), -1);
}

void TstHelpFind::readStaysInsideTheFolder_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("read");
    QTest::newRow("a page") << "first.html" << true;
    QTest::newRow("a page with a fragment") << "second.html#x" << true;
    QTest::newRow("the folder by its full address") << "qrc:/fixture/third.html" << true;
    // Judged after the address is resolved: from qrc:/fixture/ the path goes up and comes back to
    // qrc:/fixture/first.html.
    QTest::newRow("up and back in") << "../fixture/first.html" << true;
    QTest::newRow("another folder") << "qrc:/other/first.html" << false;
    QTest::newRow("a folder below") << "sub/first.html" << false;
    QTest::newRow("a file on disk") << "file:///etc/hostname" << false;
    QTest::newRow("a missing page") << "none.html" << false;
}

void TstHelpFind::readStaysInsideTheFolder()
{
    QFETCH(QString, address);
    QFETCH(bool, read);
    const HelpBook book(QStringLiteral(":/fixture"));
    // An empty result stands for a refused address and for a missing page alike, so a row that
    // expects true needs a page with something in it.
    QCOMPARE(!book.Read(QUrl(address)).isEmpty(), read);
}

void TstHelpFind::words_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("words");
    QTest::newRow("nothing") << "" << QStringList{};
    QTest::newRow("blanks of every kind") << " \t\u3000 " << QStringList{};
    QTest::newRow("ideographic space") << "盆\u3000籤" << QStringList{"盆", "籤"};
    // Two blanks in a row must not leave an empty word between the two found.
    QTest::newRow("fullwidth and case") << "ＴＡＢ  Esc" << QStringList{"tab", "esc"};
    // Seven halfwidth characters become five: each sound mark joins the letter before it.
    QTest::newRow("halfwidth katakana") << "ｳｲｻﾞｰﾄﾞ" << QStringList{"ウイザード"};
}

void TstHelpFind::words()
{
    QFETCH(QString, query);
    QFETCH(QStringList, words);
    QCOMPARE(HelpFind::Words(query), words);
}

void TstHelpFind::find_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("files");
    const QStringList all{"third.html", "first.html", "second.html"};
    // A query without words sets no condition, so no topic is left out.
    QTest::newRow("empty: every topic") << "" << all;
    QTest::newRow("blanks only: every topic") << " \u3000" << all;
    QTest::newRow("in order of the contents") << "盆" << QStringList{"first.html", "second.html"};
    // second.html has Tab in its title; the title of third.html has not, so that page is found by
    // its text.
    QTest::newRow("title or text, any case") << "TAB" << QStringList{"third.html", "second.html"};
    QTest::newRow("fullwidth query") << "ｔａｂ" << QStringList{"third.html", "second.html"};
    QTest::newRow("fullwidth text") << "esc" << QStringList{"first.html"};
    QTest::newRow("halfwidth text") << "ガラス" << QStringList{"second.html"};
    QTest::newRow("halfwidth query") << "ｶﾞﾗｽ" << QStringList{"second.html"};
    QTest::newRow("across markup") << "盆\u3000自動" << QStringList{"first.html"};
    QTest::newRow("title only") << "三番目" << QStringList{"third.html"};
    QTest::newRow("every word, one in the title") << "籤 Ａｌｔ" << QStringList{"first.html"};
    // All words must meet in one topic: 盆 is in first.html and second.html, 三番目 only in
    // third.html.
    QTest::newRow("words in different topics") << "盆 三番目" << QStringList{};
    QTest::newRow("markup is not text") << "hidden" << QStringList{};
    QTest::newRow("a link's target is not text") << "first" << QStringList{};
}

void TstHelpFind::find()
{
    QFETCH(QString, query);
    QFETCH(QStringList, files);
    const HelpBook book(QStringLiteral(":/fixture"));
    QStringList found;
    // Find gives places in Topics(), turned into file names here so that a failure can be read.
    for (qsizetype i : book.Find(query))
        found << book.Topics()[i].file;
    QCOMPARE(found, files);
}

void TstHelpFind::occurrences_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("query");
    // Each pair is a start and a length, counted in UTF-16 units of the text as it was before
    // folding.
    QTest::addColumn<Ranges>("ranges");
    QTest::newRow("each time") << "盆を揺らす盆"
                               << "盆" << Ranges{{0, 1}, {5, 1}};
    QTest::newRow("fullwidth in the text") << "ＥＳＣ key"
                                           << "esc" << Ranges{{0, 3}};
    // ガラス has three characters, but the find covers four in the text, because ｶ and its sound mark
    // are two. Hence the range 1 to 4 in length terms: start 1, length 4.
    QTest::newRow("halfwidth with sound mark") << "xｶﾞﾗｽy"
                                               << "ガラス" << Ranges{{1, 4}};
    // The letter and its mark fold to ガ as one character, so カ alone finds nothing in it.
    QTest::newRow("ga is not ka") << "ｶﾞﾗｽ"
                                  << "ｶ" << Ranges{};
    // ab is found at 0 and 3, bc at 1 and 4. The finds overlap within each half and touch at 3,
    // which leaves one range of six.
    QTest::newRow("touching finds merged") << "abcabc"
                                           << "bc ab" << Ranges{{0, 6}};
    // The ligature is one character that folds to two. A find of only its first half marks the
    // whole of it.
    QTest::newRow("part of a ligature") << "ﬁle"
                                        << "f" << Ranges{{0, 1}};
    // 𠮷 takes two UTF-16 units, so the second one starts at 5 and both have length 2.
    QTest::newRow("beyond the basic plane") << "𠮷野家の𠮷"
                                            << "𠮷" << Ranges{{0, 2}, {5, 2}};
    QTest::newRow("no words") << "日本語"
                              << "" << Ranges{};
}

void TstHelpFind::occurrences()
{
    QFETCH(QString, text);
    QFETCH(QString, query);
    QFETCH(Ranges, ranges);
    // The search runs on folded text but answers in places of the original, so the result of Fold
    // has to keep the way back.
    QCOMPARE(HelpFind::Occurrences(HelpFind::Fold(text), HelpFind::Words(query)), ranges);
}

QTEST_MAIN(TstHelpFind)
#include "tst_helpfind.moc"
