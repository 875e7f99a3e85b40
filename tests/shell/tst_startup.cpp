// SPDX-FileCopyrightText: 2026 ソラリム制作室
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "fakedesktop.h"
#include "form1.h"
#include "form2.h"
#include "lineeditaccess.h"
#include "programrig.h"
#include "scriptedrandom.h"
#include "title_frm.h"
#include "wizarddriver.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace {
// Whether the splash has been painted, seen by the application.
class SplashPaints final : public QObject {
public:
    SplashPaints() { qApp->installEventFilter(this); }
    bool seen = false;

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && object->objectName() == QLatin1String("title_frm"))
            seen = true;
        return false;
    }
};

// What main() holds: the lottery and the main window outlive the splash.
struct Program {
    const bool readable = [] {
        InstallLineEditAccess();
        return true;
    }();
    ScriptedRandom random;
    FakeDesktop desktop;
    Tray tray{desktop, random};
    std::unique_ptr<Form1> main;
    SplashPaints splashPaints;
    bool splashShownAtLoad = false;
    bool splashPaintedAtLoad = false;
    bool mainHiddenAtLoad = false;

    title_frm* start()
    {
        return new title_frm([this]() -> Form1& {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->objectName() == QLatin1String("title_frm"))
                    splashShownAtLoad = w->isVisible();
            splashPaintedAtLoad = splashPaints.seen;
            main = std::make_unique<Form1>(tray, desktop);
            WireToTray(*main, tray);
            mainHiddenAtLoad = !main->isVisible();
            return *main;
        });
    }
};

// Runs `inside` once the event loop is running again, that is inside the
// wizard's modal loop once the tick has opened it.
void WhileWizardOpen(std::function<void()> inside)
{
    QTimer::singleShot(0, qApp, std::move(inside));
}

// When a window is closed, counted on a clock started before it was made.
class CloseWatch final : public QObject {
public:
    explicit CloseWatch(const QElapsedTimer& clock) : m_clock(clock) {}
    qint64 closedAt = -1;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Close && closedAt < 0)
            closedAt = m_clock.elapsed();
        return false;
    }

private:
    const QElapsedTimer& m_clock;
};

void Tick(title_frm* splash)
{
    QVERIFY(QMetaObject::invokeMethod(splash->Timer1, "timeout"));
}
}  // namespace

class TstStartup : public QObject {
    Q_OBJECT

private slots:
    void cleanup();
    void splashLayout();
    void loadShowsSplashAndLoadsMainHidden();
    void splashPaintedBeforeMainLoads();
    void tickHandsOverToModalWizard();
    void closingStartupWizardEndsProgram();
    void realTimerTicksOnce();
};

void TstStartup::cleanup()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TstStartup::splashLayout()
{
    Program program;
    QPointer<title_frm> splash = program.start();
    QVERIFY(splash->windowFlags().testFlag(Qt::FramelessWindowHint));
    QCOMPARE(splash->windowType(), Qt::SplashScreen);
    QCOMPARE(splash->size(), QSize(246, 168));  // 3690 x 2520 twips
    QCOMPARE(splash->Frame1->geometry(), QRect(8, 0, 233, 161));
    QCOMPARE(splash->Image1->geometry(), QRect(8, 16, 32, 32));
    QVERIFY(!splash->Image1->pixmap().isNull());
    QCOMPARE(splash->Label1->geometry(), QRect(48, 24, 177, 17));
    QCOMPARE(splash->Label2->geometry(), QRect(40, 64, 153, 41));
    QCOMPARE(splash->Label3->geometry(), QRect(24, 136, 193, 25));
    QCOMPARE(splash->Label2->text(), QStringLiteral("ソラリム"));
    QVERIFY(!splash->Label1->text().isEmpty());
    QVERIFY(!splash->Label3->text().isEmpty());
    // &H000000FF& and &H00FF0000& are blue-green-red: red and blue.
    QCOMPARE(splash->Label2->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    QCOMPARE(splash->Label3->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    QCOMPARE(splash->Label2->font().pointSizeF(), 27.75);
    QCOMPARE(splash->Label1->font().pointSizeF(), 9.0);
    QCOMPARE(splash->Label3->font().pointSizeF(), 8.25);
    for (QLabel* label : {splash->Label1, splash->Label2, splash->Label3}) {
        QVERIFY(label->font().bold());
        QVERIFY(label->alignment().testFlag(Qt::AlignHCenter));
    }
    QCOMPARE(splash->Label2->font().families().first(), QStringLiteral("ＭＳ Ｐ明朝"));
    QCOMPARE(splash->Label1->font().families().first(), QStringLiteral("ＭＳ Ｐゴシック"));
    splash->close();
}

void TstStartup::loadShowsSplashAndLoadsMainHidden()
{
    Program program;
    QPointer<title_frm> splash = program.start();
    QVERIFY(program.splashShownAtLoad);
    QVERIFY(program.main);
    QVERIFY(program.mainHiddenAtLoad);
    QVERIFY(!program.main->isVisible());
    // Nothing is seeded or drawn before a lottery starts.
    QVERIFY(program.random.seeds.isEmpty());
    QCOMPARE(program.random.drawn, 0);
    QVERIFY(splash->isVisible());
    QVERIFY(splash->Timer1->isActive());
    QVERIFY(splash->Timer1->isSingleShot());
    QVERIFY(splash->Timer1->interval() <= title_frm::ShowMilliseconds);
    splash->close();
}

void TstStartup::splashPaintedBeforeMainLoads()
{
    // On a desktop the window system asks for the splash's contents only a
    // moment after it is shown; the main window loads once it has them.
    Program program;
    QPointer<title_frm> splash = program.start();
    QVERIFY(program.main);
    QVERIFY(program.splashPaintedAtLoad);
    splash->close();
}

void TstStartup::tickHandsOverToModalWizard()
{
    Program program;
    QPointer<title_frm> splash = program.start();
    bool checked = false;
    WhileWizardOpen([&] {
        Form2* wizard = program.main->Wizard();
        QVERIFY(wizard);
        QVERIFY(!splash->isVisible());
        QVERIFY(!splash->Timer1->isActive());
        QVERIFY(program.main->isVisible());
        QVERIFY(wizard->isVisible());
        QCOMPARE(wizard->windowModality(), Qt::ApplicationModal);
        QCOMPARE(QApplication::activeModalWidget(), wizard);
        QCOMPARE(wizard->Page(), 1);
        // The main window shows but takes no input.
        QVERIFY(QApplication::activeModalWidget() != program.main.get());
        checked = true;
        FinishWizard(wizard, {QStringLiteral("梅"), QStringLiteral("桜"), QStringLiteral("松")});
    });
    // Three lots scattered: two draws each.
    program.random.script = QList<float>(6, 0.5f);
    Tick(splash);
    QVERIFY(checked);
    // Back from the tick only once the wizard has finished.
    QCOMPARE(program.tray.State().LastLot, 2);
    QCOMPARE(program.tray.State().LotNames[2], QStringLiteral("松"));
    QCOMPARE(program.desktop.ends, 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!splash);
    QVERIFY(!program.main->Wizard());
    QVERIFY(program.main->isVisible());
    QVERIFY(program.main->findChild<QPushButton*>(QStringLiteral("Command1_0"))->isEnabled());
    // Play starts with the focus on "＜".
    QCOMPARE(program.main->focusWidget(),
             program.main->findChild<QPushButton*>(QStringLiteral("Command1_0")));
    QVERIFY(program.main->findChild<QPushButton*>(QStringLiteral("Command2"))->isEnabled());
    QVERIFY(program.main->findChild<QLabel*>(QStringLiteral("Image2_2"))->isVisible());
}

void TstStartup::closingStartupWizardEndsProgram()
{
    Program program;
    QPointer<title_frm> splash = program.start();
    WhileWizardOpen([&] {
        Form2* wizard = program.main->Wizard();
        QVERIFY(wizard);
        wizard->findChild<QPushButton*>(QStringLiteral("Command3"))->click();
        wizard->close();
    });
    Tick(splash);
    QCOMPARE(program.desktop.ends, 1);
    QVERIFY(program.desktop.boxes.isEmpty());  // no question asked
}

void TstStartup::realTimerTicksOnce()
{
    // The real timer, delivered by the event loop: one tick, one wizard, and
    // not before the splash has been up for its 600 ms (a coarse timer may
    // fire up to 5% early).
    QElapsedTimer sinceStart;
    sinceStart.start();
    Program program;
    QPointer<title_frm> splash = program.start();
    int wizards = 0;
    CloseWatch watch(sinceStart);
    splash->installEventFilter(&watch);
    QTimer closer;
    closer.setInterval(10);
    connect(&closer, &QTimer::timeout, [&] {
        Form2* wizard = program.main ? program.main->Wizard() : nullptr;
        if (wizard && wizard->isVisible()) {
            ++wizards;
            wizard->close();
        }
    });
    closer.start();
    QTRY_COMPARE_WITH_TIMEOUT(program.desktop.ends, 1, 5000);
    QVERIFY(!splash || !splash->Timer1->isActive());
    QVERIFY(!splash || !splash->isVisible());
    QCoreApplication::processEvents();
    QCOMPARE(wizards, 1);
    QVERIFY(watch.closedAt >= 0);
    QVERIFY2(watch.closedAt >= title_frm::ShowMilliseconds * 95 / 100,
             qPrintable(QStringLiteral("closed after %1 ms").arg(watch.closedAt)));
}

QTEST_MAIN(TstStartup)
#include "tst_startup.moc"
