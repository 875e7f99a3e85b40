// SPDX-FileCopyrightText: 2026 ソラリム制作室
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "fakedesktop.h"
#include "form1.h"
#include "scriptedrandom.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

// The main window on a screen with two device pixels to a pixel: the same
// layout, with the pictures drawn at twice the size.
class TstForm1HiDpi : public QObject {
    Q_OBJECT

private slots:
    void picturesAtScreenRatio();
};

void TstForm1HiDpi::picturesAtScreenRatio()
{
    ScriptedRandom random;
    FakeDesktop desktop;
    Tray tray(desktop, random);
    Form1 form(tray, desktop);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.devicePixelRatio(), 2.0);
    QCOMPARE(form.centralWidget()->size(), QSize(312, 310));

    for (const QString& name : {QStringLiteral("Image1"), QStringLiteral("Image2_0")}) {
        auto* label = form.findChild<QLabel*>(name);
        QVERIFY(label);
        const QPixmap picture = label->pixmap();
        QCOMPARE(picture.devicePixelRatio(), 2.0);
        QCOMPARE(picture.size(), label->size() * 2);
        // Nothing is drawn under an opaque picture.
        if (label->testAttribute(Qt::WA_OpaquePaintEvent))
            QVERIFY(!picture.hasAlphaChannel());
    }
    QCOMPARE(form.centralWidget()->grab().size(), QSize(624, 620));
}

int main(int argc, char* argv[])
{
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    TstForm1HiDpi test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_form1_hidpi.moc"
