// SPDX-FileCopyrightText: 2026 ソラリム制作室
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "pictures.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QSet>
#include <QTest>

class TestPictures : public QObject {
    Q_OBJECT

private slots:
    void picture_data();
    void picture();
    void lot_data();
    void lot();
    void trayCornersAreWhite_data();
    void trayCornersAreWhite();
    void appIconHasEverySize();
    void windowIconIsTheAppIconsWindowSizes();
    void labelShowsTheDrawingForItsScreen_data();
    void labelShowsTheDrawingForItsScreen();

private:
    static void addScales();
};

void TestPictures::addScales()
{
    QTest::addColumn<qreal>("ratio");
    QTest::newRow("1x") << 1.0;
    QTest::newRow("2x") << 2.0;
}

void TestPictures::picture_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<qreal>("ratio");
    const struct {
        const char* name;
        QSize size;
    } pictures[] = {
        {"tray", {278, 283}},     {"lot", {18, 18}},      {"wizard1", {78, 274}},
        {"wizard2", {78, 274}},   {"wizard3", {78, 274}}, {"wizard4", {78, 274}},
        {"wizard5", {78, 274}},   {"icon", {32, 32}},     {"logo", {32, 32}},
        {"lot-answer", {18, 18}},
    };
    for (const auto& p : pictures)
        for (qreal ratio : {1.0, 2.0})
            QTest::addRow("%s@%gx", p.name, ratio)
                << QString::fromLatin1(p.name) << p.size << ratio;
}

// Every picture loads at its size; the high-DPI one keeps the logical size,
// has twice the pixels and is drawn at that resolution, not blown up.
void TestPictures::picture()
{
    QFETCH(QString, name);
    QFETCH(QSize, size);
    QFETCH(qreal, ratio);

    const QPixmap pixmap = Art::Picture(name, ratio);
    QVERIFY(!pixmap.isNull());
    QCOMPARE(pixmap.devicePixelRatio(), ratio);
    QCOMPARE(pixmap.deviceIndependentSize(), QSizeF(size));
    QCOMPARE(pixmap.size(), size * ratio);

    if (ratio > 1.0) {
        const QImage img = pixmap.toImage();
        bool finerThanDoubled = false;
        for (int y = 0; y + 1 < img.height() && !finerThanDoubled; y += 2)
            for (int x = 0; x + 1 < img.width() && !finerThanDoubled; x += 2) {
                const QRgb c = img.pixel(x, y);
                finerThanDoubled = img.pixel(x + 1, y) != c || img.pixel(x, y + 1) != c
                                   || img.pixel(x + 1, y + 1) != c;
            }
        QVERIFY2(finerThanDoubled, "the @2x picture is the small one with every pixel doubled");
    }
}

void TestPictures::lot_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<qreal>("ratio");
    for (const char* name : {"lot", "lot-answer"})
        for (qreal ratio : {1.0, 2.0})
            QTest::addRow("%s@%gx", name, ratio) << QString::fromLatin1(name) << ratio;
}

// The lot sits on the tray: clear around it, and a 16-colour picture. The
// answer is the same slip with a red seal over its middle.
void TestPictures::lot()
{
    QFETCH(QString, name);
    QFETCH(qreal, ratio);
    const QImage img = Art::Picture(name, ratio).toImage();
    const int w = img.width() - 1, h = img.height() - 1;
    for (QPoint corner : {QPoint(0, 0), QPoint(w, 0), QPoint(0, h), QPoint(w, h)})
        QCOMPARE(qAlpha(img.pixel(corner)), 0);

    QSet<QRgb> colours;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            colours.insert(img.pixel(x, y));
    QVERIFY2(colours.size() <= 16, qPrintable(QStringLiteral("%1 colours").arg(colours.size())));
    const QRgb middle = img.pixel(img.width() / 2, img.height() * 2 / 3);
    QCOMPARE(qAlpha(middle), 255);
    if (name == QStringLiteral("lot")) {
        QVERIFY(qGray(middle) > 200);  // white paper
        return;
    }
    // A seal of some 80 square pixels (less its white carving), and paper
    // still showing around it.
    int red = 0, paper = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor c = QColor::fromRgba(img.pixel(x, y));
            if (c.alpha() < 255)
                continue;
            red += (c.hue() <= 12 || c.hue() >= 350) && c.saturation() > 150;
            paper += c.saturation() < 20 && c.value() > 200;
        }
    QVERIFY2(red >= 30 * ratio * ratio, qPrintable(QString::number(red)));
    QVERIFY2(paper >= 15 * ratio * ratio, qPrintable(QString::number(paper)));
}

void TestPictures::trayCornersAreWhite_data()
{
    addScales();
}

// The tray is a disc: white outside it, orange-brown wood inside.
void TestPictures::trayCornersAreWhite()
{
    QFETCH(qreal, ratio);
    const QImage img = Art::Picture(QStringLiteral("tray"), ratio).toImage();
    const int w = img.width() - 1, h = img.height() - 1;
    for (QPoint corner : {QPoint(0, 0), QPoint(w, 0), QPoint(0, h), QPoint(w, h), QPoint(3, 3),
                          QPoint(w - 3, h - 3)})
        QCOMPARE(img.pixel(corner), qRgb(255, 255, 255));

    qint64 r = 0, g = 0, b = 0;
    const QRect middle(img.width() / 4, img.height() / 4, img.width() / 2, img.height() / 2);
    for (int y = middle.top(); y <= middle.bottom(); ++y)
        for (int x = middle.left(); x <= middle.right(); ++x) {
            const QRgb c = img.pixel(x, y);
            r += qRed(c), g += qGreen(c), b += qBlue(c);
        }
    const QColor mean = QColor::fromRgb(int(r / (middle.width() * middle.height())),
                                        int(g / (middle.width() * middle.height())),
                                        int(b / (middle.width() * middle.height())));
    QVERIFY2(mean.hue() >= 15 && mean.hue() <= 40 && mean.saturation() > 100,
             qPrintable(QStringLiteral("mean colour %1").arg(mean.name())));
}

// The icon has a drawing of its own for each size the desktop asks for.
void TestPictures::appIconHasEverySize()
{
    const QIcon icon = Art::AppIcon();
    const QList<int> sizes = Art::IconSizes();
    // The window's 32 and its 2x drawing, and the desktop's smallest and
    // largest, among them.
    for (int s : {16, 32, 64, 256})
        QVERIFY2(sizes.contains(s), qPrintable(QString::number(s)));
    const QList<QSize> available = icon.availableSizes();
    for (int s : sizes) {
        QVERIFY2(available.contains(QSize(s, s)),
                 qPrintable(QStringLiteral("no %1 px icon").arg(s)));
        QCOMPARE(icon.pixmap(QSize(s, s), 1.0).size(), QSize(s, s));
    }
    // The window icon and the 32 px picture are the same drawing.
    QCOMPARE(
        icon.pixmap(QSize(32, 32), 1.0).toImage().convertToFormat(QImage::Format_ARGB32),
        Art::Picture(QStringLiteral("icon"), 1.0).toImage().convertToFormat(QImage::Format_ARGB32));
}

// The splash's icon, ready before its first paint: the application icon's
// own drawing of a window's icon for the screen (run once more at
// QT_SCALE_FACTOR=2), and no larger drawing to decode.
void TestPictures::windowIconIsTheAppIconsWindowSizes()
{
    const QIcon window = Art::WindowIcon();
    for (const QSize& size : window.availableSizes())
        QVERIFY2(size.width() <= 64, qPrintable(QString::number(size.width())));
    const qreal scale = qApp->devicePixelRatio();
    const QPixmap drawn = window.pixmap(QSize(32, 32), scale);
    QCOMPARE(drawn.size(), QSize(32, 32) * scale);
    QCOMPARE(drawn.toImage().convertToFormat(QImage::Format_ARGB32),
             Art::AppIcon()
                 .pixmap(QSize(32, 32), scale)
                 .toImage()
                 .convertToFormat(QImage::Format_ARGB32));
}

void TestPictures::labelShowsTheDrawingForItsScreen_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("tray") << QStringLiteral("tray");
    QTest::newRow("lot") << QStringLiteral("lot");
    QTest::newRow("wizard1") << QStringLiteral("wizard1");
}

// A label shows its picture at the logical size, pixel for pixel the
// drawing made for its screen's scale (run once more at QT_SCALE_FACTOR=2).
void TestPictures::labelShowsTheDrawingForItsScreen()
{
    QFETCH(QString, name);
    const qreal scale = qEnvironmentVariableIsSet("QT_SCALE_FACTOR")
                            ? qEnvironmentVariable("QT_SCALE_FACTOR").toDouble()
                            : 1.0;

    QLabel label;
    QCOMPARE(label.devicePixelRatioF(), scale);
    label.setPixmap(Art::Picture(name, label.devicePixelRatioF()));
    label.resize(label.sizeHint());
    const QImage drawn(QStringLiteral(":/art/%1%2.png")
                           .arg(name, scale > 1.0 ? QStringLiteral("@2x") : QString()));
    QCOMPARE(label.size() * scale, drawn.size());

    const QImage shown = label.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shown.size(), drawn.size());
    // Compared over the label's background, as the lot has a clear edge.
    QImage expected(drawn.size(), QImage::Format_RGB32);
    expected.setDevicePixelRatio(scale);
    expected.fill(label.palette().color(QPalette::Window));
    QImage source = drawn;
    source.setDevicePixelRatio(scale);
    {
        QPainter p(&expected);
        p.drawImage(0, 0, source);
    }
    QCOMPARE(shown, expected);
}

QTEST_MAIN(TestPictures)
#include "tst_pictures.moc"
