// SPDX-FileCopyrightText: 2026 ソラリム制作室
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "startupchecks.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QFontDatabase>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <memory>

// Qt's own words, as the program loads them, and the font check where the
// program's faces are installed.
class TstStartupChecks : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void contextMenuInJapanese_data();
    void contextMenuInJapanese();
    void standardButtonsInJapanese_data();
    void standardButtonsInJapanese();
    void quietWithJapaneseFonts();
};

namespace {
// Worked out during static initialisation, before the main function from QTEST_MAIN runs. All the
// checks share this one path, so they agree on whether the file is there.
const QString QtJapanese =
    QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_ja.qm");
const char NoQtJapanese[] =
    "Qt's Japanese translations are not installed (Debian: qt6-translations-l10n)";
}  // namespace

// Qt Test runs this before the other slots, and if it fails none of them run. It also passes where
// the file is missing, as long as loading then reports false.
void TstStartupChecks::initTestCase()
{
    // Where the file is there, loading it must work.
    QCOMPARE(StartupChecks::LoadQtTranslations(*qApp), QFile::exists(QtJapanese));
}

void TstStartupChecks::contextMenuInJapanese_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("text");
    // Separators are not counted.
    QTest::newRow("Undo") << 0 << QStringLiteral("元に戻す(&U)");
    QTest::newRow("Redo") << 1 << QStringLiteral("やり直す(&R)");
    QTest::newRow("Cut") << 2 << QStringLiteral("切り取り(&T)");
    QTest::newRow("Copy") << 3 << QStringLiteral("コピー(&C)");
    QTest::newRow("Paste") << 4 << QStringLiteral("貼り付け(&P)");
    QTest::newRow("Delete") << 5 << QStringLiteral("削除");
    QTest::newRow("Select All") << 6 << QStringLiteral("すべてを選択");
}

// The menu a right click on any entry of the program opens.
void TstStartupChecks::contextMenuInJapanese()
{
    if (!QFile::exists(QtJapanese))
        QSKIP(NoQtJapanese);
    QFETCH(int, index);
    QFETCH(QString, text);
    QLineEdit edit(QStringLiteral("籤"));
    edit.selectAll();
    // The caller owns the menu this returns. Declared after edit, it is destroyed before it.
    const std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    QStringList texts;
    for (const QAction* action : menu->actions()) {
        // Qt puts the shortcut after a tab, so "元に戻す(&U)\tCtrl+Z" is cut to "元に戻す(&U)", and a text
        // without a tab stays whole.
        if (!action->isSeparator())
            texts << action->text().section(QLatin1Char('\t'), 0, 0);  // without the shortcut
    }
    // Checked before the lookup: a failed QCOMPARE leaves the function, so at() is reached only
    // with all seven texts there for the indexes 0 to 6.
    QCOMPARE(texts.size(), 7);
    QCOMPARE(texts.at(index), text);
}

void TstStartupChecks::standardButtonsInJapanese_data()
{
    // QFETCH must name this same type, or Qt Test aborts the run.
    QTest::addColumn<QDialogButtonBox::StandardButton>("button");
    QTest::addColumn<QString>("text");
    QTest::newRow("Cancel") << QDialogButtonBox::Cancel << QStringLiteral("キャンセル");
    QTest::newRow("Close") << QDialogButtonBox::Close << QStringLiteral("閉じる");
    QTest::newRow("Yes") << QDialogButtonBox::Yes << QStringLiteral("はい(&Y)");
    QTest::newRow("No") << QDialogButtonBox::No << QStringLiteral("いいえ(&N)");
    // The program's boxes keep their OK.
    QTest::newRow("OK") << QDialogButtonBox::Ok << QStringLiteral("OK");
}

void TstStartupChecks::standardButtonsInJapanese()
{
    if (!QFile::exists(QtJapanese))
        QSKIP(NoQtJapanese);
    QFETCH(QDialogButtonBox::StandardButton, button);
    QFETCH(QString, text);
    // The box is built with just the button under test, so button() below finds it and does not
    // return null.
    QDialogButtonBox box(button);
    QCOMPARE(box.button(button)->text(), text);
}

void TstStartupChecks::quietWithJapaneseFonts()
{
    if (!QFontDatabase::families().contains(QStringLiteral("IPAPGothic")))
        QSKIP("IPA P Gothic is not installed (Debian: fonts-ipafont-gothic)");
    // An empty string stands for no warning; QCOMPARE treats null and empty strings as equal.
    QCOMPARE(StartupChecks::NoJapaneseFontWarning(), QString());
}

// Builds a full QApplication, which the widgets, the font database and qApp above need.
QTEST_MAIN(TstStartupChecks)
#include "tst_startupchecks.moc"
