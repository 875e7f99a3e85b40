// SPDX-FileCopyrightText: 2026 ソラリム制作室
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "startupchecks.h"

#include <QApplication>
#include <QFontDatabase>
#include <QTest>

// A desktop without a single font (no-fonts.conf gives fontconfig no
// folder): the program says which packages bring its faces.
class TstNoJapaneseFont : public QObject {
    Q_OBJECT

private slots:
    void namesThePackages();
};

void TstNoJapaneseFont::namesThePackages()
{
    QVERIFY2(
        QFontDatabase::families(QFontDatabase::Japanese).isEmpty(),
        qPrintable(QFontDatabase::families(QFontDatabase::Japanese).join(QStringLiteral(", "))));
    QCOMPARE(StartupChecks::NoJapaneseFontWarning(),
             QStringLiteral(
                 "solarim: no installed font draws Japanese, so its texts would show as boxes; "
                 "install the packages fonts-ipafont-gothic and fonts-ipafont-mincho"));
}

int main(int argc, char* argv[])
{
    // Read by fontconfig when the application builds its font database.
    qputenv("FONTCONFIG_FILE", SOLARIM_NO_FONTS_CONFIG);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("solarim"));
    TstNoJapaneseFont test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_nojapanesefont.moc"
