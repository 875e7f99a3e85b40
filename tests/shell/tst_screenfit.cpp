// SPDX-FileCopyrightText: 2026 ソラリム制作室
// SPDX-License-Identifier: GPL-3.0-or-later

#include "form1.h"
#include "form2.h"
#include "help_frm.h"
#include "messagebox_frm.h"
#include "placement.h"
#include "programrig.h"
#include "qtdesktop.h"
#include "title_frm.h"
#include "twips.h"
#include "version_frm.h"

#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <memory>

// Every window on the screen it opens on, run once for each screen of
// tests/shell/CMakeLists.txt: small, magnified, or both. A window that fits
// is centred; one that does not starts at the top left of the free area, so
// that its title bar and close box can be reached; the help window, which
// can be made smaller, opens no larger than the free area.
class TstScreenFit : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { ProgramRig::settle(); }
    void centred_data();
    void centred();
    void windowOnScreen_data();
    void windowOnScreen();
    void boxOnScreen_data();
    void boxOnScreen();
};

namespace {

// A centred axis: in the middle where it fits, at the start where it does not.
void CheckAxis(const char* axis, int start, int length, int areaStart, int areaLength,
               qreal ratio = 1)
{
    const QString where = QStringLiteral("%1: %2+%3 in %4+%5")
                              .arg(QLatin1String(axis))
                              .arg(start)
                              .arg(length)
                              .arg(areaStart)
                              .arg(areaLength);
    if (length <= areaLength) {
        const int before = start - areaStart;
        const int after = areaStart + areaLength - (start + length);
        // At a fractional scale the far side loses a pixel to rounding.
        const int slack = qFuzzyCompare(ratio, std::round(ratio)) ? 1 : 2;
        QVERIFY2(before >= 0 && after >= 0 && std::abs(before - after) <= slack, qPrintable(where));
    } else {
        QVERIFY2(start == areaStart, qPrintable(where));
    }
}

}  // namespace

void TstScreenFit::centred_data()
{
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QSize>("outer");
    QTest::newRow("fits") << QRect(0, 0, 640, 480) << QSize(320, 200);
    QTest::newRow("fits exactly") << QRect(0, 0, 640, 480) << QSize(640, 480);
    QTest::newRow("too tall") << QRect(0, 0, 427, 320) << QSize(315, 390);
    QTest::newRow("too wide") << QRect(0, 0, 427, 320) << QSize(640, 200);
    QTest::newRow("too large") << QRect(0, 0, 320, 240) << QSize(630, 500);
    QTest::newRow("below a panel") << QRect(0, 32, 1024, 736) << QSize(430, 800);
    QTest::newRow("right of a panel") << QRect(48, 0, 976, 768) << QSize(1200, 300);
    QTest::newRow("second screen") << QRect(1024, 0, 640, 480) << QSize(700, 300);
}

void TstScreenFit::centred()
{
    QFETCH(QRect, area);
    QFETCH(QSize, outer);
    const QPoint at = Centred(outer, area);
    CheckAxis("x", at.x(), outer.width(), area.x(), area.width());
    CheckAxis("y", at.y(), outer.height(), area.y(), area.height());
}

void TstScreenFit::windowOnScreen_data()
{
    QTest::addColumn<QString>("window");
    for (const char* window : {"title_frm", "Form1", "Form2", "version_frm", "help_frm"})
        QTest::newRow(window) << QString::fromLatin1(window);
}

void TstScreenFit::windowOnScreen()
{
    QFETCH(QString, window);
    const QScreen* screen = QGuiApplication::primaryScreen();
    qInfo("screen %dx%d at scale %g", screen->geometry().width(), screen->geometry().height(),
          screen->devicePixelRatio());
    ProgramRig rig;
    QWidget* shown = &rig.form;
    std::unique_ptr<title_frm> splash;
    if (window == QLatin1String("title_frm")) {
        splash = std::make_unique<title_frm>([&]() -> Form1& { return rig.form; });
        splash->Timer1->stop();  // the splash alone, without the wizard after it
        shown = splash.get();
    } else if (window == QLatin1String("Form2")) {
        rig.form.ShowWizard(Form1::WizardMode::Modeless);
        shown = rig.form.Wizard();
    } else if (window == QLatin1String("version_frm")) {
        rig.trigger("menuversion");
        shown = rig.form.About();
    } else if (window == QLatin1String("help_frm")) {
        shown = rig.openHelp();
    }
    QVERIFY(shown);
    QVERIFY(QTest::qWaitForWindowExposed(shown));
    QCOMPARE(shown->objectName().isEmpty() ? shown->metaObject()->className() : shown->objectName(),
             window);

    // The splash has no frame and stands on the whole screen.
    const QRect area = splash ? screen->geometry() : screen->availableGeometry();
    const QRect frame = shown->frameGeometry();
    if (window == QLatin1String("help_frm")) {
        // Made to fit, and kept inside the free area.
        QVERIFY2(area.contains(frame), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                      .arg(frame.x())
                                                      .arg(frame.y())
                                                      .arg(frame.width())
                                                      .arg(frame.height())));
        // Also in device pixels, where a fractional scale rounds: the screen
        // is as many device pixels as its description says.
        const QStringList native =
            qEnvironmentVariable("SOLARIM_TEST_SCREEN").split(QLatin1Char('x'));
        const qreal ratio = screen->devicePixelRatio();
        const QSize designed = Twips::Size(10800, 7500);
        const QSize extra = frame.size() - shown->size();
        if (native.size() == 2) {
            const QSize device(native[0].toInt(), native[1].toInt());
            // Place and size are rounded each on its own.
            QVERIFY(qRound(frame.x() * ratio) + qRound(frame.width() * ratio) <= device.width());
            QVERIFY(qRound(frame.y() * ratio) + qRound(frame.height() * ratio) <= device.height());
            // As large as it was made, or as large as the screen allows.
            if (shown->width() < designed.width())
                QVERIFY(qRound((shown->width() + extra.width() + 2) * ratio) > device.width());
            if (shown->height() < designed.height())
                QVERIFY(qRound((shown->height() + extra.height() + 2) * ratio) > device.height());
        } else {
            QCOMPARE(shown->size(), designed);
        }
        QVERIFY(shown->minimumWidth() <= shown->width()
                && shown->minimumHeight() <= shown->height());
        return;
    }
    CheckAxis("x", frame.x(), frame.width(), area.x(), area.width(), screen->devicePixelRatio());
    CheckAxis("y", frame.y(), frame.height(), area.y(), area.height(), screen->devicePixelRatio());
}

void TstScreenFit::boxOnScreen_data()
{
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<int>("icon");
    QTest::addColumn<QString>("title");
    // Ten lots as long as a lot may be, and an answer with one of them.
    QString lot;
    while (lot.size() < Form2::LotLength)
        lot += QStringLiteral("今日の昼ご飯は駅前の新しいラーメン屋に行く。");
    lot.truncate(Form2::LotLength);
    QString tally;
    for (int i = 0; i < 10; ++i)
        tally += lot + QStringLiteral("\t%1\r").arg(i);
    QTest::newRow("tally of ten lots at the bound")
        << tally << int(MsgIcon::Information) << QStringLiteral("神籤");
    QTest::newRow("answer at the bound")
        << QStringLiteral("神の答えは") + lot + QStringLiteral("に決定しました")
        << int(MsgIcon::Information) << QStringLiteral("神籤");
    QTest::newRow("warning") << QStringLiteral("籤は全て記入してください！")
                             << int(MsgIcon::Exclamation) << QStringLiteral("注意");
}

void TstScreenFit::boxOnScreen()
{
    QFETCH(QString, prompt);
    QFETCH(int, icon);
    QFETCH(QString, title);
    ProgramRig rig;
    rig.form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&rig.form));
    QRect area, frame, ok;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<messagebox_frm*>(QApplication::activeModalWidget());
        if (!box)
            return;
        area = box->screen()->availableGeometry();
        frame = box->frameGeometry();
        ok = QRect(box->Command1->mapToGlobal(QPoint(0, 0)), box->Command1->size());
        box->Command1->click();
    });
    QtDesktop().MessageBox(prompt, MsgIcon(icon), title);
    QVERIFY(!frame.isEmpty());
    // The whole box, its title bar and its OK button on the free area.
    QVERIFY2(area.contains(frame), qPrintable(QStringLiteral("%1,%2 %3x%4 in %5x%6")
                                                  .arg(frame.x())
                                                  .arg(frame.y())
                                                  .arg(frame.width())
                                                  .arg(frame.height())
                                                  .arg(area.width())
                                                  .arg(area.height())));
    QVERIFY(area.contains(ok));
}

QTEST_MAIN(TstScreenFit)
#include "tst_screenfit.moc"
