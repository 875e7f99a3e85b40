// SPDX-FileCopyrightText: 2026 ソラリム制作室
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "drawnfaces.h"
#include "fakedesktop.h"
#include "form1.h"
#include "lotteryedit.h"
#include "pictures.h"
#include "scriptedrandom.h"
#include "traytimerprobe.h"

#include <numeric>

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <QToolTip>

namespace {

const QString Left = QString(QChar(0xFF1C));
const QString Right = QString(QChar(0xFF1E));
const QString Auto = QStringLiteral("自動");
const QString Manual = QStringLiteral("手動");

struct Rig {
    ScriptedRandom random;
    FakeDesktop desktop;
    Tray tray{desktop, random};
    Form1 form{tray, desktop};

    QLabel* image(const QString& name) { return form.findChild<QLabel*>(name); }
    QLabel* lot(int i) { return image(QStringLiteral("Image2_%1").arg(i)); }
    QPushButton* button(const QString& name) { return form.findChild<QPushButton*>(name); }
    QPushButton* rock(int i) { return button(QStringLiteral("Command1_%1").arg(i)); }
    QPushButton* autoButton() { return button(QStringLiteral("Command2")); }
    const QTimer* timer() const { return &TrayTimerProbe::Timer(tray); }
    // One tick of Timer1, as its event would deliver it.
    void tick() { QVERIFY(TrayTimerProbe::Tick(tray)); }

    const Module1& s() const { return tray.State(); }
    template <typename Change> void edit(Change change) { EditLottery(tray, change); }
    void place(int i, float left, float top)
    {
        edit([&](Module1& m) {
            m.Lots.at(i).Left = left;
            m.Lots.at(i).Top = top;
        });
    }
    void show(int i, const QString& text)
    {
        edit([&](Module1& m) {
            m.Lots.at(i).Visible = true;
            m.LotNames.at(i) = text;
        });
    }
    void play(const QStringList& names, int decide) { PlayAtCentre(tray, names, decide); }
    void still(int lots) { random.pushStill(lots); }
    void scatter(int lots) { random.pushScatter(lots); }
    bool showUp()
    {
        form.show();
        return QTest::qWaitForWindowExposed(&form);
    }
    QStringList prompts() const
    {
        QStringList out;
        for (const auto& b : desktop.boxes)
            out << b.prompt;
        return out;
    }
};

// What a tooltip label would show for the tip text.
QString ShownTip(const QString& tip)
{
    if (!Qt::mightBeRichText(tip))
        return tip;
    QTextDocument doc;
    doc.setHtml(tip);
    return doc.toPlainText();
}
// Shows a lot's tip for real; the tip window, or null.
QWidget* ShowTip(QLabel* lot)
{
    QToolTip::showText(lot->mapToGlobal(QPoint(4, 4)), lot->toolTip(), lot);
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->windowType() == Qt::ToolTip && w->isVisible())
            return w;
    return nullptr;
}
// Counts the times a widget appears.
class ShowCounter final : public QObject {
public:
    ShowCounter(QWidget* watched, int& shows) : m_shows(shows)
    {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            ++m_shows;
        return false;
    }

private:
    int& m_shows;
};
}  // namespace

class TstForm1 : public QObject {
    Q_OBJECT

private slots:
    void controlTable_data();
    void controlTable();
    void windowAtLoad();
    void drawingOrder();
    void opaquePicturesCoverTheirPlace();
    void tabOrder();
    void rockButton_data();
    void rockButton();
    void heldReturnPressesOnce();
    void fallShowsTallyThenRescatters();
    void placesRoundToPixels_data();
    void placesRoundToPixels();
    void disabledPressDoesNothing();
    void lotTexts_data();
    void lotTexts();
    void longLotTextTips_data();
    void longLotTextTips();
    void answerStaysMarked();
    void answerTakesTheFocus_data();
    void answerTakesTheFocus();
    void lotOrderAfterAnswer_data();
    void lotOrderAfterAnswer();
    void emojiTipsInColour_data();
    void emojiTipsInColour();
    void autoButton_data();
    void autoButton();
    void autoStateTold();
    void ticksAlternateFromLeft();
    void decisionStopsTimerInSameTick();
    void noNestedStep_data();
    void noNestedStep();
    void closingEndsAutoRocking();
    void threeLotsPicture();
};

void TstForm1::controlTable_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("place");  // pixels in the client area
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QString>("caption");

    QTest::newRow("Image1") << "Image1" << QRect(16, 8, 278, 283) << true << QString();
    for (int i = 0; i < 10; ++i)
        QTest::addRow("Image2(%d)", i) << QStringLiteral("Image2_%1").arg(i)
                                       << QRect(168 + 16 * i, 296, 18, 18) << false << QString();
    QTest::newRow("Command1(0)") << "Command1_0" << QRect(8, 264, 33, 33) << true << Left;
    QTest::newRow("Command1(1)") << "Command1_1" << QRect(272, 264, 33, 33) << true << Right;
    QTest::newRow("Command2") << "Command2" << QRect(264, 8, 41, 33) << true << Auto;
}

void TstForm1::controlTable()
{
    QFETCH(QString, name);
    QFETCH(QRect, place);
    QFETCH(bool, shown);
    QFETCH(QString, caption);

    Rig rig;
    QWidget* control = rig.form.findChild<QWidget*>(name);
    QVERIFY(control);
    QCOMPARE(control->parentWidget(), rig.form.centralWidget());
    QCOMPARE(control->geometry(), place);
    QCOMPARE(control->isVisibleTo(&rig.form), shown);
    QVERIFY(control->isEnabled());
    if (auto* label = qobject_cast<QLabel*>(control)) {
        // The picture fills its control exactly.
        const QPixmap picture = label->pixmap();
        QVERIFY(!picture.isNull());
        QCOMPARE(picture.deviceIndependentSize().toSize(), place.size());
        QVERIFY(label->toolTip().isEmpty());
        QCOMPARE(label->focusPolicy(), Qt::NoFocus);
    } else {
        auto* button = qobject_cast<QPushButton*>(control);
        QVERIFY(button);
        QCOMPARE(button->text(), caption);
        QVERIFY(button->focusPolicy() & Qt::TabFocus);
    }
}

void TstForm1::windowAtLoad()
{
    Rig rig;
    Form1& form = rig.form;
    QCOMPARE(form.windowTitle(), QStringLiteral("ソラリム"));
    QVERIFY(!form.windowIcon().isNull());
    const Qt::WindowFlags flags = form.windowFlags();
    QCOMPARE(flags & Qt::WindowType_Mask, Qt::Window);
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QVERIFY(form.findChild<QMenuBar*>());

    // Load neither seeds the random source, which is the tray's, nor draws.
    QVERIFY(rig.random.seeds.isEmpty());
    QCOMPARE(rig.random.drawn, 0);
    QCOMPARE(rig.s().TrayOffset, 0);
    QCOMPARE(rig.image(QStringLiteral("Image1"))->pos(), QPoint(16, 8));
    QVERIFY(!rig.timer()->isActive());
    QCOMPARE(rig.timer()->interval(), 100);
    QVERIFY(!rig.timer()->isSingleShot());

    QVERIFY(rig.showUp());
    // A client area of 4680 x 4650 twips under the menu bar, and the user
    // cannot resize the window.
    QWidget* client = form.centralWidget();
    QCOMPARE(client->size(), QSize(312, 310));
    QCOMPARE(client->mapTo(&form, QPoint(0, 0)).y(), form.menuBar()->height());
    QCOMPARE(form.minimumSize(), form.maximumSize());
    QCOMPARE(form.size(), form.minimumSize());
    // Centred on the screen.
    const QPoint centre = form.screen()->availableGeometry().center();
    QVERIFY2((form.frameGeometry().center() - centre).manhattanLength() <= 2,
             qPrintable(QStringLiteral("%1,%2")
                            .arg(form.frameGeometry().center().x())
                            .arg(form.frameGeometry().center().y())));

    // The client area is painted in the highlighted-text colour.
    const QImage shot = client->grab().toImage();
    const QColor background = client->palette().color(QPalette::HighlightedText);
    QCOMPARE(shot.pixelColor(2, 2), background);
    QCOMPARE(shot.pixelColor(309, 307), background);
}

void TstForm1::drawingOrder()
{
    Rig rig;
    for (int i = 0; i < 10; ++i)
        rig.show(i, QString::number(i));
    QVERIFY(rig.showUp());
    QWidget* client = rig.form.centralWidget();

    // Lots over the tray, a higher index over a lower one.
    rig.place(7, 1500.0f, 1500.0f);
    rig.place(3, 1500.0f, 1500.0f);
    QCOMPARE(client->childAt(QPoint(105, 105)), rig.lot(7));
    rig.place(7, 3000.0f, 1500.0f);
    QCOMPARE(client->childAt(QPoint(105, 105)), rig.lot(3));
    QCOMPARE(client->childAt(QPoint(150, 40)), rig.image(QStringLiteral("Image1")));

    // Buttons over everything.
    const struct {
        const char* name;
        float left, top;
    } covered[] = {{"Command1_0", 200.0f, 4050.0f},
                   {"Command1_1", 4150.0f, 4050.0f},
                   {"Command2", 4050.0f, 200.0f}};
    for (int i = 0; i < 3; ++i) {
        rig.place(9 - i, covered[i].left, covered[i].top);
        QPushButton* button = rig.button(QString::fromLatin1(covered[i].name));
        QVERIFY(rig.lot(9 - i)->geometry().contains(button->geometry().center()));
        QCOMPARE(client->childAt(button->geometry().center()), button);
    }
}

void TstForm1::opaquePicturesCoverTheirPlace()
{
    // Qt draws nothing under a picture that says it is opaque: it must fill
    // its whole place, with no pixel to see through. The tray moves at every
    // tick, so it is drawn so.
    Rig rig;
    QVERIFY(rig.showUp());
    QVERIFY(rig.image(QStringLiteral("Image1"))->testAttribute(Qt::WA_OpaquePaintEvent));
    for (QLabel* label : rig.form.centralWidget()->findChildren<QLabel*>()) {
        if (!label->testAttribute(Qt::WA_OpaquePaintEvent))
            continue;
        const QPixmap picture = label->pixmap();
        QVERIFY2(!picture.hasAlphaChannel(), qPrintable(label->objectName()));
        QCOMPARE(picture.deviceIndependentSize(), QSizeF(label->size()));
    }
}

void TstForm1::tabOrder()
{
    Rig rig;
    QVERIFY(rig.showUp());
    rig.form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&rig.form));
    // The first control to hold the focus is "＜".
    QCOMPARE(QApplication::focusWidget(), rig.rock(0));
    const QList<QWidget*> order{rig.rock(1), rig.autoButton(), rig.rock(0)};
    for (QWidget* next : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), next);
    }
}

void TstForm1::rockButton_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("trayX");
    for (const char* how : {"mouse", "space", "return"}) {
        QTest::addRow("%s on left", how) << 0 << QString::fromLatin1(how) << 13;   // 190 twips
        QTest::addRow("%s on right", how) << 1 << QString::fromLatin1(how) << 19;  // 290 twips
    }
}

void TstForm1::rockButton()
{
    QFETCH(int, index);
    QFETCH(QString, how);
    QFETCH(int, trayX);

    Rig rig;
    rig.play({QStringLiteral("A"), QStringLiteral("B")}, 2);
    QVERIFY(rig.showUp());
    rig.random.push({0.25f, 0.49f, 0.5f, 0.499f});  // lot 0: 100 right, 50 down
    rig.still(1);

    QPushButton* pressed = rig.rock(index);
    if (how == QLatin1String("mouse"))
        QTest::mouseClick(pressed, Qt::LeftButton);
    else
        QTest::keyClick(pressed, how == QLatin1String("space") ? Qt::Key_Space : Qt::Key_Return);

    QCOMPARE(rig.random.left(), 0);
    QCOMPARE(rig.s().TrayOffset, index == 0 ? -50 : 50);

    QCOMPARE(rig.image(QStringLiteral("Image1"))->pos(), QPoint(trayX, 8));
    // The turn passes to the other button, which takes the focus.
    QCOMPARE(rig.rock(index)->isEnabled(), false);
    QCOMPARE(rig.rock(1 - index)->isEnabled(), true);
    QCOMPARE(rig.form.focusWidget(), rig.rock(1 - index));
    // Lot 0 was jostled, lot 1 kept its place; both shown at the nearest pixel.
    QCOMPARE(rig.s().Lots[0].Left, MidLeft + 100.0f);
    QCOMPARE(rig.s().Lots[0].Top, MidTop + 50.0f);
    QCOMPARE(rig.lot(0)->pos(), QPoint(155, 144));  // 155.17, 143.83
    QCOMPARE(rig.lot(1)->pos(), QPoint(149, 141));  // 148.5, 140.5
    QVERIFY(rig.desktop.boxes.isEmpty());
}

void TstForm1::heldReturnPressesOnce()
{
    Rig rig;
    rig.play({QStringLiteral("A")}, 2);
    QVERIFY(rig.showUp());
    rig.still(2);
    // The key goes down on "＜"; its repeats reach "＞", which now has the focus.
    QTest::keyPress(rig.rock(0), Qt::Key_Return);
    QCOMPARE(rig.s().TrayOffset, -50);
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        QKeyEvent repeat(QEvent::KeyPress, key, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(rig.rock(1), &repeat);
    }
    QTest::keyRelease(rig.rock(1), Qt::Key_Return);
    QCOMPARE(rig.s().TrayOffset, -50);
    QCOMPARE(rig.random.drawn, 4);

    QTest::keyClick(rig.rock(1), Qt::Key_Enter);  // a fresh press does rock
    QCOMPARE(rig.s().TrayOffset, 0);
}

void TstForm1::fallShowsTallyThenRescatters()
{
    Rig rig;
    rig.play({QStringLiteral("A"), QStringLiteral("B")}, 3);
    QVERIFY(rig.showUp());
    rig.place(0, -1000.0f, MidTop);  // lot 0 lies off the tray
    rig.still(2);
    rig.random.push({0.0f, 0.0f, MaxDraw, MaxDraw});

    // What the screen shows while the tally box is open.
    QPoint trayWhileOpen, lotWhileOpen;
    rig.desktop.whileBoxOpen = [&](const RecordedBox&) {
        trayWhileOpen = rig.image(QStringLiteral("Image1"))->pos();
        lotWhileOpen = rig.lot(0)->pos();
    };
    QTest::mouseClick(rig.rock(1), Qt::LeftButton);

    QCOMPARE(rig.desktop.boxes.size(), 1);
    QCOMPARE(rig.desktop.boxes[0].prompt, QStringLiteral("A\t1\rB\t0\r"));
    QCOMPARE(rig.desktop.boxes[0].title, QStringLiteral("神籤"));
    QCOMPARE(rig.desktop.boxes[0].icon, MsgIcon::Information);
    QCOMPARE(rig.s().FallCounts[0], 1);
    // The box opens over the moved tray and the fallen lot where it fell.
    QCOMPARE(trayWhileOpen, QPoint(19, 8));
    QCOMPARE(lotWhileOpen, QPoint(-67, 141));  // -66.67, 140.5
    // Then every lot is back on the tray.
    QCOMPARE(rig.lot(0)->pos(), QPoint(112, 112));  // 1680 twips
    QCOMPARE(rig.lot(1)->pos(), QPoint(193, 193));  // 2894.99 twips
    QCOMPARE(rig.random.left(), 0);
    QVERIFY(rig.rock(0)->isEnabled());
    QVERIFY(rig.autoButton()->isEnabled());
}

void TstForm1::placesRoundToPixels_data()
{
    QTest::addColumn<float>("left");
    QTest::addColumn<float>("top");
    QTest::addColumn<QPoint>("shown");
    QTest::addColumn<int>("trayLeft");
    QTest::addColumn<int>("trayX");

    QTest::newRow("below half") << 2527.4f << 2527.6f << QPoint(168, 169) << 190 << 13;
    QTest::newRow("halves") << 22.5f << 37.5f << QPoint(2, 3) << 290 << 19;
    QTest::newRow("negative") << -22.5f << -7.4f << QPoint(-2, 0) << -10 << -1;
    QTest::newRow("fractions of a twip") << 1680.25f << 2894.9993f << QPoint(112, 193) << 7 << 0;
}

void TstForm1::placesRoundToPixels()
{
    QFETCH(float, left);
    QFETCH(float, top);
    QFETCH(QPoint, shown);
    QFETCH(int, trayLeft);
    QFETCH(int, trayX);

    Rig rig;
    rig.form.ShowLotPlace(4, left, top);
    // The picture snaps to the nearest pixel.
    QCOMPARE(rig.lot(4)->pos(), shown);
    QCOMPARE(rig.lot(4)->size(), QSize(18, 18));

    // The tray's left edge is whole twips, shown the same way.
    rig.form.ShowTray(trayLeft);
    QCOMPARE(rig.image(QStringLiteral("Image1"))->pos(), QPoint(trayX, 8));
}

void TstForm1::disabledPressDoesNothing()
{
    Rig rig;
    rig.play({QStringLiteral("A")}, 2);
    rig.edit([](Module1& m) { m.Command1Enabled = {true, false}; });
    QVERIFY(rig.showUp());
    QVERIFY(!rig.rock(1)->isEnabled());
    QTest::mouseClick(rig.rock(1), Qt::LeftButton);
    QTest::keyClick(rig.rock(1), Qt::Key_Space);
    QCOMPARE(rig.random.drawn, 0);
    QCOMPARE(rig.s().TrayOffset, 0);

    rig.still(1);
    QTest::mouseClick(rig.rock(0), Qt::LeftButton);
    QCOMPARE(rig.random.drawn, 4);
    QCOMPARE(rig.s().TrayOffset, -50);
}

void TstForm1::lotTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("plain") << QStringLiteral("梅");
    QTest::newRow("looks like markup") << QStringLiteral("<b>梅</b>");
    QTest::newRow("ampersand") << QStringLiteral("A&amp;B");
    QTest::newRow("spaces") << QStringLiteral("　竹  ");
}

void TstForm1::lotTexts()
{
    QFETCH(QString, text);
    Rig rig;
    rig.show(2, text);
    QLabel* lot = rig.lot(2);
    QCOMPARE(ShownTip(lot->toolTip()), text);
    QAccessibleInterface* access = QAccessible::queryAccessibleInterface(lot);
    QVERIFY(access);
    QCOMPARE(access->text(QAccessible::Name), text);
    QCOMPARE(access->text(QAccessible::Description), text);

    // The tray is named, and the rock buttons say what they do.
    QCOMPARE(rig.image(QStringLiteral("Image1"))->accessibleName(), QStringLiteral("盆"));
    QCOMPARE(rig.rock(0)->accessibleName(), QStringLiteral("盆を左に揺らす"));
    QCOMPARE(rig.rock(1)->accessibleName(), QStringLiteral("盆を右に揺らす"));
}

void TstForm1::longLotTextTips_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("markup");
    QTest::addColumn<int>("shown");
    QTest::newRow("a line") << 40 << false << 40;
    QTest::newRow("a few lines") << 150 << false << 150;
    QTest::newRow("a few lines with markup") << 150 << true << 150;
    QTest::newRow("10,000") << 10000 << false << 200;
    QTest::newRow("100,000 with markup") << 100000 << true << 200;
}

void TstForm1::longLotTextTips()
{
    QFETCH(int, length);
    QFETCH(bool, markup);
    QFETCH(int, shown);
    QString text;
    for (int n = 0; n < length; ++n)
        text += markup && n % 7 == 6 ? QChar(u'<') : QChar(0x6885);
    Rig rig;
    QVERIFY(rig.showUp());
    rig.show(0, text);
    QLabel* lot = rig.lot(0);
    QCOMPARE(ShownTip(lot->toolTip()),
             text.first(shown) + (shown < length ? QStringLiteral("…") : QString()));
    QCOMPARE(QAccessible::queryAccessibleInterface(lot)->text(QAccessible::Name), text);

    // Shown for real, the tip fits on the screen.
    QWidget* tip = ShowTip(lot);
    QVERIFY(tip);
    const QRect area = lot->screen()->availableGeometry();
    QVERIFY2(tip->width() <= area.width() && tip->height() <= area.height(),
             qPrintable(QStringLiteral("%1x%2").arg(tip->width()).arg(tip->height())));
    QToolTip::hideText();
}

void TstForm1::answerStaysMarked()
{
    Rig rig;
    rig.play({QStringLiteral("<b>桜</b>"), QStringLiteral("梅")}, 1);
    rig.place(0, -1000.0f, MidTop);
    rig.still(2);
    rig.scatter(2);  // both lots back on one spot
    QVERIFY(rig.showUp());
    QStringList describedWhileOpen;
    rig.desktop.whileBoxOpen = [&](const RecordedBox&) {
        describedWhileOpen << rig.form.accessibleDescription();
    };
    rig.rock(1)->click();
    QCOMPARE(rig.prompts().last(), QStringLiteral("神の答えは<b>桜</b>に決定しました"));
    // Once the answer box has closed, the window says the answer to those
    // who ask it where they are.
    QCOMPARE(describedWhileOpen, (QStringList{QString(), QString()}));
    QCOMPARE(rig.form.accessibleDescription(), QStringLiteral("神の答え：<b>桜</b>"));
    QCOMPARE(QAccessible::queryAccessibleInterface(&rig.form)->text(QAccessible::Description),
             QStringLiteral("神の答え：<b>桜</b>"));

    const qreal ratio = rig.form.devicePixelRatio();
    const QImage plain = Art::Picture(QStringLiteral("lot"), ratio).toImage();
    const QImage marked = Art::Picture(QStringLiteral("lot-answer"), ratio).toImage();
    QVERIFY(plain != marked);
    QCOMPARE(rig.lot(0)->pixmap().toImage(), marked);
    QCOMPARE(rig.lot(1)->pixmap().toImage(), plain);
    QCOMPARE(ShownTip(rig.lot(0)->toolTip()), QStringLiteral("神の答え\n<b>桜</b>"));
    QCOMPARE(ShownTip(rig.lot(1)->toolTip()), QStringLiteral("梅"));
    QAccessibleInterface* access = QAccessible::queryAccessibleInterface(rig.lot(0));
    QCOMPARE(access->text(QAccessible::Name), QStringLiteral("神の答え：<b>桜</b>"));
    QCOMPARE(access->text(QAccessible::Description), QStringLiteral("神の答え"));
    // Its seal shows over the lot that lies on it, under the buttons.
    QWidget* client = rig.form.centralWidget();
    const QPoint spot = rig.lot(0)->geometry().center();
    QCOMPARE(rig.lot(1)->geometry().center(), spot);
    QCOMPARE(client->childAt(spot), rig.lot(0));
    rig.place(0, 120.0f, 3960.0f);
    QCOMPARE(client->childAt(rig.lot(0)->geometry().center()), rig.rock(0));

    // The next lottery's Finish takes the mark away.
    rig.tray.NewLottery();
    rig.scatter(2);
    rig.tray.StartLottery({QStringLiteral("<b>桜</b>"), QStringLiteral("梅")}, 1);
    QCOMPARE(rig.lot(0)->pixmap().toImage(), plain);
    QCOMPARE(ShownTip(rig.lot(0)->toolTip()), QStringLiteral("<b>桜</b>"));
    QCOMPARE(access->text(QAccessible::Description), QStringLiteral("<b>桜</b>"));
    QCOMPARE(client->childAt(spot), rig.lot(1));
    QVERIFY(rig.form.accessibleDescription().isEmpty());
}

void TstForm1::answerTakesTheFocus_data()
{
    QTest::addColumn<bool>("byTick");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<int>("decide");
    QTest::addColumn<QList<int>>("answers");
    const QStringList two{QStringLiteral("梅"), QStringLiteral("桜")};
    QTest::newRow("decided by a key on ＜") << false << two << 1 << QList<int>{1};
    QTest::newRow("decided by a tick") << true << two << 1 << QList<int>{1};
    // A count of 0 names every lot that has not fallen: Tab goes round them.
    QTest::newRow("two answers at once")
        << false << QStringList{QStringLiteral("松"), QStringLiteral("竹"), QStringLiteral("梅")}
        << 0 << QList<int>{0, 2};
}

// Once play is over every button is off; the keyboard focus goes to the
// answer, which a screen reader then names, and keeps it until the next
// lottery begins.
void TstForm1::answerTakesTheFocus()
{
    QFETCH(bool, byTick);
    QFETCH(QStringList, names);
    QFETCH(int, decide);
    QFETCH(QList<int>, answers);
    Rig rig;
    rig.play(names, decide);
    QVERIFY(rig.showUp());
    rig.form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&rig.form));
    rig.place(1, MidLeft, 5000.0f);
    rig.still(int(names.size()));
    rig.scatter(int(names.size()));
    QList<QWidget*> focusWhileOpen;
    rig.desktop.whileBoxOpen = [&](const RecordedBox&) {
        focusWhileOpen << QApplication::focusWidget();
    };
    if (byTick) {
        rig.autoButton()->setFocus();
        QTest::keyClick(rig.autoButton(), Qt::Key_Space);
        rig.tick();
    } else {
        QTest::keyClick(rig.rock(0), Qt::Key_Space);
    }
    QCOMPARE(rig.desktop.boxes.size(), 1 + answers.size());
    // Not before the first answer box has closed.
    QVERIFY(!qobject_cast<QLabel*>(focusWhileOpen[0]));
    QVERIFY(!qobject_cast<QLabel*>(focusWhileOpen[1]));

    QLabel* first = rig.lot(answers.first());
    QCOMPARE(QApplication::focusWidget(), first);
    // The focus shows, as a ring round the lot.
    const QColor ring = first->palette().color(QPalette::Highlight);
    QCOMPARE(first->grab().toImage().pixelColor(0, 0), ring);
    QVERIFY(rig.lot(answers.size() == 1 ? 0 : 1)->grab().toImage().pixelColor(0, 0) != ring);
    for (int i = 0; i < int(names.size()); ++i) {
        QAccessibleInterface* access = QAccessible::queryAccessibleInterface(rig.lot(i));
        const bool answer = answers.contains(i);
        QCOMPARE(access->text(QAccessible::Name),
                 answer ? QStringLiteral("神の答え：") + names[i] : names[i]);
        QCOMPARE(access->state().focusable, answer);
        QCOMPARE(access->state().focused, rig.lot(i) == first);
    }

    // Tab goes round the answers; with one alone it stays there (and the
    // screen reader is told of it anew, which only a real one can hear).
    const QList<QWidget*> turns =
        answers.size() == 1 ? QList<QWidget*>{first, first, first}
                            : QList<QWidget*>{rig.lot(answers[1]), first, rig.lot(answers[1])};
    for (int n = 0; n < turns.size(); ++n) {
        QTest::keyClick(QApplication::focusWidget(), n < 2 ? Qt::Key_Tab : Qt::Key_Backtab,
                        n < 2 ? Qt::NoModifier : Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), turns[n]);
    }

    // The next lottery gives the focus back to "＜"; no lot takes it again.
    rig.tray.NewLottery();
    rig.scatter(2);
    rig.tray.StartLottery({QStringLiteral("北"), QStringLiteral("南")}, 2);
    QCOMPARE(QApplication::focusWidget(), rig.rock(0));
    for (int i = 0; i < 10; ++i)
        QCOMPARE(rig.lot(i)->focusPolicy(), Qt::NoFocus);
    QCOMPARE(QAccessible::queryAccessibleInterface(first)->text(QAccessible::Name),
             names.size() == 2 ? QStringLiteral("南") : QStringLiteral("北"));
}

void TstForm1::lotOrderAfterAnswer_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("nextLots");
    QTest::newRow("first of three, then two") << 0 << 2;
    QTest::newRow("last of three, then two") << 2 << 2;
    QTest::newRow("middle of three, then three") << 1 << 3;
    QTest::newRow("tenth, then ten") << 9 << 10;
}

// The order the lots lie in is the order screen readers list them in: by
// number, the answer last while it is marked, and by number again once the
// next lottery takes the mark away.
void TstForm1::lotOrderAfterAnswer()
{
    QFETCH(int, answer);
    QFETCH(int, nextLots);
    Rig rig;
    QStringList names;
    for (int i = 0; i < 10; ++i)
        names << QString::number(i + 1);
    rig.play(names.first(std::max(answer + 1, 3)), 1);
    QWidget* client = rig.form.centralWidget();
    const auto order = [&] {
        QList<int> out;
        for (QObject* child : client->children())
            for (int i = 0; i < 10; ++i)
                if (child == rig.lot(i))
                    out << i;
        return out;
    };
    const auto shown = [&] {
        QStringList out;
        QAccessibleInterface* access = QAccessible::queryAccessibleInterface(client);
        for (int c = 0; c < access->childCount(); ++c) {
            QAccessibleInterface* child = access->child(c);
            if (child->role() == QAccessible::Graphic && !child->state().invisible
                && child->object() != rig.image(QStringLiteral("Image1")))
                out << child->text(QAccessible::Name);
        }
        return out;
    };
    QList<int> byNumber(10);
    std::iota(byNumber.begin(), byNumber.end(), 0);

    rig.edit([&](Module1& m) { m.Lots[answer].Answer = true; });
    QList<int> marked = byNumber;
    marked.removeOne(answer);
    marked << answer;
    QCOMPARE(order(), marked);

    rig.tray.NewLottery();
    rig.scatter(nextLots);
    rig.tray.StartLottery(names.first(nextLots), 1);
    QCOMPARE(order(), byNumber);
    QVERIFY(rig.showUp());
    QCOMPARE(shown(), names.first(nextLots));
}

void TstForm1::emojiTipsInColour_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("short tip") << QStringLiteral("🎍🍀😀");
    // A long text makes a rich-text tip.
    QTest::newRow("long tip") << QStringLiteral("🎍🍀😀") + QString(100, QChar(0x6885));
}

void TstForm1::emojiTipsInColour()
{
    QFETCH(QString, text);
    if (!HaveEmojiFace())
        QSKIP("Noto Color Emoji is not installed (Debian: fonts-noto-color-emoji)");
    Rig rig;
    QVERIFY(rig.showUp());
    rig.show(0, text);
    QLabel* lot = rig.lot(0);
    QWidget* tip = ShowTip(lot);
    QVERIFY(tip);
    QCOMPARE(DrawnFaces(tip->font(), QStringLiteral("🎍🍀😀")), QStringList{EmojiFace});
    QToolTip::hideText();
}

void TstForm1::autoButton_data()
{
    QTest::addColumn<bool>("running");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("runningAfter");
    QTest::addColumn<QString>("captionAfter");

    QTest::newRow("click while stopped") << false << Auto << true << Manual;
    QTest::newRow("click while running") << true << Manual << false << Auto;
    // The wizard command stops the timer and leaves "手動" on the button.
    QTest::newRow("click after the wizard command") << false << Manual << true << Manual;
}

void TstForm1::autoButton()
{
    QFETCH(bool, running);
    QFETCH(QString, caption);
    QFETCH(bool, runningAfter);
    QFETCH(QString, captionAfter);

    Rig rig;
    QVERIFY(rig.showUp());
    QCOMPARE(rig.autoButton()->text(), Auto);
    QVERIFY(!rig.timer()->isActive());
    rig.edit([&](Module1& m) {
        m.Timer1Running = running;
        m.Command2Caption =
            caption == Manual ? Module1::AutoCaption::Manual : Module1::AutoCaption::Auto;
    });
    QCOMPARE(rig.timer()->isActive(), running);
    QCOMPARE(rig.autoButton()->text(), caption);

    QTest::mouseClick(rig.autoButton(), Qt::LeftButton);
    QCOMPARE(rig.timer()->isActive(), runningAfter);
    QCOMPARE(rig.s().Timer1Running, runningAfter);
    QCOMPARE(rig.autoButton()->text(), captionAfter);
    QVERIFY(rig.autoButton()->isEnabled());
    QCOMPARE(rig.random.drawn, 0);  // switching rocks nothing by itself
}

// Auto's caption names the next mode; what was switched on or off is told
// as a notification that appears anew at each switch, so that a screen
// reader speaks it whatever has the focus.
void TstForm1::autoStateTold()
{
    Rig rig;
    rig.play({QStringLiteral("A"), QStringLiteral("B")}, 2);
    QVERIFY(rig.showUp());
    rig.form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&rig.form));
    QLabel* note = rig.image(QStringLiteral("autoNote"));
    QVERIFY(note);
    QVERIFY(note->isHidden());
    QAccessibleInterface* access = QAccessible::queryAccessibleInterface(note);
    QCOMPARE(access->role(), QAccessible::Notification);
    // It takes neither room nor the focus, nor a click meant for the tray.
    QVERIFY(note->size().isEmpty());
    QCOMPARE(note->focusPolicy(), Qt::NoFocus);
    QVERIFY(note->testAttribute(Qt::WA_TransparentForMouseEvents));

    int shows = 0;
    ShowCounter counter(note, shows);
    rig.autoButton()->setFocus();
    const struct {
        bool byMouse;
        QString caption;
        QString said;
    } switches[] = {{false, Manual, QStringLiteral("自動で揺らしています")},
                    {false, Auto, QStringLiteral("自動を止めました")},
                    {true, Manual, QStringLiteral("自動で揺らしています")}};
    for (int n = 0; n < 3; ++n) {
        if (switches[n].byMouse)
            QTest::mouseClick(rig.autoButton(), Qt::LeftButton);
        else
            QTest::keyClick(rig.autoButton(), Qt::Key_Space);
        QCOMPARE(rig.autoButton()->text(), switches[n].caption);
        QCOMPARE(shows, n + 1);
        QVERIFY(note->isVisible());
        QCOMPARE(access->text(QAccessible::Name), switches[n].said);
        QCOMPARE(QApplication::focusWidget(), rig.autoButton());
    }
    // A tick says nothing: only the user's switch is told.
    rig.still(2);
    rig.tick();
    QCOMPARE(shows, 3);
}

void TstForm1::ticksAlternateFromLeft()
{
    Rig rig;
    rig.play({QStringLiteral("A"), QStringLiteral("B")}, 2);
    QVERIFY(rig.showUp());
    rig.form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&rig.form));
    rig.autoButton()->setFocus();
    QTest::keyClick(rig.autoButton(), Qt::Key_Space);
    QVERIFY(rig.timer()->isActive());

    const int offsets[] = {-50, 0, -50, 0};
    for (int offset : offsets) {
        rig.still(2);
        rig.tick();
        QCOMPARE(rig.s().TrayOffset, offset);
        QCOMPARE(rig.image(QStringLiteral("Image1"))->x(), qRound((240 + offset) / 15.0));
        // The button just pressed is off, the other on; the focus stays
        // where the user left it.
        const int pressed = offset < 0 ? 0 : 1;
        QVERIFY(!rig.rock(pressed)->isEnabled());
        QVERIFY(rig.rock(1 - pressed)->isEnabled());
        QCOMPARE(QApplication::focusWidget(), rig.autoButton());
    }
    QCOMPARE(rig.random.left(), 0);
    QVERIFY(rig.timer()->isActive());
    QCOMPARE(rig.autoButton()->text(), Manual);
    // So the same key stops it again.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QVERIFY(!rig.timer()->isActive());
    QCOMPARE(rig.autoButton()->text(), Auto);
}

void TstForm1::decisionStopsTimerInSameTick()
{
    Rig rig;
    rig.play({QStringLiteral("梅"), QStringLiteral("桜")}, 1);
    QVERIFY(rig.showUp());
    QTest::mouseClick(rig.autoButton(), Qt::LeftButton);
    rig.place(1, MidLeft, 5000.0f);
    rig.still(2);
    rig.scatter(2);

    bool runningAtAnswer = false;
    rig.desktop.whileBoxOpen = [&](const RecordedBox&) {
        runningAtAnswer = rig.timer()->isActive();
    };
    rig.tick();
    QCOMPARE(rig.prompts(), (QStringList{QStringLiteral("梅\t0\r桜\t1\r"),
                                         QStringLiteral("神の答えは桜に決定しました")}));
    QVERIFY(runningAtAnswer);  // still on while the answer is read, off right after
    QVERIFY(!rig.timer()->isActive());
    QVERIFY(!rig.rock(0)->isEnabled());
    QVERIFY(!rig.rock(1)->isEnabled());
    QVERIFY(!rig.autoButton()->isEnabled());
    QCOMPARE(rig.autoButton()->text(), Auto);

    // A late tick presses the disabled "＞", which does nothing.
    rig.tick();
    QCOMPARE(rig.random.left(), 0);
    QVERIFY(!rig.random.exhausted);
    QCOMPARE(rig.desktop.boxes.size(), 2);
}

void TstForm1::noNestedStep_data()
{
    QTest::addColumn<bool>("byClick");
    QTest::newRow("step from a click") << true;
    QTest::newRow("step from a tick") << false;
}

void TstForm1::noNestedStep()
{
    QFETCH(bool, byClick);

    // Lot A has fallen once; its second fall decides. A tick that arrives
    // while the tally box is open must not rock again: the lot still lies
    // off the tray and would be counted a third time, never to be chosen.
    Rig rig;
    rig.play({QStringLiteral("A"), QStringLiteral("B")}, 2);
    rig.edit([](Module1& m) { m.FallCounts[0] = 1; });
    QVERIFY(rig.showUp());
    QTest::mouseClick(rig.autoButton(), Qt::LeftButton);
    rig.place(0, -1000.0f, MidTop);
    rig.still(2);
    rig.scatter(2);

    int ticksInside = 0;
    rig.desktop.whileBoxOpen = [&](const RecordedBox&) {
        if (ticksInside++ == 0)
            rig.tick();
    };
    if (byClick)
        QTest::mouseClick(rig.rock(0), Qt::LeftButton);
    else
        rig.tick();

    QCOMPARE(rig.prompts(), (QStringList{QStringLiteral("A\t2\rB\t0\r"),
                                         QStringLiteral("神の答えはAに決定しました")}));
    QCOMPARE(rig.s().FallCounts[0], 2);
    QCOMPARE(rig.s().TrayOffset, -50);
    QCOMPARE(rig.random.left(), 0);
    QVERIFY(!rig.random.exhausted);
    QVERIFY(!rig.timer()->isActive());
    QVERIFY(!rig.tray.InStep());
}

void TstForm1::closingEndsAutoRocking()
{
    // Something else (the help) keeps the program going; the lottery does
    // not go on behind it.
    Rig rig;
    rig.play({QStringLiteral("A"), QStringLiteral("B")}, 2);
    QVERIFY(rig.showUp());
    QTest::mouseClick(rig.autoButton(), Qt::LeftButton);
    QVERIFY(rig.timer()->isActive());
    QVERIFY(rig.form.close());
    QVERIFY(!rig.timer()->isActive());
    QVERIFY(!rig.s().Timer1Running);
    QCOMPARE(rig.random.drawn, 0);
    QVERIFY(rig.desktop.boxes.isEmpty());
}

void TstForm1::threeLotsPicture()
{
    // Three lots as Finish puts them on the tray; the grab is kept in the
    // build folder for a look at the window.
    Rig rig;
    const QStringList names{QStringLiteral("梅"), QStringLiteral("桜"), QStringLiteral("松")};
    rig.random.push({0.15f, 0.2f, 0.55f, 0.75f, 0.85f, 0.35f});
    rig.tray.StartLottery(names, 2);
    QVERIFY(rig.showUp());
    const QImage withLots = rig.form.grab().toImage();
    QVERIFY(
        withLots.save(QCoreApplication::applicationDirPath() + QStringLiteral("/main-window.png")));

    for (int i = 0; i < 3; ++i)
        rig.form.ShowLot(i, false, names[i], false);
    const QImage bare = rig.form.grab().toImage();
    const QPoint client = rig.form.centralWidget()->pos();
    for (int i = 0; i < 3; ++i) {
        const QRect place = rig.lot(i)->geometry().translated(client);
        QVERIFY(rig.image(QStringLiteral("Image1"))->geometry().translated(client).contains(place));
        QVERIFY2(withLots.copy(place) != bare.copy(place), qPrintable(names[i]));
    }
}

QTEST_MAIN(TstForm1)
#include "tst_form1.moc"
