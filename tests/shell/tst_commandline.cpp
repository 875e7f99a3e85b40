// SPDX-FileCopyrightText: 2026 ソラリム制作室
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "commandline.h"

#include <QCoreApplication>
#include <QTest>

// What the command line starts, prints and returns, before any window.
class TstCommandLine : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void startsTheProgram_data();
    void startsTheProgram();
    void answersAndEnds_data();
    void answersAndEnds();
    void refuses_data();
    void refuses();
};

// Qt Test runs this once, before the other tests. The version rows expect the version set here.
void TstCommandLine::initTestCase()
{
    QCoreApplication::setApplicationName(QStringLiteral("solarim"));
    QCoreApplication::setApplicationVersion(QStringLiteral("9.8.7"));
}

// Options that take a value stand with it: the 1234 after -session has to be read as that value,
// or it would be refused as lots.txt is below.
void TstCommandLine::startsTheProgram_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("plain start") << QStringList{};
    // Qt's own options reach QApplication, in each spelling Qt reads.
    QTest::newRow("-platform xcb") << QStringList{"-platform", "xcb"};
    QTest::newRow("--platform=offscreen") << QStringList{"--platform=offscreen"};
    QTest::newRow("-style=fusion") << QStringList{"-style=fusion"};
    QTest::newRow("-display and -reverse") << QStringList{"-display", ":44", "-reverse"};
    QTest::newRow("-qwindowgeometry") << QStringList{"-qwindowgeometry", "640x480+0+0"};
    QTest::newRow("-session") << QStringList{"-session", "1234"};
}

void TstCommandLine::startsTheProgram()
{
    QFETCH(QStringList, arguments);
    // The first entry is the program's own path, as in argv, and must not count as an argument.
    const CommandLine::Outcome outcome =
        CommandLine::Read(QStringList{"/usr/games/solarim"} + arguments);
    QVERIFY(outcome.start);
    QVERIFY(outcome.out.isEmpty());
    QVERIFY(outcome.err.isEmpty());
}

// A row with a text in "out" is compared whole; the help rows leave it empty and are checked piece
// by piece.
void TstCommandLine::answersAndEnds_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("out");
    const QString version = QStringLiteral("solarim 9.8.7\n");
    QTest::newRow("--version") << QStringList{"--version"} << version;
    QTest::newRow("-v") << QStringList{"-v"} << version;
    QTest::newRow("-v after a Qt option") << QStringList{"-platform", "xcb", "-v"} << version;
    QTest::newRow("--help") << QStringList{"--help"} << QString();
    QTest::newRow("-h") << QStringList{"-h"} << QString();
    // Both options are known here, and the help is what gets printed.
    QTest::newRow("-h before -v") << QStringList{"-h", "-v"} << QString();
}

void TstCommandLine::answersAndEnds()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, out);
    const CommandLine::Outcome outcome = CommandLine::Read(QStringList{"solarim"} + arguments);
    QVERIFY(!outcome.start);
    QCOMPARE(outcome.exitCode, 0);
    QVERIFY(outcome.err.isEmpty());
    // Ends the test for the version rows; what follows holds for the help alone.
    if (!out.isEmpty()) {
        QCOMPARE(outcome.out, out);
        return;
    }
    // The help: the usage by the program's bare name, both options, and
    // none of Qt's, which Qt documents.
    QVERIFY2(outcome.out.startsWith(QStringLiteral("Usage: solarim [options]\n")),
             qPrintable(outcome.out));
    QVERIFY(outcome.out.contains(QStringLiteral("-h, --help")));
    QVERIFY(outcome.out.contains(QStringLiteral("-v, --version")));
    QVERIFY(!outcome.out.contains(QStringLiteral("-platform ")));
    QVERIFY(!outcome.out.contains(QStringLiteral("--style")));
}

// Each row gives the exact first line of the error, which names the option as Qt's parser reads
// it: without dashes when unknown, with them when its value is missing or unexpected.
void TstCommandLine::refuses_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("firstLine");
    QTest::newRow("unknown long option")
        << QStringList{"--bogus"} << "solarim: Unknown option 'bogus'.";
    QTest::newRow("unknown letter") << QStringList{"-x"} << "solarim: Unknown option 'x'.";
    // -hv is read as one option called "hv", not as -h and -v together, although both exist.
    QTest::newRow("letters are not bundled")
        << QStringList{"-hv"} << "solarim: Unknown option 'hv'.";
    QTest::newRow("Qt's --help-all is not offered")
        << QStringList{"--help-all"} << "solarim: Unknown option 'help-all'.";
    QTest::newRow("Qt option without its value")
        << QStringList{"-platform"} << "solarim: Missing value after '-platform'.";
    QTest::newRow("a value to a flag")
        << QStringList{"--version=2"} << "solarim: Unexpected value after '--version'.";
    QTest::newRow("an argument") << QStringList{"lots.txt"}
                                 << "solarim: Unexpected argument 'lots.txt'.";
    // A mistake outweighs a request for help: the row ends with the error and code 2, not with the
    // help and code 0.
    QTest::newRow("unknown before help")
        << QStringList{"--bogus", "--help"} << "solarim: Unknown option 'bogus'.";
}

void TstCommandLine::refuses()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, firstLine);
    const CommandLine::Outcome outcome = CommandLine::Read(QStringList{"solarim"} + arguments);
    QVERIFY(!outcome.start);
    // 2 sets a refused command line apart from the 0 of help and version. The message goes to err,
    // and out stays empty.
    QCOMPARE(outcome.exitCode, 2);
    QVERIFY(outcome.out.isEmpty());
    // Only the first two lines are fixed, the error and then the usage; anything after them is
    // left open.
    const QStringList lines = outcome.err.split(QLatin1Char('\n'));
    QCOMPARE(lines.first(), firstLine);
    QCOMPARE(lines.at(1), QStringLiteral("Usage: solarim [options]"));
}

// Needs no display: only a QCoreApplication is made. The Qt options in the rows go to Read() as
// plain lists, so the test's own application does not act on them.
QTEST_GUILESS_MAIN(TstCommandLine)
#include "tst_commandline.moc"
