// SPDX-FileCopyrightText: 2026 ソラリム制作室
// SPDX-License-Identifier: GPL-3.0-or-later
#include "spinbar.h"

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QSet>
#include <QTest>

namespace {

// The spinner as the wizard sets it up, at its size there, on screen.
struct Bar {
    SpinBar bar;

    explicit Bar(int value = 2)
    {
        bar.setRange(2, 10);
        bar.setSingleStep(1);
        bar.setPageStep(1);
        bar.setValue(value);
        bar.setFocusPolicy(Qt::StrongFocus);
        bar.resize(17, 25);
        bar.show();
        if (!QTest::qWaitForWindowActive(&bar))
            qFatal("the spinner never became active");
    }

    static QPoint Upper() { return {8, 4}; }
    static QPoint Lower() { return {8, 20}; }

    // A move with the given buttons held, straight to the bar.
    void move(const QPoint& pos, Qt::MouseButtons held = Qt::NoButton)
    {
        QMouseEvent event(QEvent::MouseMove, pos, bar.mapToGlobal(pos), Qt::NoButton, held,
                          Qt::NoModifier);
        QApplication::sendEvent(&bar, &event);
    }
    void leave()
    {
        QEvent event(QEvent::Leave);
        QApplication::sendEvent(&bar, &event);
    }
    QImage picture() { return bar.grab().toImage(); }
};

int Colours(const QImage& image)
{
    QSet<QRgb> seen;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            seen.insert(image.pixel(x, y));
    }
    return int(seen.size());
}

// The rows of the upper half differ between the two pictures, or those of
// the lower one.
bool HalfDiffers(const QImage& a, const QImage& b, bool upper)
{
    const int middle = a.height() / 2;
    const int from = upper ? 0 : middle + 1;
    const int to = upper ? middle : a.height();
    for (int y = from; y < to; ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) != b.pixel(x, y))
                return true;
        }
    }
    return false;
}

// The darkest pixel of one half: the arrow's colour.
int DarkestIn(const QImage& image, bool upper)
{
    const int middle = image.height() / 2;
    int darkest = 255;
    for (int y = upper ? 0 : middle + 1; y < (upper ? middle : image.height()); ++y) {
        for (int x = 0; x < image.width(); ++x)
            darkest = qMin(darkest, qGray(image.pixel(x, y)));
    }
    return darkest;
}

}  // namespace

class TstSpinBar : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void steps_data();
    void steps();
    void repeatsWhileHeld();
    void keepsItsRole();
    void drawsEachState();
    void sharpAndSymmetric_data();
    void sharpAndSymmetric();
};

void TstSpinBar::initTestCase()
{
    // The same tests run at twice the scale; make sure that one is real.
    const qreal scale = qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1")).toDouble();
    Bar b;
    QCOMPARE(b.bar.devicePixelRatioF(), scale);
    QCOMPARE(b.picture().size(), QSize(17, 25) * scale);
}

void TstSpinBar::steps_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<bool>("upper");
    QTest::addColumn<int>("after");

    QTest::newRow("the lower arrow raises") << 5 << false << 6;
    QTest::newRow("the upper arrow lowers") << 5 << true << 4;
    QTest::newRow("not below 2") << 2 << true << 2;
    QTest::newRow("not above 10") << 10 << false << 10;
    QTest::newRow("2 to 3") << 2 << false << 3;
    QTest::newRow("10 to 9") << 10 << true << 9;
}

void TstSpinBar::steps()
{
    QFETCH(int, start);
    QFETCH(bool, upper);
    QFETCH(int, after);
    Bar b(start);
    // The edge rows belong to their halves too.
    for (const QPoint at :
         {upper ? Bar::Upper() : Bar::Lower(), upper ? QPoint(1, 0) : QPoint(15, 24)}) {
        b.bar.setValue(start);
        QTest::mouseClick(&b.bar, Qt::LeftButton, {}, at);
        QCOMPARE(b.bar.value(), after);
    }
    // A button other than the left one does nothing.
    b.bar.setValue(start);
    QTest::mouseClick(&b.bar, Qt::RightButton, {}, upper ? Bar::Upper() : Bar::Lower());
    QCOMPARE(b.bar.value(), start);
}

void TstSpinBar::repeatsWhileHeld()
{
    Bar b(2);
    QTest::mousePress(&b.bar, Qt::LeftButton, {}, Bar::Lower());
    QCOMPARE(b.bar.value(), 3);  // the press itself steps once
    QCOMPARE(b.bar.Pressed(), SpinBar::Part::Down);
    // The repeat runs on its own timer, so a slow machine may take more than
    // one step between two looks: ask for progress, not for an exact value.
    QTRY_VERIFY(b.bar.value() >= 5);

    // Off the half the repeat pauses and the half looks released; back on
    // it, it goes on (from low down again, so the top cannot stop it).
    b.move(Bar::Upper(), Qt::LeftButton);
    QCOMPARE(b.bar.repeatAction(), QAbstractSlider::SliderNoAction);
    QCOMPARE(b.bar.Pressed(), SpinBar::Part::None);
    b.bar.setValue(2);
    b.move(Bar::Lower(), Qt::LeftButton);
    QCOMPARE(b.bar.Pressed(), SpinBar::Part::Down);
    QTRY_VERIFY(b.bar.value() > 2);

    QTest::mouseRelease(&b.bar, Qt::LeftButton, {}, Bar::Lower());
    QCOMPARE(b.bar.repeatAction(), QAbstractSlider::SliderNoAction);
    QCOMPARE(b.bar.Pressed(), SpinBar::Part::None);

    // Hidden while held (the page changed), it must not go on by itself.
    QTest::mousePress(&b.bar, Qt::LeftButton, {}, Bar::Upper());
    QCOMPARE(b.bar.repeatAction(), QAbstractSlider::SliderSingleStepSub);
    b.bar.hide();
    QCOMPARE(b.bar.repeatAction(), QAbstractSlider::SliderNoAction);
    QCOMPARE(b.bar.Pressed(), SpinBar::Part::None);
}

void TstSpinBar::keepsItsRole()
{
    Bar b(4);
    QAccessibleInterface* access = QAccessible::queryAccessibleInterface(&b.bar);
    QVERIFY(access);
    QCOMPARE(access->role(), QAccessible::ScrollBar);
    QVERIFY(access->valueInterface());
    QCOMPARE(access->valueInterface()->currentValue().toInt(), 4);
    QCOMPARE(b.bar.contextMenuPolicy(), Qt::NoContextMenu);

    // The keys of a scroll bar: down raises, as the lower arrow does.
    QTest::keyClick(&b.bar, Qt::Key_Down);
    QCOMPARE(b.bar.value(), 5);
    QTest::keyClick(&b.bar, Qt::Key_Up);
    QTest::keyClick(&b.bar, Qt::Key_Up);
    QCOMPARE(b.bar.value(), 3);
}

void TstSpinBar::drawsEachState()
{
    Bar b(5);
    b.bar.clearFocus();
    const QImage rest = b.picture();

    // Both arrows are there, dark on the face.
    QVERIFY(DarkestIn(rest, true) < 100);
    QVERIFY(DarkestIn(rest, false) < 100);

    b.move(Bar::Lower());
    QCOMPARE(b.bar.Hovered(), SpinBar::Part::Down);
    const QImage hover = b.picture();
    QVERIFY2(HalfDiffers(rest, hover, false), "hovering shows on the lower half");
    QVERIFY2(!HalfDiffers(rest, hover, true), "and only there");

    QTest::mousePress(&b.bar, Qt::LeftButton, {}, Bar::Lower());
    const QImage pressed = b.picture();
    QVERIFY2(HalfDiffers(hover, pressed, false), "pressed looks unlike hovered");
    QTest::mouseRelease(&b.bar, Qt::LeftButton, {}, Bar::Lower());
    b.leave();
    QCOMPARE(b.bar.Hovered(), SpinBar::Part::None);

    // The press gave it the focus; that shows all round, arrows untouched.
    QVERIFY(b.bar.hasFocus());
    const QImage focused = b.picture();
    QVERIFY2(focused != rest, "the focus shows");
    QCOMPARE(focused.pixel(0, focused.height() / 4) == rest.pixel(0, rest.height() / 4), false);
    b.bar.clearFocus();
    QCOMPARE(b.picture(), rest);

    // At an end, the arrow that can go no further is drawn lighter.
    b.bar.setValue(2);
    const QImage atTop = b.picture();
    QVERIFY(DarkestIn(atTop, true) > DarkestIn(atTop, false) + 60);
    b.bar.setValue(10);
    const QImage atBottom = b.picture();
    QVERIFY(DarkestIn(atBottom, false) > DarkestIn(atBottom, true) + 60);

    // A disabled spinner shows no live arrow.
    b.bar.setValue(5);
    b.bar.setEnabled(false);
    const QImage disabled = b.picture();
    QVERIFY(DarkestIn(disabled, true) > DarkestIn(rest, true) + 60);
    QVERIFY(DarkestIn(disabled, false) > DarkestIn(rest, false) + 60);
}

void TstSpinBar::sharpAndSymmetric_data()
{
    QTest::addColumn<bool>("focus");

    QTest::newRow("at rest") << false;
    QTest::newRow("with the focus") << true;
}

void TstSpinBar::sharpAndSymmetric()
{
    QFETCH(bool, focus);
    Bar b(6);
    if (focus)
        b.bar.setFocus();
    else
        b.bar.clearFocus();
    const QImage image = b.picture();

    // Whole pixels only: face, outline, divider, arrow, the softened corner
    // and, with the focus, the ring over face and divider. A blurred or
    // scaled drawing has tens of shades.
    QVERIFY2(Colours(image) <= (focus ? 9 : 6), qPrintable(QString::number(Colours(image))));
    // The two arrows mirror each other about the divider, to the pixel.
    QCOMPARE(image.mirrored(false, true), image);
}

QTEST_MAIN(TstSpinBar)
#include "tst_spinbar.moc"
