// SPDX-FileCopyrightText: 2026 ソラリム制作室
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "fonts.h"
#include "pushbutton.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>

#include <functional>

namespace {
using Change = std::function<void(QPushButton*)>;

// The program's button and Qt's own, alike in every setting, in one window.
struct Pair {
    QWidget window;
    PushButton* ours;
    QPushButton* qts;

    Pair()
    {
        window.setFont(UiFont());
        ours = new PushButton(QStringLiteral("＜"), &window);
        qts = new QPushButton(QStringLiteral("＜"), &window);
        qts->setAutoDefault(true);
        auto* row = new QHBoxLayout(&window);
        for (QPushButton* b : {static_cast<QPushButton*>(ours), qts}) {
            b->setFixedSize(33, 33);
            row->addWidget(b);
        }
    }
};

// What the button shows, as Qt puts it on screen, without the window's
// background.
QImage Drawn(QWidget* button)
{
    return button->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}
}  // namespace

// The buttons keep copies of their faces: each look must be the style's own
// drawing of that look, never the copy of another.
class TstPushButton : public QObject {
    Q_OBJECT

private slots:
    void faceAsQtDrawsIt_data();
    void faceAsQtDrawsIt();
};

void TstPushButton::faceAsQtDrawsIt_data()
{
    QTest::addColumn<Change>("change");
    QTest::addColumn<Change>("back");

    QTest::newRow("disabled") << Change([](QPushButton* b) { b->setEnabled(false); })
                              << Change([](QPushButton* b) { b->setEnabled(true); });
    QTest::newRow("held down") << Change([](QPushButton* b) { b->setDown(true); })
                               << Change([](QPushButton* b) { b->setDown(false); });
    QTest::newRow("focused") << Change([](QPushButton* b) { b->setFocus(Qt::TabFocusReason); })
                             << Change([](QPushButton* b) { b->clearFocus(); });
    QTest::newRow("under the pointer")
        << Change([](QPushButton* b) { b->setAttribute(Qt::WA_UnderMouse); })
        << Change([](QPushButton* b) { b->setAttribute(Qt::WA_UnderMouse, false); });
    QTest::newRow("caption") << Change([](QPushButton* b) { b->setText(QStringLiteral("手動")); })
                             << Change([](QPushButton* b) { b->setText(QStringLiteral("＜")); });
    QTest::newRow("size") << Change([](QPushButton* b) { b->setFixedSize(41, 33); })
                          << Change([](QPushButton* b) { b->setFixedSize(33, 33); });
    QTest::newRow("font") << Change([](QPushButton* b) { b->setFont(UiFont(Face::Mincho, 14)); })
                          << Change([](QPushButton* b) { b->setFont(UiFont()); });
    QTest::newRow("palette") << Change([](QPushButton* b) {
        QPalette p = b->palette();
        p.setColor(QPalette::ButtonText, Qt::red);
        b->setPalette(p);
    }) << Change([](QPushButton* b) { b->setPalette(QPalette()); });
    // Kept for the whole run: a widget's style must outlive it.
    static QStyle* const windows = QStyleFactory::create(QStringLiteral("Windows"));
    QTest::newRow("style") << Change([](QPushButton* b) { b->setStyle(windows); })
                           << Change([](QPushButton* b) { b->setStyle(nullptr); });
    QTest::newRow("default") << Change([](QPushButton* b) { b->setDefault(true); })
                             << Change([](QPushButton* b) { b->setDefault(false); });
}

void TstPushButton::faceAsQtDrawsIt()
{
    QFETCH(Change, change);
    QFETCH(Change, back);
    Pair pair;
    pair.window.show();
    QVERIFY(QTest::qWaitForWindowActive(&pair.window));

    // Each button changed and drawn in turn: only one of them can have the
    // focus at a time.
    auto both = [&](const Change& c) {
        c(pair.ours);
        const QImage ours = Drawn(pair.ours);
        c(pair.qts);
        return std::make_pair(ours, Drawn(pair.qts));
    };
    // The window gave its first button the focus.
    const Change first = [](QPushButton* b) { b->clearFocus(); };
    // The first look, the changed one, the first again (now from the copy
    // kept of it), and the changed one from its copy.
    for (const Change& c : {first, change, back, change}) {
        const auto [ours, qts] = both(c);
        QCOMPARE(ours, qts);
    }
}

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    TstPushButton test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_pushbutton.moc"
