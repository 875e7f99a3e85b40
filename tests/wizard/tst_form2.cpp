// SPDX-FileCopyrightText: 2026 ソラリム制作室
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "fakedesktop.h"
#include "form2.h"
#include "lineeditaccess.h"
#include "lotteryedit.h"
#include "pictures.h"
#include "recordingview.h"
#include "scriptedrandom.h"
#include "tray.h"
#include "traygeometry.h"
#include "wordwalk.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextCharFormat>
#include <QTimer>
#include <QWindow>

namespace {

// Fullwidth letters are part of the name. fonts() compares it character by character with the
// first family asked for, and looks it up among the installed families, so another spelling of the
// same face would fail both.
const QString Gothic = QStringLiteral("ＭＳ Ｐゴシック");

// One row of Pages. The title is checked as the window title and as the accessible name of the
// form, the message as the text of Label1 and as the accessible description, so a change of
// wording here reaches several tests at once.
struct PageText {
    QString title;
    QString message;
};

// What each page shows, as the user reads it.
const PageText Pages[5] = {
    {QStringLiteral("神籤ウイザード　－ はじめに"),
     QStringLiteral(
         "神籤ウイザードにようこそ！！このウイザードでは簡単に神籤を設定することができます。"
         "指示に従い次に進んで下さい。")},
    {QStringLiteral("神籤ウイザード　－ 籤の数の決定"),
     QStringLiteral("籤の数を決定します。審議したい事項の数を入力してください。"
                    "ただし２～１０までの数の間です。")},
    {QStringLiteral("神籤ウイザード　－ 籤を書く"), QStringLiteral("籤に事項を入力してください")},
    {QStringLiteral("神籤ウイザード　－ 決定までの回数の指定"),
     QStringLiteral("籤が盆から何回落ちたら決定か決めてください。")},
    {QStringLiteral("神籤ウイザード　－ 完了"),
     QStringLiteral("神籤の準備が整いました！！「完了」を押すと神籤が行えます。")},
};

// One wizard over a recording main window and desktop, told to the tray as
// main() tells it. The form deletes itself when it closes; whatever is left
// is deleted with the rig.
struct Rig {
    // The fields read as the program has them read.
    const bool readable = [] {
        // Members are initialised in the order they are declared, and this one comes first, so the
        // accessible factory is in place before the constructor builds any form. The value itself
        // is not read; the initialiser is there for its side effect.
        InstallLineEditAccess();
        return true;
    }();
    // The order of these members matters. The tray is built from the desktop and the random
    // source, so both stand above it, and destruction runs the other way: the tray goes first,
    // while the view and the two objects it was given still exist.
    RecordingView window;
    ScriptedRandom random;
    FakeDesktop desktop;
    Tray tray{desktop, random};
    // Turns null by itself when the form is deleted, which is how the tests see that a closed
    // wizard is gone. Anything reached through the accessors below needs a living form.
    QPointer<Form2> form;

    // newForm() reads the desktop, and its lambdas later use the tray, so the form has to stay the
    // last member. The tray gets its view only in the body, once all the members exist.
    Rig() : form(newForm())
    {
        tray.SetView(&window);
        // Whatever attaching the view wrote is dropped here, so a test that compares the log with
        // an empty list measures its own steps alone.
        window.log.clear();
    }
    Form2* newForm()
    {
        // Created without a parent, so it is a window of its own and nobody but the form itself or
        // the rig deletes it. freshAfterFinish() calls this a second time and stores the result in
        // the emptied pointer.
        auto* wizard = new Form2(desktop);
        // The wizard is its own context object, so both connections end with it. LotteryWritten
        // starts the lottery on the tray and Finished tells the tray that the wizard is over; a
        // form closed before the last page is expected to send neither.
        QObject::connect(
            wizard, &Form2::LotteryWritten, wizard,
            [this](const QStringList& names, std::int16_t decide, const QString& question) {
                tray.StartLottery(names, decide, question);
            });
        QObject::connect(wizard, &Form2::Finished, wizard, [this] { tray.WizardFinished(); });
        return wizard;
    }
    const Module1& lottery() const { return tray.State(); }
    // The pointer is null if the form has already deleted itself, and deleting null does nothing.
    // The body runs before the members are destroyed, so the form goes while the tray and the
    // desktop still exist.
    ~Rig() { delete form.data(); }

    // Searches the form's whole tree by object name and class. A missing control ends the test
    // program through qFatal, so callers use the result without a check; a renamed control shows
    // up here and not as a null pointer further on.
    template <typename T> T* child(const QString& name) const
    {
        T* w = form->findChild<T*>(name);
        if (!w)
            qFatal("no control %s", qPrintable(name));
        return w;
    }
    QLabel* image1() const { return child<QLabel>(QStringLiteral("Image1")); }
    QLabel* label1() const { return child<QLabel>(QStringLiteral("Label1")); }
    QLineEdit* text1() const { return child<QLineEdit>(QStringLiteral("Text1")); }
    QScrollBar* vscroll1() const { return child<QScrollBar>(QStringLiteral("VScroll1")); }
    // The lot fields are numbered 0 to 9 and all ten exist on every page; those that are not
    // needed are hidden. An index outside that range ends in the qFatal of child().
    QLineEdit* text2(int i) const { return child<QLineEdit>(QStringLiteral("Text2_%1").arg(i)); }
    QLineEdit* question() const { return child<QLineEdit>(QStringLiteral("Text3")); }
    QLabel* questionLabel() const { return child<QLabel>(QStringLiteral("Label2")); }
    QLabel* image2(int k) const { return child<QLabel>(QStringLiteral("Image2_%1").arg(k)); }
    QPushButton* back() const { return child<QPushButton>(QStringLiteral("Command2")); }
    QPushButton* next() const { return child<QPushButton>(QStringLiteral("Command3")); }
    QPushButton* finish() const { return child<QPushButton>(QStringLiteral("Command4")); }

    // Next from page 1 up to the given page: the entry is set to `lots`, the
    // lot fields get `names` (as many as shown), the falls entry `falls`.
    void walkTo(int page, const QString& lots = QStringLiteral("3"),
                const QStringList& names = {QStringLiteral("北"), QStringLiteral("南"),
                                            QStringLiteral("東")},
                const QString& falls = QString())
    {
        // Goes forward only: a wizard already on the page, or past it, is left alone. A page is
        // filled in just before Next leaves it, so walkTo(3) arrives with the lot fields as they
        // were, and a walk that starts on page 3 does not look at `lots`. An empty list keeps what
        // the fields hold, and a null `falls` keeps the entry of page 4.
        while (form->Page() < page) {
            if (form->Page() == 2)
                text1()->setText(lots);
            if (form->Page() == 3) {
                for (int i = 0; i < form->LotCount() && i < names.size(); ++i)
                    text2(i)->setText(names[i]);
            }
            if (form->Page() == 4 && !falls.isNull())
                text1()->setText(falls);
            // A refused Next leaves the page number as it is, and the loop would then go round for
            // ever. Fewer names than shown fields can cause this, unless the remaining fields were
            // filled before.
            const int before = form->Page();
            next()->click();
            if (form->Page() == before)
                qFatal("Next refused on page %d", before);
        }
    }

    // isVisibleTo() asks whether a field would show if the form did, so the count is right for a
    // form that has not been shown. isVisible() would give 0 there.
    int visibleLotFields() const
    {
        int n = 0;
        for (int i = 0; i < 10; ++i)
            n += text2(i)->isVisibleTo(form) ? 1 : 0;
        return n;
    }

    // QApplication::focusWidget() and real key presses depend on an active window, so a test that
    // looks at the application's focus calls this first. Tests that merely click by code do
    // without it.
    void showActive()
    {
        form->show();
        if (!QTest::qWaitForWindowActive(form))
            qFatal("wizard never became active");
    }
};

// One event of an input method, as fcitx5 with Mozc sends them: turned on,
// it shows an empty composition; each key typed shows the composition so
// far; Enter commits it and shows an empty one again; Esc or Backspace on
// the last character shows an empty one without a commit; moving the focus
// away commits it alone.
struct ImStep {
    // The composition on show. Empty together with an empty commit, it stands for the input method
    // being turned on, or for a composition that was cancelled.
    QString preedit;
    QString commit;
};

// With an empty text this is the event that opens or cancels a composition. Whether it cancels
// depends on what was sent before it, not on the step itself.
ImStep Preedit(const QString& text)
{
    return {text, QString()};
}
// Carries no composition, so the commit and the empty composition that follows Enter are two
// separate steps in the rows. A commit caused by leaving the field is this step with nothing after
// it.
ImStep Commit(const QString& text)
{
    return {QString(), text};
}

// Builds the Qt event for one step and delivers it at once, so the entry has reacted by the time
// this returns. The attributes follow the composition: "１０" gets an underline from 0 over 2 units
// and a cursor at 2.
void Send(QWidget* entry, const ImStep& step)
{
    QList<QInputMethodEvent::Attribute> attributes;
    if (step.commit.isEmpty()) {
        if (!step.preedit.isEmpty()) {
            QTextCharFormat underline;
            underline.setFontUnderline(true);
            attributes.append(
                {QInputMethodEvent::TextFormat, 0, int(step.preedit.size()), underline});
        }
        // The last number is not a width: for a Cursor attribute any length but 0 makes the cursor
        // visible. An empty composition gets this attribute too, at position 0, while a commit
        // carries no attributes.
        attributes.append({QInputMethodEvent::Cursor, int(step.preedit.size()), 1});
    }
    QInputMethodEvent event(step.preedit, attributes);
    if (!step.commit.isEmpty())
        event.setCommitString(step.commit);
    QApplication::sendEvent(entry, &event);
}

// An empty string stands for no focus at all, for instance while the window is not active, so a
// comparison fails with a readable text and no null is followed.
QString focusName()
{
    const QWidget* w = QApplication::focusWidget();
    return w ? w->objectName() : QString();
}

// A form that closes with WA_DeleteOnClose is deleted through a posted event. The test body has no
// event loop to deliver it, so this sends the pending deletions, after which the rig's pointer is
// null. Before this call the closed form can still be asked things.
void processDeferredDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace

// Must stand at global scope, outside the unnamed namespace, because the macro specialises a Qt
// template. It lets lists of these steps travel through the data columns and QFETCH.
Q_DECLARE_METATYPE(ImStep)

class TstForm2 : public QObject {
    Q_OBJECT

private slots:
    // QTest runs the slots in the order they are declared. A slot ending in _data runs before its
    // namesake and supplies the rows, and the namesake then runs once for each row. Every test
    // builds a rig of its own, so none relies on what an earlier one left in the wizard or the
    // tray.
    void load();
    void window();
    void geometry_data();
    void geometry();
    void fonts();
    void pages_data();
    void pages();
    void illustrations();
    void refusal_data();
    void refusal();
    void lotCount_data();
    void lotCount();
    void emptyEntryRefused_data();
    void emptyEntryRefused();
    void backClearsFromPage3KeepsFromPage4();
    void page4StartsAtTwo();
    void typing_data();
    void typing();
    void inputMethodCommit_data();
    void inputMethodCommit();
    void inputMethodComposition_data();
    void inputMethodComposition();
    void inputMethodCancel_data();
    void inputMethodCancel();
    void pasteReachesTen();
    void spinner();
    void tabOrder_data();
    void tabOrder();
    void enterAndEscape();
    void accessKeys();
    void typeAhead_data();
    void typeAhead();
    void focusAfterStep_data();
    void focusAfterStep();
    void pageSpoken_data();
    void pageSpoken();
    void lotIsOneLine_data();
    void lotIsOneLine();
    void fieldsReadWordByWord();
    void lotBound_data();
    void lotBound();
    void finish_data();
    void finish();
    void finishKeepsLotsInsideTray();
    void closeEndsProgram_data();
    void closeEndsProgram();
    void showModal();
    void showModalUntilFinish();
    void freshAfterFinish();
    void questionOnLastPage();
    void questionCarried_data();
    void questionCarried();
    void closeAsFinished_data();
    void closeAsFinished();
};

// Most of this looks at a form that has not been shown. isHidden() reads the widget's own flag and
// so tells apart what the page hides, where isVisible() would be false for all the controls. The
// focus is checked last, since it needs the active window.
void TstForm2::load()
{
    Rig rig;
    // The tray seeds each lottery as it starts; the wizard has no draws.
    QVERIFY(rig.random.seeds.isEmpty());
    QCOMPARE(int(rig.form->Page()), 1);
    QCOMPARE(rig.form->windowTitle(), Pages[0].title);
    QCOMPARE(rig.label1()->text(), Pages[0].message);
    QCOMPARE(rig.text1()->text(), QStringLiteral("2"));
    QVERIFY(rig.text1()->isHidden());
    QVERIFY(rig.vscroll1()->isHidden());
    QCOMPARE(rig.vscroll1()->minimum(), 2);
    QCOMPARE(rig.vscroll1()->maximum(), 10);
    QCOMPARE(rig.vscroll1()->value(), 2);
    QCOMPARE(rig.vscroll1()->singleStep(), 1);
    QCOMPARE(rig.vscroll1()->pageStep(), 1);
    for (int i = 0; i < 10; ++i) {
        QVERIFY(rig.text2(i)->isHidden());
        QVERIFY(rig.text2(i)->text().isEmpty());
    }
    // The letter after the ampersand is the button's access key. focusAfterStep() and pageSpoken()
    // read it from this text, so a changed letter alters what those tests press. The space in the
    // caption of Back is the ideographic one.
    QCOMPARE(rig.back()->text(), QStringLiteral("<<\u3000戻る(&B)"));
    QCOMPARE(rig.next()->text(), QStringLiteral("次へ(&N)  >>"));
    QCOMPARE(rig.finish()->text(), QStringLiteral("完了(&F)"));
    QVERIFY(!rig.back()->isEnabled());
    QVERIFY(rig.next()->isEnabled());
    QVERIFY(!rig.finish()->isEnabled());
    // Loading neither beeps nor touches the lottery or the main window.
    QCOMPARE(rig.desktop.beeps, 0);
    QCOMPARE(rig.window.log, QStringList());
    QCOMPARE(rig.random.drawn, 0);

    rig.showActive();
    QCOMPARE(focusName(), QStringLiteral("Command3"));
}

// Checks the form as a window: no parent, deletion on close, fixed size, and a title bar with a
// close box but no minimise or maximise box. It also reads the form as a screen reader would, and
// its place on the screen.
void TstForm2::window()
{
    Rig rig;
    Form2* f = rig.form;
    QVERIFY(f->isWindow());
    QVERIFY(!f->parentWidget());  // its own taskbar entry
    QVERIFY(f->testAttribute(Qt::WA_DeleteOnClose));
    // Equal minimum and maximum sizes are what keeps the user from resizing the form. The fixed
    // positions in geometry_data() count on this size.
    QCOMPARE(f->minimumSize(), QSize(421, 334));
    QCOMPARE(f->maximumSize(), QSize(421, 334));
    const Qt::WindowFlags flags = f->windowFlags();
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(flags.testFlag(Qt::WindowTitleHint));
    // With this flag Qt drops its default set of title bar hints, so the title and the close box
    // are present only because the form asks for them, and the two missing boxes stay away.
    QVERIFY(flags.testFlag(Qt::CustomizeWindowHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(!f->windowIcon().isNull());
    // A screen reader announces it as a dialog with its title, not as a pane.
    QAccessibleInterface* access = QAccessible::queryAccessibleInterface(f);
    QVERIFY(access);
    QCOMPARE(access->role(), QAccessible::Dialog);
    QCOMPARE(access->text(QAccessible::Name), Pages[0].title);
    // The same accessible object is asked again two pages later. Its name has to follow the window
    // title and may not be a copy taken when the form was made.
    rig.walkTo(3);
    QCOMPARE(access->text(QAccessible::Name), Pages[2].title);

    // Centred on the screen's free area; this platform draws no frame.
    const QRect area = f->screen()->availableGeometry();
    QCOMPARE(f->geometry().center().x(), area.center().x());
    QVERIFY(qAbs(f->geometry().center().y() - area.center().y()) <= 1);
}

void TstForm2::geometry_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("rect");

    // Twips from the layout divided by 15.
    QTest::newRow("Image1") << "Image1" << QRect(8, 8, 80, 276);
    QTest::newRow("Label1") << "Label1" << QRect(96, 8, 313, 97);
    QTest::newRow("Text1") << "Text1" << QRect(184, 168, 113, 25);
    QTest::newRow("VScroll1") << "VScroll1" << QRect(296, 168, 17, 25);
    for (int i = 0; i < 10; ++i) {
        const QString name = QStringLiteral("Text2_%1").arg(i);
        // Even fields form the left column at x 112, odd ones the right at 264, and each pair lies
        // 40 pixels below the last. Field 5 is odd and in row 5 / 2 = 2, so it sits at 264, 64 +
        // 80 = 144.
        QTest::newRow(qPrintable(name))
            << name << QRect(i % 2 == 0 ? 112 : 264, 64 + 40 * (i / 2), 129, 25);
    }
    // The two lines overlap: the first covers rows 295 and 296, the second row 296 alone. Both are
    // 424 wide and so run past the form's right edge at 421.
    QTest::newRow("Line1") << "Line1" << QRect(0, 295, 424, 2);
    QTest::newRow("Line2") << "Line2" << QRect(0, 296, 424, 1);
    QTest::newRow("Command2") << "Command2" << QRect(104, 304, 89, 25);
    QTest::newRow("Command3") << "Command3" << QRect(208, 304, 89, 25);
    QTest::newRow("Command4") << "Command4" << QRect(328, 304, 89, 25);
    // These stored pictures start at y 344, below the form's height of 334, so they would lie
    // outside the window even if they were shown. They stand 80 apart: number 3 begins at 8 + 240
    // = 248.
    for (int k = 0; k < 5; ++k) {
        const QString name = QStringLiteral("Image2_%1").arg(k);
        QTest::newRow(qPrintable(name)) << name << QRect(8 + 80 * k, 344, 78, 274);
    }
}

// Looks the control up as a plain QWidget, so one test serves labels, entries, buttons and lines
// alike. The positions are relative to the form and are valid without showing it.
void TstForm2::geometry()
{
    QFETCH(QString, name);
    QFETCH(QRect, rect);
    Rig rig;
    QCOMPARE(rig.form->size(), QSize(421, 334));
    QCOMPARE(rig.child<QWidget>(name)->geometry(), rect);
}

// Checks first what the form asks for and then what the system delivers. QFont holds the wish list
// of families, QFontInfo the face that was really chosen, and the two differ where the first face
// is not installed.
void TstForm2::fonts()
{
    Rig rig;
    const QList<QWidget*> big = {rig.label1(), rig.text1(), rig.text2(0), rig.text2(9)};
    for (QWidget* w : big) {
        const QFont f = w->font();
        QCOMPARE(f.families().value(0), Gothic);
        QVERIFY2(f.families().contains(QStringLiteral("IPAPGothic")), qPrintable(w->objectName()));
        // The size has a fraction, so it is read with pointSizeF(); pointSize() returns a whole
        // number and would lose it.
        QCOMPARE(f.pointSizeF(), 11.25);
        // One comparison covers both cases: the entries and lot fields have to be bold, and the
        // label, the sole widget for which the right side is false, must not be.
        QCOMPARE(f.bold(), w != rig.label1());
    }
    QCOMPARE(rig.text1()->alignment(), Qt::AlignCenter);
    QCOMPARE(rig.label1()->alignment(), Qt::AlignLeft | Qt::AlignTop);
    QVERIFY(rig.label1()->wordWrap());
    // The buttons speak Japanese too.
    QCOMPARE(rig.next()->font().families().value(0), Gothic);

    // Where the first face is missing, the Japanese one must be the one used.
    if (!QFontDatabase::families().contains(Gothic)) {
        if (!QFontDatabase::families().contains(QStringLiteral("IPAPGothic")))
            QSKIP("IPA P Gothic is not installed (Debian: fonts-ipafont-gothic)");
        QCOMPARE(QFontInfo(rig.label1()->font()).family(), QStringLiteral("IPAPGothic"));
        QCOMPARE(QFontInfo(rig.next()->font()).family(), QStringLiteral("IPAPGothic"));
    }
}

// Each path starts on page 1 of a new wizard, and the last two rows click a button that is
// disabled at that point. QAbstractButton::click() ignores a disabled button, so the page stays.
void TstForm2::pages_data()
{
    QTest::addColumn<QString>("path");  // N for Next, B for Back
    QTest::addColumn<int>("page");

    QTest::newRow("1") << "" << 1;
    QTest::newRow("1 to 2") << "N" << 2;
    QTest::newRow("2 to 3") << "NN" << 3;
    QTest::newRow("3 to 4") << "NNN" << 4;
    QTest::newRow("4 to 5") << "NNNN" << 5;
    QTest::newRow("5 back to 4") << "NNNNB" << 4;
    QTest::newRow("4 back to 3") << "NNNNBB" << 3;
    QTest::newRow("3 back to 2") << "NNNNBBB" << 2;
    QTest::newRow("2 back to 1") << "NNNNBBBB" << 1;
    QTest::newRow("Back on 1 does nothing") << "B" << 1;
    QTest::newRow("Next on 5 does nothing") << "NNNNN" << 5;
}

// Walks the path and then compares everything a page decides: texts, picture, visible inputs and
// enabled buttons. Neither a message box nor an end of the program may occur on the way.
void TstForm2::pages()
{
    QFETCH(QString, path);
    QFETCH(int, page);
    Rig rig;
    // Set while page 1 still hides the entry, and it has to survive the step to page 2, where Next
    // reads it. That is why page 3 is expected to show exactly the fields 0 to 2.
    rig.text1()->setText(QStringLiteral("3"));
    for (const QChar step : path) {
        // Next refuses a page 3 with an empty field, so the fields are filled before any click
        // there. This also happens before Back, where it does no harm, since none of the paths
        // climbs again after going down.
        if (rig.form->Page() == 3) {
            for (int i = 0; i < 3; ++i)
                rig.text2(i)->setText(QStringLiteral("籤%1").arg(i));
        }
        (step == u'N' ? rig.next() : rig.back())->click();
    }

    QCOMPARE(int(rig.form->Page()), page);
    QCOMPARE(rig.form->windowTitle(), Pages[page - 1].title);
    QCOMPARE(rig.label1()->text(), Pages[page - 1].message);
    // Equal cache keys mean that the two labels share the same pixmap data, not merely that they
    // look alike. It compares quickly and ties the shown picture to its page.
    QCOMPARE(rig.image1()->pixmap().cacheKey(), rig.image2(page - 1)->pixmap().cacheKey());

    const bool entry = page == 2 || page == 4;
    QCOMPARE(rig.text1()->isVisibleTo(rig.form), entry);
    QCOMPARE(rig.vscroll1()->isVisibleTo(rig.form), entry);
    for (int i = 0; i < 10; ++i)
        QCOMPARE(rig.text2(i)->isVisibleTo(rig.form), page == 3 && i < 3);
    QCOMPARE(rig.back()->isEnabled(), page != 1);
    QCOMPARE(rig.next()->isEnabled(), page != 5);
    QCOMPARE(rig.finish()->isEnabled(), page == 5);
    QCOMPARE(rig.desktop.boxes.size(), 0);
    QCOMPARE(rig.desktop.ends, 0);
}

// Each stored picture is compared with a fresh rendering at the form's own pixel ratio. The
// comparison is by image content, since two separately made pixmaps have different cache keys even
// when their pixels agree.
void TstForm2::illustrations()
{
    Rig rig;
    const qreal ratio = rig.form->devicePixelRatio();
    for (int k = 0; k < 5; ++k) {
        const QPixmap stored = rig.image2(k)->pixmap();
        // The size is taken in logical pixels. At a pixel ratio of 2 the pixmap itself would be
        // 156 by 548, and this still gives 78 by 274.
        QCOMPARE(stored.deviceIndependentSize(), QSizeF(78, 274));
        QCOMPARE(stored.toImage(),
                 Art::Picture(QStringLiteral("wizard%1").arg(k + 1), ratio).toImage());
        QVERIFY(rig.image2(k)->isHidden());
    }
    // The picture sits inside a one-pixel border.
    QCOMPARE(rig.image1()->frameWidth(), 1);
    QCOMPARE(rig.image1()->contentsRect().size(), QSize(78, 274));
}

// A lot counts as missing only when its text is empty. Blanks, the ideographic one included, are
// text and let the page pass, so a check that trims first would break two of these rows.
void TstForm2::refusal_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<bool>("refused");

    QTest::newRow("first empty") << QStringList{"", "b", "c"} << true;
    QTest::newRow("middle empty") << QStringList{"a", "", "c"} << true;
    QTest::newRow("last empty") << QStringList{"a", "b", ""} << true;
    QTest::newRow("all empty") << QStringList{"", "", ""} << true;
    QTest::newRow("a single space is text") << QStringList{"a", " ", "c"} << false;
    QTest::newRow("an ideographic space is text") << QStringList{"\u3000", "b", "c"} << false;
    QTest::newRow("all written") << QStringList{"a", "b", "c"} << false;
}

// The focus is read from the form and not from the application, because the form is not shown here
// and has no active focus. indexOf() finds the first gap, so with all three empty the user is
// taken to field 0, and with the middle one empty to field 1.
void TstForm2::refusal()
{
    QFETCH(QStringList, names);
    QFETCH(bool, refused);
    Rig rig;
    rig.walkTo(3);
    for (int i = 0; i < 3; ++i)
        rig.text2(i)->setText(names[i]);
    const qint64 picture = rig.image1()->pixmap().cacheKey();
    rig.next()->click();

    if (!refused) {
        QCOMPARE(int(rig.form->Page()), 4);
        QCOMPARE(rig.desktop.boxes.size(), 0);
        return;
    }
    QCOMPARE(rig.desktop.boxes.size(), 1);
    QCOMPARE(rig.desktop.boxes[0].prompt, QStringLiteral("籤は全て記入してください！"));
    QCOMPARE(rig.desktop.boxes[0].icon, MsgIcon::Exclamation);
    QCOMPARE(rig.desktop.boxes[0].title, QStringLiteral("注意"));
    // Everything of page 3 stays as it was.
    QCOMPARE(int(rig.form->Page()), 3);
    QCOMPARE(rig.form->windowTitle(), Pages[2].title);
    QCOMPARE(rig.label1()->text(), Pages[2].message);
    QCOMPARE(rig.image1()->pixmap().cacheKey(), picture);
    QCOMPARE(rig.visibleLotFields(), 3);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(rig.text2(i)->text(), names[i]);
    // The user is taken to the lot that is missing.
    QCOMPARE(rig.form->focusWidget(), rig.text2(int(names.indexOf(QStringLiteral("")))));
    QVERIFY(rig.text1()->isHidden());
    QVERIFY(rig.next()->isEnabled());
    QVERIFY(!rig.finish()->isEnabled());
    QCOMPARE(rig.desktop.ends, 0);
}

// The count is the number at the start of the entry, so "3abc" gives 3. Halves go to the even
// neighbour: 2.5 becomes 2, but 3.5 becomes 4 and 9.5 becomes 10. Fullwidth digits count like the
// narrow ones.
void TstForm2::lotCount_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("lots");

    QTest::newRow("untouched") << QString() << 2;
    QTest::newRow("2.5 to even") << "2.5" << 2;
    QTest::newRow("3.5 to even") << "3.5" << 4;
    QTest::newRow("3abc") << "3abc" << 3;
    QTest::newRow("ten") << "10" << 10;
    QTest::newRow("9.5 to even") << "9.5" << 10;
    QTest::newRow("fullwidth") << QStringLiteral("５") << 5;
}

void TstForm2::lotCount()
{
    QFETCH(QString, entry);
    QFETCH(int, lots);
    Rig rig;
    rig.next()->click();
    // A null string in the row means that the entry is not touched at all. That differs from an
    // empty one, which Next refuses.
    if (!entry.isNull())
        rig.text1()->setText(entry);
    // The entry keeps what was written and is not rewritten with the rounded count: "9.5" stays on
    // show although ten fields follow.
    QCOMPARE(rig.text1()->text(), entry.isNull() ? QStringLiteral("2") : entry);
    rig.next()->click();

    QCOMPARE(int(rig.form->LotCount()), lots);
    QCOMPARE(rig.visibleLotFields(), lots);
    for (int i = 0; i < lots; ++i)
        QVERIFY(rig.text2(i)->isVisibleTo(rig.form));
}

void TstForm2::emptyEntryRefused_data()
{
    QTest::addColumn<int>("page");

    QTest::newRow("lots, page 2") << 2;
    QTest::newRow("falls, page 4") << 4;
}

// Runs the same refusal on both pages that use the entry. An empty entry brings one beep and the
// focus back into it, but no message box, unlike the missing lot on page 3.
void TstForm2::emptyEntryRefused()
{
    QFETCH(int, page);
    Rig rig;
    rig.showActive();
    rig.walkTo(page, QStringLiteral("3"));
    // Taken before the entry is emptied. The refused step must not have changed it, so a count
    // written before the check would be noticed.
    const int lots = rig.form->LotCount();
    // Emptied the way a user does it, with its own beep.
    rig.text1()->setFocus();
    // Both pages show the single character 2 at this point, so with the cursor at the end one
    // Backspace empties the entry.
    rig.text1()->end(false);
    QTest::keyClick(rig.text1(), Qt::Key_Backspace);
    QCOMPARE(rig.text1()->text(), QString());
    // The focus is moved away first; otherwise finding it in Text1 afterwards would say nothing
    // about the refusal. The beep of the Backspace is wiped next, so the 1 below belongs to the
    // click.
    rig.next()->setFocus();
    rig.desktop.beeps = 0;
    const qint64 picture = rig.image1()->pixmap().cacheKey();

    rig.next()->click();

    QCOMPARE(int(rig.form->Page()), page);
    QCOMPARE(rig.desktop.beeps, 1);
    QCOMPARE(focusName(), QStringLiteral("Text1"));
    QCOMPARE(rig.desktop.boxes.size(), 0);
    QCOMPARE(int(rig.form->LotCount()), lots);
    QCOMPARE(rig.form->windowTitle(), Pages[page - 1].title);
    QCOMPARE(rig.label1()->text(), Pages[page - 1].message);
    QCOMPARE(rig.image1()->pixmap().cacheKey(), picture);
    QVERIFY(rig.text1()->isVisible());
    QVERIFY(rig.vscroll1()->isVisible());
    QCOMPARE(rig.visibleLotFields(), 0);
    QVERIFY(rig.back()->isEnabled());
    QVERIFY(rig.next()->isEnabled());
    QVERIFY(!rig.finish()->isEnabled());

    // A number typed in lets the step through again.
    QTest::keyClicks(rig.text1(), QStringLiteral("4"));
    rig.next()->click();
    QCOMPARE(int(rig.form->Page()), page + 1);
    // Still the one beep of the refusal: typing 4 into an empty entry and stepping on are both
    // silent.
    QCOMPARE(rig.desktop.beeps, 1);
    if (page == 2)
        QCOMPARE(int(rig.form->LotCount()), 4);
}

// Back treats the lots differently by page. From page 4 they are kept, so the user can correct
// them; from page 3 all ten fields are emptied, and the next visit has to be filled in again
// before Next lets it through.
void TstForm2::backClearsFromPage3KeepsFromPage4()
{
    Rig rig;
    rig.walkTo(4, QStringLiteral("3"), {"one", "two", "three"});

    rig.back()->click();  // 4 to 3: texts kept
    QCOMPARE(int(rig.form->Page()), 3);
    QCOMPARE(rig.visibleLotFields(), 3);
    QCOMPARE(rig.text2(0)->text(), QStringLiteral("one"));
    QCOMPARE(rig.text2(2)->text(), QStringLiteral("three"));

    rig.back()->click();  // 3 to 2: texts cleared
    QCOMPARE(int(rig.form->Page()), 2);
    QCOMPARE(rig.visibleLotFields(), 0);
    for (int i = 0; i < 10; ++i)
        QVERIFY(rig.text2(i)->text().isEmpty());

    rig.next()->click();
    QCOMPARE(int(rig.form->Page()), 3);
    // The page would turn here if any old text had survived in hidden form. The refusal, with its
    // one message box, shows that the shown fields really are empty.
    rig.next()->click();  // every field is empty again
    QCOMPARE(int(rig.form->Page()), 3);
    QCOMPARE(rig.desktop.boxes.size(), 1);
}

// Page 2 and page 4 share one entry and one spinner. Arriving on page 4 resets both to 2, whatever
// number of lots was chosen, and the way back to page 2 then shows the number of falls in place of
// the number of lots.
void TstForm2::page4StartsAtTwo()
{
    Rig rig;
    rig.next()->click();
    rig.vscroll1()->setValue(5);  // five lots by the spinner
    QCOMPARE(rig.text1()->text(), QStringLiteral("5"));
    rig.next()->click();
    for (int i = 0; i < 5; ++i)
        rig.text2(i)->setText(QStringLiteral("x"));
    // Cleared just before the step, so the 0 below covers the reset to 2: changing the entry from
    // 5 to 2 by code must not sound like a wrong input.
    rig.desktop.beeps = 0;
    rig.next()->click();

    QCOMPARE(int(rig.form->Page()), 4);
    QCOMPARE(rig.vscroll1()->value(), 2);
    QCOMPARE(rig.text1()->text(), QStringLiteral("2"));
    QCOMPARE(rig.desktop.beeps, 0);

    // The entry serves both pages: going back shows the falls value.
    rig.vscroll1()->setValue(7);
    rig.back()->click();
    rig.back()->click();
    QCOMPARE(int(rig.form->Page()), 2);
    QCOMPARE(rig.text1()->text(), QStringLiteral("7"));
    QCOMPARE(rig.vscroll1()->value(), 7);
    QCOMPARE(rig.desktop.beeps, 0);
}

// The entry is judged after each edit. One that leaves it without a number from 2 to 10 at its
// start empties it and beeps twice; one that leaves it empty by itself beeps once. So "10" typed
// digit by digit fails on the 1 and again on the 0, four beeps in all.
void TstForm2::typing_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QTestEventList>("keys");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("beeps");

    QTestEventList one;
    one.addKeyClicks("1");
    QTest::newRow("1 into empty") << "" << one << "" << 2;

    QTestEventList ten;
    ten.addKeyClicks("10");
    QTest::newRow("10 digit by digit") << "" << ten << "" << 4;

    QTestEventList backspace;
    backspace.addKeyClick(Qt::Key_Backspace);
    QTest::newRow("delete the last character") << "2" << backspace << "" << 1;

    QTestEventList zero;
    zero.addKeyClicks("0");
    QTest::newRow("2 becomes 20") << "2" << zero << "" << 2;

    QTestEventList abc;
    abc.addKeyClicks("3abc");
    QTest::newRow("3abc") << "" << abc << "3abc" << 0;

    QTestEventList half;
    half.addKeyClicks("2.5");
    QTest::newRow("2.5") << "" << half << "2.5" << 0;

    QTestEventList over;
    // The point alone leaves "10.", which still counts as 10. The 5 makes it 10.5, which is above
    // the limit even though rounding to even would give 10, so the range is checked on the
    // unrounded number.
    over.addKeyClicks(".5");
    QTest::newRow("10.5 is too many") << "10" << over << "" << 2;

    QTestEventList letters;
    letters.addKeyClicks("x");
    QTest::newRow("no digits") << "" << letters << "" << 2;

    QTestEventList replace;
    // With the text selected, the 7 replaces the 2 in a single edit. The entry does not pass
    // through an empty state, so there is no beep.
    replace.addKeyClick(Qt::Key_A, Qt::ControlModifier);
    replace.addKeyClicks("7");
    QTest::newRow("replace 2 by 7") << "2" << replace << "7" << 0;

    QTestEventList minus;
    minus.addKeyClick(Qt::Key_Home);
    minus.addKeyClicks("-");
    QTest::newRow("negative") << "5" << minus << "" << 2;

    QTestEventList enter;
    enter.addKeyClick(Qt::Key_Return);
    QTest::newRow("enter changes nothing") << "4" << enter << "4" << 0;
}

// The start text is set by code and the beeps are cleared after it, so the count covers the
// simulated keys alone. end(false) puts the cursor behind the text without selecting it, which
// decides where the keys go.
void TstForm2::typing()
{
    QFETCH(QString, start);
    QFETCH(QTestEventList, keys);
    QFETCH(QString, text);
    QFETCH(int, beeps);
    Rig rig;
    rig.showActive();
    rig.next()->click();
    rig.text1()->setFocus();
    rig.text1()->setText(start);
    rig.text1()->end(false);
    rig.desktop.beeps = 0;

    keys.simulate(rig.text1());

    QCOMPARE(rig.text1()->text(), text);
    QCOMPARE(rig.desktop.beeps, beeps);
    QCOMPARE(rig.vscroll1()->value(), 2);  // the entry never moves the spinner
    QCOMPARE(int(rig.form->Page()), 2);
}

// A commit is judged as one edit. That is why "１０" gets through at once, while the same number
// typed in two steps does not, and "１" alone is turned down like its narrow form. The kanji
// numeral is not read as a number.
void TstForm2::inputMethodCommit_data()
{
    QTest::addColumn<QString>("commit");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("beeps");

    QTest::newRow("fullwidth 5") << QStringLiteral("５") << QStringLiteral("５") << 0;
    QTest::newRow("fullwidth 10 at once") << QStringLiteral("１０") << QStringLiteral("１０") << 0;
    QTest::newRow("fullwidth 1") << QStringLiteral("１") << QString() << 2;
    QTest::newRow("kanji numeral") << QStringLiteral("五") << QString() << 2;
}

// Sends the commit without any composition before it. The entry's 2 is selected first, so the
// commit replaces it; with the cursor behind it, "５" would make 25.
void TstForm2::inputMethodCommit()
{
    QFETCH(QString, commit);
    QFETCH(QString, text);
    QFETCH(int, beeps);
    Rig rig;
    rig.showActive();
    rig.next()->click();
    rig.text1()->setFocus();
    rig.text1()->selectAll();
    rig.desktop.beeps = 0;

    QInputMethodEvent event;
    event.setCommitString(commit);
    QApplication::sendEvent(rig.text1(), &event);

    QCOMPARE(rig.text1()->text(), text);
    QCOMPARE(rig.desktop.beeps, beeps);
}

// While a composition is on show it is not judged, so a passing "１" on the way to "１０" brings no
// beep. The check comes with the commit, and the empty composition that follows Enter must not
// trigger a second one.
void TstForm2::inputMethodComposition_data()
{
    QTest::addColumn<bool>("selected");  // the entry's 2 selected, else the cursor after it
    QTest::addColumn<QList<ImStep>>("steps");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("beeps");

    const ImStep on = Preedit(QString());
    QTest::newRow("３ over the selected 2")
        << true << QList<ImStep>{on, Preedit("３"), Commit("３"), Preedit("")} << "３" << 0;
    QTest::newRow("１０ in one composition")
        << true << QList<ImStep>{on, Preedit("１"), Preedit("１０"), Commit("１０"), Preedit("")}
        << "１０" << 0;
    QTest::newRow("committed as the focus leaves")
        << true << QList<ImStep>{on, Preedit("５"), Commit("５")} << "５" << 0;
    // What is committed meets the rule of a typed edit.
    QTest::newRow("１ alone") << true << QList<ImStep>{on, Preedit("１"), Commit("１"), Preedit("")}
                              << "" << 2;
    // Esc: nothing was typed, and the 2 the composition took comes back.
    QTest::newRow("cancelled, the 2 given back")
        << true << QList<ImStep>{on, Preedit("３"), Preedit("")} << "2" << 0;
    QTest::newRow("０ after the 2 makes 20")
        << false << QList<ImStep>{on, Preedit("０"), Commit("０"), Preedit("")} << "" << 2;
}

// The silence is checked inside the loop, after each step with a visible composition, because a
// total at the end could not tell a beep during the composition from one at the commit.
void TstForm2::inputMethodComposition()
{
    QFETCH(bool, selected);
    QFETCH(QList<ImStep>, steps);
    QFETCH(QString, text);
    QFETCH(int, beeps);
    Rig rig;
    rig.showActive();
    rig.next()->click();
    rig.text1()->setFocus();
    if (selected)
        rig.text1()->selectAll();
    else
        rig.text1()->end(false);
    rig.desktop.beeps = 0;

    for (const ImStep& step : steps) {
        Send(rig.text1(), step);
        // While the composition shows, the entry takes what it is given.
        if (!step.preedit.isEmpty())
            QCOMPARE(rig.desktop.beeps, 0);
    }

    QCOMPARE(rig.text1()->text(), text);
    QCOMPARE(rig.desktop.beeps, beeps);
    QCOMPARE(int(rig.form->Page()), 2);
}

// A composition takes the place of the selected text, so cancelling has to restore both the text
// and the selection. In "2.5" the selection from 2 over 1 character is the 5, and exactly that
// must be selected again. After an earlier commit there is no selection left to restore.
void TstForm2::inputMethodCancel_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("selectionStart");  // -1: no selection, the cursor at the end
    QTest::addColumn<int>("selectionLength");
    QTest::addColumn<QList<ImStep>>("steps");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("selectedAfter");

    const ImStep on = Preedit(QString());
    QTest::newRow("the whole entry selected")
        << "2" << 0 << 1 << QList<ImStep>{on, Preedit("４"), Preedit("")} << "2"
        << "2";
    QTest::newRow("two characters composed, then cancelled")
        << "2" << 0 << 1 << QList<ImStep>{on, Preedit("１"), Preedit("１０"), Preedit("")} << "2"
        << "2";
    QTest::newRow("part of the entry selected")
        << "2.5" << 2 << 1 << QList<ImStep>{on, Preedit("７"), Preedit("")} << "2.5"
        << "5";
    QTest::newRow("nothing selected")
        << "2" << -1 << 0 << QList<ImStep>{on, Preedit("４"), Preedit("")} << "2"
        << "";
    // What was committed before stays; only the cancelled composition goes.
    QTest::newRow("cancelled after a commit")
        << "2" << 0 << 1
        << QList<ImStep>{on, Preedit("３"), Commit("３"), Preedit(""), Preedit("４"), Preedit("")}
        << "３"
        << "";
}

// Cancelling has to be silent as well, since the entry is empty for a moment when its whole text
// was selected. The beeps are therefore counted over the full sequence, the opening step included.
void TstForm2::inputMethodCancel()
{
    QFETCH(QString, start);
    QFETCH(int, selectionStart);
    QFETCH(int, selectionLength);
    QFETCH(QList<ImStep>, steps);
    QFETCH(QString, text);
    QFETCH(QString, selectedAfter);
    Rig rig;
    rig.showActive();
    rig.next()->click();
    QLineEdit* entry = rig.text1();
    entry->setFocus();
    entry->setText(start);
    if (selectionStart >= 0)
        entry->setSelection(selectionStart, selectionLength);
    else
        entry->end(false);
    rig.desktop.beeps = 0;

    for (const ImStep& step : steps)
        Send(entry, step);

    QCOMPARE(entry->text(), text);
    QCOMPARE(rig.desktop.beeps, 0);
    QCOMPARE(entry->selectedText(), selectedAfter);
    // The next composition takes the same selection as the cancelled one.
    if (!selectedAfter.isEmpty()) {
        Send(entry, Preedit("6"));
        Send(entry, Commit("6"));
        // The expected text is worked out on a copy, because replace() changes the string it is
        // called on. "2.5" with the 5 replaced gives "2.6", and "2" gives "6"; both are in range,
        // so no beep follows.
        QCOMPARE(entry->text(), QString(text).replace(selectionStart, selectionLength, "6"));
        QCOMPARE(rig.desktop.beeps, 0);
    }
}

// insert() brings both digits in one edit, so the entry goes from 2 straight to 10. Typed one
// after the other they would fail at the 1, as a row of typing_data() shows.
void TstForm2::pasteReachesTen()
{
    Rig rig;
    rig.next()->click();
    rig.text1()->selectAll();
    rig.text1()->insert(QStringLiteral("10"));  // what a paste does
    QCOMPARE(rig.text1()->text(), QStringLiteral("10"));
    QCOMPARE(rig.desktop.beeps, 0);
    rig.next()->click();
    QCOMPARE(int(rig.form->LotCount()), 10);
}

// The spinner writes its value into the entry, but the entry does not write back. So the two can
// differ after typing, and a step of the spinner goes on from its own value.
void TstForm2::spinner()
{
    Rig rig;
    rig.showActive();
    rig.next()->click();
    QScrollBar* bar = rig.vscroll1();

    // The lower arrow raises the value and writes it into the entry.
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, bar->height() - 2));
    QCOMPARE(bar->value(), 3);
    QCOMPARE(rig.text1()->text(), QStringLiteral("3"));
    // The bar is 25 pixels high, so the click before this one was at y 23, in the lower arrow, and
    // this one at y 1 is in the upper. The direction is that of a scroll bar: down is more.
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, 1));
    QCOMPARE(bar->value(), 2);
    QCOMPARE(rig.text1()->text(), QStringLiteral("2"));

    // So does the down key, once the bar has the focus.
    bar->setFocus();
    QTest::keyClick(bar, Qt::Key_Down);
    QCOMPARE(bar->value(), 3);
    QCOMPARE(rig.text1()->text(), QStringLiteral("3"));

    bar->triggerAction(QAbstractSlider::SliderToMaximum);
    QCOMPARE(rig.text1()->text(), QStringLiteral("10"));
    // One more step at the maximum of 10 is held there, so the spinner cannot carry the entry out
    // of its range.
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    QCOMPARE(bar->value(), 10);

    // Typing leaves the spinner alone; the next step starts from its own value.
    rig.text1()->setText(QStringLiteral("4"));
    QCOMPARE(bar->value(), 10);
    // The result is 10 - 1 = 9, not 4 - 1 = 3.
    bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
    QCOMPARE(rig.text1()->text(), QStringLiteral("9"));
    QCOMPARE(rig.desktop.beeps, 0);
}

// Disabled and hidden controls drop out of the cycle: Back is missing on page 1 and Next on page
// 5. Page 3 lists three lot fields because walkTo() chooses three unless told otherwise. Each list
// ends with its first name, so the way round is checked as well.
void TstForm2::tabOrder_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QStringList>("cycle");  // from where the step left it, Tab by Tab, round

    QTest::newRow("page 1") << 1 << QStringList{"Command3", "Command5", "Command3"};
    QTest::newRow("page 2") << 2
                            << QStringList{"Command3", "Text1", "VScroll1", "Command2", "Command3"};
    QTest::newRow("page 3") << 3 << QStringList{"Command3", "Text2_0",  "Text2_1",
                                                "Text2_2",  "Command2", "Command3"};
    QTest::newRow("page 4") << 4
                            << QStringList{"Command3", "Text1", "VScroll1", "Command2", "Command3"};
    QTest::newRow("page 5") << 5 << QStringList{"Command4", "Text3", "Command2", "Command4"};
}

// The receiver is looked up anew for each Tab, since the last one moved the focus. The first entry
// is where walkTo() left the focus, before any key.
void TstForm2::tabOrder()
{
    QFETCH(int, page);
    QFETCH(QStringList, cycle);
    Rig rig;
    rig.showActive();
    rig.walkTo(page);

    QStringList seen{focusName()};
    for (int i = 1; i < cycle.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        seen << focusName();
    }
    QCOMPARE(seen, cycle);
}

// The keys a dialog often handles by itself are checked here: Esc must not close the wizard, and
// Enter must not press a default button from within an entry.
void TstForm2::enterAndEscape()
{
    Rig rig;
    rig.showActive();

    // Esc does nothing on any page.
    for (int page = 1; page <= 5; ++page) {
        rig.walkTo(page);
        // Sent once to the control with the focus and once to the form itself, so neither a
        // control passing the key on nor the form's own handling can close it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTest::keyClick(rig.form, Qt::Key_Escape);
        QVERIFY(rig.form);
        QVERIFY(rig.form->isVisible());
        QCOMPARE(int(rig.form->Page()), page);
    }
    QCOMPARE(rig.desktop.ends, 0);

    // Enter in an entry presses no button.
    rig.back()->click();
    rig.back()->click();
    QCOMPARE(int(rig.form->Page()), 3);
    rig.text2(0)->setFocus();
    QTest::keyClick(rig.text2(0), Qt::Key_Return);
    QTest::keyClick(rig.text2(0), Qt::Key_Enter);
    QCOMPARE(int(rig.form->Page()), 3);
    // Leads from page 3 to page 2, so that the Return key can be tried in the shared entry as
    // well.
    rig.back()->click();
    rig.text1()->setFocus();
    QTest::keyClick(rig.text1(), Qt::Key_Return);
    QCOMPARE(int(rig.form->Page()), 2);

    // Enter on a focused button presses that button, and only it.
    rig.back()->setFocus();
    QTest::keyClick(rig.back(), Qt::Key_Return);
    QCOMPARE(int(rig.form->Page()), 1);
    QCOMPARE(focusName(), QStringLiteral("Command3"));  // Back is disabled now
    QTest::keyClick(rig.next(), Qt::Key_Enter);
    QCOMPARE(int(rig.form->Page()), 2);
    QTest::keyClick(rig.next(), Qt::Key_Space);
    QCOMPARE(int(rig.form->Page()), 3);
    QCOMPARE(rig.desktop.ends, 0);
}

// The keys are sent to the form with Alt held, not to the buttons, so the shortcut system has to
// find the button. The second half follows Finish through closing and deletion.
void TstForm2::accessKeys()
{
    Rig rig;
    rig.showActive();
    QTest::keyClick(rig.form, Qt::Key_N, Qt::AltModifier);
    QCOMPARE(int(rig.form->Page()), 2);
    QTest::keyClick(rig.form, Qt::Key_B, Qt::AltModifier);
    QCOMPARE(int(rig.form->Page()), 1);

    // Finish too takes the focus with its key, then closes the wizard.
    rig.random.pushScatter(3);
    rig.walkTo(5);
    // The focus is put on another button first, so that finding it on Command4 at the press is the
    // work of the key.
    rig.back()->setFocus();
    QString focusAtPress;
    // The focus has to be noted at the moment of the press, because the click that follows closes
    // the form and the question could not be asked afterwards.
    connect(rig.finish(), &QPushButton::pressed, [&] { focusAtPress = focusName(); });
    QTest::keyClick(rig.back(), Qt::Key_F, Qt::AltModifier);
    QCOMPARE(focusAtPress, QStringLiteral("Command4"));
    // The form is closed but not yet deleted at this point, so it can still be asked. One line
    // further on the pending deletion is carried out and the pointer turns null.
    QVERIFY(!rig.form->isVisible());
    processDeferredDeletes();
    QVERIFY(rig.form.isNull());
    // LastLot is an index counted from 0, so 2 means the three lots that walkTo() wrote.
    QCOMPARE(int(rig.lottery().LastLot), 2);
    QVERIFY(!rig.random.exhausted);
    QCOMPARE(rig.desktop.ends, 0);
}

// A quick user types ahead of the screen. Each step has to be finished, the focus included, before
// the next key arrives; in the third row a page that moved the focus late would send Tab and 3 to
// the wrong control.
void TstForm2::typeAhead_data()
{
    QTest::addColumn<QStringList>("keys");  // each to wherever the focus is, with no wait
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("lotFields");
    QTest::addColumn<QString>("focus");

    QTest::newRow("Alt+N Alt+N") << QStringList{"Alt+N", "Alt+N"} << 3 << "2" << 2 << "Command3";
    QTest::newRow("Alt+N, a new count")
        << QStringList{"Alt+N", "Tab", "Ctrl+A", "3"} << 2 << "3" << 0 << "Text1";
    QTest::newRow("Alt+N, a new count, Alt+N")
        << QStringList{"Alt+N", "Tab", "Ctrl+A", "3", "Alt+N"} << 3 << "3" << 3 << "Command3";
    QTest::newRow("Alt+N Alt+B Alt+N")
        << QStringList{"Alt+N", "Alt+B", "Alt+N"} << 2 << "2" << 0 << "Command3";
}

void TstForm2::typeAhead()
{
    QFETCH(QStringList, keys);
    QFETCH(int, page);
    QFETCH(QString, entry);
    QFETCH(int, lotFields);
    QFETCH(QString, focus);
    Rig rig;
    rig.showActive();

    for (const QString& key : keys) {
        // The rows name keys as Qt writes shortcuts, and the first combination of the sequence is
        // split into key and modifiers. "3" simply has no modifier.
        const QKeyCombination combination = QKeySequence(key)[0];
        QTest::keyClick(QApplication::focusWidget(), combination.key(),
                        combination.keyboardModifiers());
    }

    QCOMPARE(int(rig.form->Page()), page);
    QCOMPARE(rig.text1()->text(), entry);
    QCOMPARE(rig.visibleLotFields(), lotFields);
    QCOMPARE(focusName(), focus);
    QCOMPARE(rig.desktop.beeps, 0);
}

// The focus stays on the pressed button as long as the new page leaves it enabled. Otherwise it
// goes to a button that is: Next on page 1, Finish on page 5. A refused Next sends it into the
// entry.
void TstForm2::focusAfterStep_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("button");  // the pressed button's name
    QTest::addColumn<QString>("way");     // mouse, enter, space, key (its access key) or reader
    QTest::addColumn<bool>("emptyEntry");
    QTest::addColumn<int>("after");      // the page it leads to
    QTest::addColumn<QString>("focus");  // where the focus then is

    const QString back = QStringLiteral("Command2");
    const QString next = QStringLiteral("Command3");
    const QString finish = QStringLiteral("Command4");
    const QString entry = QStringLiteral("Text1");
    struct Step {
        int page;
        QString button;
        bool emptyEntry;
        int after;
        QString focus;
    };
    const Step steps[] = {
        {1, next, false, 2, next},   {2, next, false, 3, next},
        {2, next, true, 2, entry},   {2, back, false, 1, next},  // Back is disabled on page 1
        {3, next, false, 4, next},   {3, back, false, 2, back},
        {4, next, false, 5, finish},  // Next is disabled on page 5
        {4, next, true, 4, entry},   {4, back, false, 3, back},
        {5, back, false, 4, back},
    };
    // Each of the ten steps is tried in five ways, which makes fifty rows, and the two rows for
    // disabled buttons come on top. The row name is built from all the varying parts, so a failing
    // case can be told from its name.
    for (const Step& step : steps) {
        for (const char* way : {"mouse", "enter", "space", "key", "reader"}) {
            QTest::addRow("page %d, %s%s by %s", step.page, qPrintable(step.button),
                          step.emptyEntry ? " with the entry empty" : "", way)
                << step.page << step.button << QString::fromLatin1(way) << step.emptyEntry
                << step.after << step.focus;
        }
    }
    // The access key of a disabled button does nothing, the focus included.
    QTest::newRow("page 1, Command2 by key") << 1 << back << "key" << false << 1 << next;
    QTest::newRow("page 5, Command3 by key") << 5 << next << "key" << false << 5 << finish;
}

// Puts the wizard into the state of the row, presses the button in the given way and then looks at
// page, focus and beeps. The expected focus is the same for all five ways of pressing.
void TstForm2::focusAfterStep()
{
    QFETCH(int, page);
    QFETCH(QString, button);
    QFETCH(QString, way);
    QFETCH(bool, emptyEntry);
    QFETCH(int, after);
    QFETCH(QString, focus);
    Rig rig;
    rig.showActive();
    rig.walkTo(page);
    // walkTo() stops on arrival and has not filled page 3, so the lots are written here; without
    // them Next would be refused.
    if (page == 3) {
        for (int i = 0; i < rig.form->LotCount(); ++i)
            rig.text2(i)->setText(QStringLiteral("籤"));
    }
    if (emptyEntry)
        rig.text1()->clear();
    QPushButton* pressed = rig.child<QPushButton>(button);

    // Where a user's focus would be: typing in the page's input, or on the
    // button that the key presses.
    QWidget* start = rig.form->focusWidget();
    if (page == 2 || page == 4)
        start = rig.text1();
    else if (page == 3)
        start = rig.text2(0);
    // Enter and Space act on the control that has the focus, so the button itself must have it
    // before they are sent. For the other ways the focus starts in the page's input, where there
    // is one.
    if (way == u"enter" || way == u"space")
        start = pressed;
    start->setFocus();
    QVERIFY(start->hasFocus());
    rig.desktop.beeps = 0;

    if (way == u"mouse") {
        QTest::mouseClick(pressed, Qt::LeftButton);
    } else if (way == u"enter") {
        QTest::keyClick(pressed, Qt::Key_Return);
    } else if (way == u"space") {
        QTest::keyClick(pressed, Qt::Key_Space);
    } else if (way == u"reader") {
        // A screen reader's press leaves the focus where it was.
        QAccessibleInterface* access = QAccessible::queryAccessibleInterface(pressed);
        QVERIFY(access && access->actionInterface());
        access->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(focusName(), start->objectName());
        // The press through the accessible interface lets go of the button from a timer, and the
        // step follows the release. Waiting until it is up again keeps the checks below from
        // looking too early.
        QTRY_VERIFY(!pressed->isDown());
    } else {
        // Takes the character after the ampersand in the caption: "次へ(&N)  >>" gives N. Qt's key
        // codes for capital letters equal their character codes, so the cast further down is
        // enough.
        const QChar key = pressed->text().at(pressed->text().indexOf(u'&') + 1);
        QString focusAtPress;
        connect(pressed, &QPushButton::pressed, [&] { focusAtPress = focusName(); });
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key.unicode()), Qt::AltModifier);
        // The key takes the focus, as a mouse press does, and clicks at once.
        if (pressed->isEnabled())
            QCOMPARE(focusAtPress, button);
        QVERIFY(!pressed->isDown());
    }

    QCOMPARE(int(rig.form->Page()), after);
    QCOMPARE(focusName(), focus);
    // A name alone would not tell whether the user can go on from there, so the control with the
    // focus also has to be visible and enabled.
    QWidget* now = QApplication::focusWidget();
    QVERIFY(now->isVisible());
    QVERIFY(now->isEnabled());
    QCOMPARE(rig.desktop.beeps, emptyEntry ? 1 : 0);
}

void TstForm2::pageSpoken_data()
{
    QTest::addColumn<QString>("way");  // mouse, enter, key (the access key) or reader

    for (const char* way : {"mouse", "enter", "key", "reader"})
        QTest::newRow(way) << QString::fromLatin1(way);
}

// Goes through all the pages forward and back and asks, after each step, what a screen reader
// could read out. Title and instruction have to be found at the window, the instruction label and
// the illustration, and the instruction also at the focused button.
void TstForm2::pageSpoken()
{
    QFETCH(QString, way);
    Rig rig;
    rig.showActive();
    const auto description = [](QWidget* w) {
        return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Description);
    };
    QAccessibleInterface* entry = QAccessible::queryAccessibleInterface(rig.text1());
    const auto name = [](QWidget* w) {
        return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name);
    };
    // The names of what labels a widget, as a screen reader reads them.
    const auto labels = [](QWidget* w) {
        QStringList names;
        // Each relation is a pair of the other object and the kind of relation. Only labels are
        // asked for, and their names are collected, since a label is one of the places where the
        // title or the instruction may stand.
        const auto relations =
            QAccessible::queryAccessibleInterface(w)->relations(QAccessible::Label);
        for (const auto& [other, relation] : relations)
            names << other->text(QAccessible::Name);
        return names;
    };
    // What is told as the focus when a page turns carries its title with its
    // instruction: the window, the instruction and the illustration.
    const auto titleAndInstruction = [&](int page) {
        const PageText& p = Pages[page - 1];
        for (QWidget* w : {static_cast<QWidget*>(rig.form), static_cast<QWidget*>(rig.label1()),
                           static_cast<QWidget*>(rig.image1())}) {
            // Name, description and the names of the labels are put into one list, and contains()
            // looks for a whole entry. So it does not matter which of them carries the title, but
            // a text that merely includes it does not count.
            const QStringList told = QStringList{name(w), description(w)} + labels(w);
            if (!told.contains(p.title) || !told.contains(p.message))
                return QStringLiteral("page %1, %2: %3")
                    .arg(page)
                    .arg(w->objectName(), told.join(u'|'));
        }
        // The result is a text and not a check, because the QTest macros leave a function with a
        // bare return and cannot be used in a lambda that returns a value. Empty means that all
        // three widgets were right.
        return QString();
    };
    // The first page is presented with the window.
    QCOMPARE(description(rig.form), Pages[0].message);
    QCOMPARE(description(rig.next()), Pages[0].message);
    QCOMPARE(titleAndInstruction(1), QString());

    // Four steps forward and four back reach pages 2, 3 and 4 from both sides. A description set
    // in one direction alone would show up on the way back.
    for (const QChar step : QStringLiteral("NNNNBBBB")) {
        if (rig.form->Page() == 3) {
            for (int i = 0; i < rig.form->LotCount(); ++i)
                rig.text2(i)->setText(QStringLiteral("籤"));
        }
        QPushButton* pressed = step == u'N' ? rig.next() : rig.back();
        // Return acts on the control with the focus, so for that way alone the button is given it
        // beforehand. The other ways start from wherever the last step left the focus.
        if (way == u"enter")
            pressed->setFocus();
        const int before = rig.form->Page();

        if (way == u"mouse") {
            QTest::mouseClick(pressed, Qt::LeftButton);
        } else if (way == u"enter") {
            QTest::keyClick(pressed, Qt::Key_Return);
        } else if (way == u"key") {
            const QChar key = pressed->text().at(pressed->text().indexOf(u'&') + 1);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(key.unicode()), Qt::AltModifier);
        } else {
            QAccessibleInterface* access = QAccessible::queryAccessibleInterface(pressed);
            access->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
            // The accessible press takes effect later, from a timer, so this waits for the page to
            // turn. The other ways have done their step by the time the call returns.
            QTRY_VERIFY(rig.form->Page() != before);
        }

        const int page = rig.form->Page();
        QCOMPARE(page, before + (step == u'N' ? 1 : -1));
        const QString message = Pages[page - 1].message;
        const QString where = QStringLiteral("page %1").arg(page);
        // The window, its illustration and the button with the focus tell
        // the page's instruction; the other buttons nothing of it.
        QCOMPARE(description(rig.form), message);
        QCOMPARE(description(rig.image1()), message);
        QCOMPARE(titleAndInstruction(page), QString());
        // The instruction moves along with the focus: the button that has it carries the text and
        // the other two must be empty. One that kept an old text would be read out with the wrong
        // page.
        for (QPushButton* b : {rig.back(), rig.next(), rig.finish()}) {
            QVERIFY2(description(b) == (b->hasFocus() ? message : QString()),
                     qPrintable(where + QLatin1Char(' ') + b->objectName()));
        }
        QVERIFY2(QApplication::focusWidget()->inherits("QPushButton"), qPrintable(where));
        // One entry serves two pages, so its accessible name has to change with the page; a fixed
        // name would announce the number of lots while the number of falls is asked for.
        if (page == 2)
            QCOMPARE(entry->text(QAccessible::Name), QStringLiteral("籤の数（２～１０）"));
        if (page == 4)
            QCOMPARE(entry->text(QAccessible::Name), QStringLiteral("決定までの回数（２～１０）"));
    }
}

// A control character or line separator in a lot becomes one blank, and CR LF together count as
// one. Blanks are neither trimmed nor merged, so a list with a break at its end keeps a blank
// there.
void TstForm2::lotIsOneLine_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("cursorAfter");

    // Rows made with this paste into an empty field, so the cursor has to end behind the whole
    // text. A paste into existing text needs its own row with both positions given.
    const auto row = [](const char* name, const QString& pasted, const QString& text) {
        QTest::newRow(name) << QString() << 0 << pasted << text << int(text.size());
    };
    row("TAB", QStringLiteral("梅\t1"), QStringLiteral("梅 1"));
    row("LF", QStringLiteral("上\n下"), QStringLiteral("上 下"));
    row("CR", QStringLiteral("上\r下"), QStringLiteral("上 下"));
    row("CR LF is one break", QStringLiteral("上\r\n下"), QStringLiteral("上 下"));
    row("lines of a list", QStringLiteral("一\r\n二\r\n三\r\n"), QStringLiteral("一 二 三 "));
    // The first CR stands alone and gives one blank; the second belongs to the LF and gives
    // another. Two blanks are therefore expected, not one and not three.
    row("CR, then CR LF", QStringLiteral("a\r\r\nb"), QStringLiteral("a  b"));
    row("line and paragraph separators", QStringLiteral("a\u2028b\u2029c"),
        QStringLiteral("a b c"));
    row("next line", QStringLiteral("a\u0085b"), QStringLiteral("a b"));
    row("vertical tab and form feed", QStringLiteral("a\vb\fc"), QStringLiteral("a b c"));
    row("only line breaks", QStringLiteral("\n\n"), QStringLiteral("  "));
    row("blanks stay as they are", QStringLiteral("梅 　桜"), QStringLiteral("梅 　桜"));
    row("DEL", QStringLiteral("a\u007Fb"), QStringLiteral("a b"));
    row("C1 controls", QStringLiteral("a\u0080b\u009Bc\u009Fd"), QStringLiteral("a b c d"));
    row("last before and first after the controls", QStringLiteral("a~\u00A0b"),
        QStringLiteral("a~\u00A0b"));
    // The paste becomes a blank, 中 and a blank, three characters, and the cursor was at 1, so it
    // ends at 4. Counting the raw five characters would put it behind 後.
    QTest::newRow("into the middle") << QStringLiteral("前後") << 1 << QStringLiteral("\r\n中\r\n")
                                     << QStringLiteral("前 中 後") << 4;
}

// The same text reaches the first field by a real paste and the second through the accessible
// interface. Both must hold the same one line, and both are then followed into the lottery.
void TstForm2::lotIsOneLine()
{
    QFETCH(QString, start);
    QFETCH(int, cursor);
    QFETCH(QString, pasted);
    QFETCH(QString, text);
    QFETCH(int, cursorAfter);
    Rig rig;
    rig.showActive();
    rig.walkTo(3, QStringLiteral("2"));
    QLineEdit* field = rig.text2(0);
    field->setFocus();
    field->setText(start);
    field->setCursorPosition(cursor);
    QApplication::clipboard()->setText(pasted);

    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);

    QCOMPARE(field->text(), text);
    // A line edit can show a control character differently from what it stores, so the stored and
    // the shown text are compared separately.
    QCOMPARE(field->displayText(), text);
    QCOMPARE(field->cursorPosition(), cursorAfter);

    // Set from outside, by a screen reader, it is the same one line.
    QAccessibleInterface* access = QAccessible::queryAccessibleInterface(rig.text2(1));
    // Setting the value replaces the whole field, so the text around the cursor is put together
    // here as the paste would have left it.
    access->setText(QAccessible::Value, start.left(cursor) + pasted + start.mid(cursor));
    QCOMPARE(rig.text2(1)->text(), field->text());

    // Two lots need their draws ready before Finish, because starting the lottery scatters them
    // over the tray.
    rig.random.pushScatter(2);
    rig.walkTo(5, QString(), QStringList());  // the fields as they are
    rig.finish()->click();
    QCOMPARE(rig.lottery().LotNames[0], text);
    QCOMPARE(rig.lottery().LotNames[1], text);
}

// Covers the entry of page 2 and the ten lot fields of page 3. The window has to be active, since
// the fields are walked by key.
void TstForm2::fieldsReadWordByWord()
{
    // A screen reader asks for the word at the caret after each Ctrl+Left
    // or Ctrl+Right in a field: every field answers, whatever its text.
    HangGuard guard;
    Rig rig;
    rig.showActive();
    rig.walkTo(2);
    rig.text1()->setText(QStringLiteral("10"));
    // The walk returns a description of what went wrong, and an empty text stands for success. It
    // is passed on as the message of the check.
    QString wrong = WalkWordsAsked(guard, rig.text1());
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    const QStringList lots = {
        QStringLiteral("大吉"),
        QStringLiteral("aka"),
        QStringLiteral("おみくじ、大吉です。"),
        QStringLiteral("😀 x"),
        QStringLiteral("ビープ音"),
        QStringLiteral("ab  cd. Ef"),
        QStringLiteral("　"),
        QStringLiteral("👨‍👩‍👧🇯🇵"),
        QStringLiteral("1.5 と 2,000"),
        QStringLiteral("か\u3099"),
    };
    rig.walkTo(3, QStringLiteral("10"), lots);
    for (int i = 0; i < 10; ++i) {
        QVERIFY(rig.text2(i)->isVisible());
        wrong = WalkWordsAsked(guard, rig.text2(i));
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    }
}

namespace {
// Repeats the whole piece, so the result has n times the piece's units. For a piece of two units,
// such as an emoji, the size is 2 * n although it holds n characters.
QString Times(int n, const QString& piece)
{
    return piece.repeated(n);
}
}  // namespace

// Two limits meet here: LotLength counts characters as a reader sees them, LotUnits the UTF-16
// units they take. An edit that goes past either loses its end, keeps whole characters and beeps
// once; one that just fits is silent.
void TstForm2::lotBound_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<QString>("how");  // "type", "paste", "commit" or "reader"
    QTest::addColumn<QString>("added");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("cursorAfter");
    QTest::addColumn<int>("beeps");

    // The rows are worked out from the constant, so they follow a changed limit, but not without
    // bounds: the row with pasted lines halves it and so needs an even number, and the paste of
    // 300 has to be longer than what still fits.
    const int n = Form2::LotLength;
    const QString full = Times(n, QStringLiteral("梅"));
    const QString emoji = QStringLiteral("\U0001F38D");  // two units
    const QString accented = QStringLiteral("e\u0301");  // one character
    // Four emoji of two units each and three joiners make 11 units that read as one character.
    // With so many units for each, LotUnits is reached before LotLength.
    const QString family =
        QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466");
    // The division drops the rest, so a sequence that would fit only in part does not count. With
    // 100 units, for example, 100 / 11 gives 9 whole families.
    const int families = Form2::LotUnits / int(family.size());

    QTest::newRow("typed at the bound")
        << full << n << "type" << QStringLiteral("a") << full << n << 1;
    QTest::newRow("typed into the middle at the bound")
        << full << 10 << "type" << QStringLiteral("a") << full << 10 << 1;
    QTest::newRow("typed up to the bound")
        << full.first(n - 1) << n - 1 << "type" << QStringLiteral("a") << full.first(n - 1) + "a"
        << n << 0;
    QTest::newRow("pasted up to the bound") << QString() << 0 << "paste" << full << full << n << 0;
    QTest::newRow("pasted one past the bound")
        << QString() << 0 << "paste" << full + "a" << full << n << 1;
    // What goes is the end of the paste; the text around it stays.
    QTest::newRow("pasted into the middle")
        << QStringLiteral("前後") << 1 << "paste" << Times(300, QStringLiteral("桜"))
        << QStringLiteral("前") + Times(n - 2, QStringLiteral("桜")) + QStringLiteral("後") << n - 1
        << 1;
    QTest::newRow("a million characters pasted")
        << QString() << 0 << "paste" << QString(1000000, QChar(0x685C)) << QString(n, QChar(0x685C))
        << n << 1;
    // Neither a surrogate pair nor a letter with its mark is cut in two.
    QTest::newRow("150,000 colour emoji pasted")
        << QString() << 0 << "paste" << Times(150000, emoji) << Times(n, emoji) << 2 * n << 1;
    // One character is still free and the emoji counts as one, so the first of three goes in. It
    // takes two units, which puts the cursor at n - 1 + 2 = n + 1.
    QTest::newRow("emoji past one character left")
        << full.first(n - 1) << n - 1 << "paste" << Times(3, emoji) << full.first(n - 1) + emoji
        << n + 1 << 1;
    QTest::newRow("letters with marks")
        << QString() << 0 << "paste" << Times(n + 50, accented) << Times(n, accented) << 2 * n << 1;
    // Long sequences fill the units first: as many whole ones as they allow.
    QTest::newRow("emoji families")
        << QString() << 0 << "paste" << Times(n, family) << Times(families, family)
        << families * int(family.size()) << 1;
    // The letter and its 100,000 marks are a single character, too long for the units and not to
    // be cut. Nothing of it is taken, the field stays as it was, and the beep tells the user.
    QTest::newRow("one letter under a pile of marks")
        << QStringLiteral("梅") << 1 << "paste"
        << QStringLiteral("a") + QString(100000, QChar(0x0301)) << QStringLiteral("梅") << 1 << 1;
    // A line break is one blank, and one character.
    QTest::newRow("lines pasted") << QString() << 0 << "paste" << Times(n, QStringLiteral("梅\r\n"))
                                  << Times(n / 2, QStringLiteral("梅 ")) << n << 1;
    // A commit is held to the same limit as a paste: of three characters the first still fits, and
    // the other two go with one beep.
    QTest::newRow("committed by an input method")
        << full.first(n - 1) << n - 1 << "commit" << QStringLiteral("梅桜松") << full << n << 1;
    QTest::newRow("set by a screen reader")
        << QString() << 0 << "reader" << Times(n * 2, QStringLiteral("松"))
        << Times(n, QStringLiteral("松")) << n << 1;
}

// Brings the text in by one of four ways and checks what is left, where the cursor stands and how
// often it beeped. The field is then carried through to the lottery, which has to receive the same
// text.
void TstForm2::lotBound()
{
    QFETCH(QString, start);
    QFETCH(int, cursor);
    QFETCH(QString, how);
    QFETCH(QString, added);
    QFETCH(QString, text);
    QFETCH(int, cursorAfter);
    QFETCH(int, beeps);
    Rig rig;
    rig.showActive();
    rig.walkTo(3, QStringLiteral("2"));
    QLineEdit* field = rig.text2(0);
    field->setFocus();
    field->setText(start);
    field->setCursorPosition(cursor);
    // Setting the start text and moving the cursor belong to the preparation, so their beeps, if
    // there were any, are not counted.
    rig.desktop.beeps = 0;

    if (how == QLatin1String("type")) {
        QTest::keyClicks(field, added);
    } else if (how == QLatin1String("paste")) {
        QApplication::clipboard()->setText(added);
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    } else if (how == QLatin1String("commit")) {
        Send(field, Commit(added));
    } else {
        QAccessible::queryAccessibleInterface(field)->setText(QAccessible::Value, added);
    }

    // The sizes are compared first. Some texts here are very long, and a mismatch is then reported
    // as two numbers before the contents are looked at.
    QCOMPARE(field->text().size(), text.size());
    QCOMPARE(field->text(), text);
    QCOMPARE(field->cursorPosition(), cursorAfter);
    QCOMPARE(rig.desktop.beeps, beeps);
    // Fails if a surrogate stands alone, which is what a cut through the middle of an emoji would
    // leave behind.
    QVERIFY(field->text().isValidUtf16());

    // What the field holds is the lot.
    rig.text2(1)->setText(QStringLiteral("桜"));
    rig.random.pushScatter(2);
    // The empty list leaves both fields as they are. With the default names the text under test
    // would be overwritten before Next.
    rig.walkTo(5, QString(), QStringList());
    rig.finish()->click();
    QCOMPARE(rig.lottery().LotNames[0], text);
}

// A null `falls` leaves the entry of page 4 at its 2. The texts must arrive unchanged, so one lot
// is a single blank and another contains markup that has to stay plain characters.
void TstForm2::finish_data()
{
    QTest::addColumn<QString>("lots");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("falls");  // null: the spinner left untouched
    QTest::addColumn<int>("decide");

    QTest::newRow("untouched") << "2" << QStringList{"はい", "いいえ"} << QString() << 2;
    QTest::newRow("three lots") << "3" << QStringList{"朝", " ", "夜 は <b>静か</b>"} << "7" << 7;
    QTest::newRow("ten lots") << "10"
                              << QStringList{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}
                              << "10" << 10;
    QTest::newRow("falls 2.5") << "2" << QStringList{"a", "b"} << "2.5" << 2;
    // As long as a lot may be: nothing is cut off.
    QTest::newRow("a lot at the bound")
        << "2" << QStringList{QString(Form2::LotLength, QChar(0x6885)), QStringLiteral("桜")} << "3"
        << 3;
}

// Follows the wizard's result into the tray and on to the window: names, positions, number of
// falls and enabled buttons. The tray is first put into a state in which a missed reset would be
// seen.
void TstForm2::finish()
{
    QFETCH(QString, lots);
    QFETCH(QStringList, names);
    QFETCH(QString, falls);
    QFETCH(int, decide);
    Rig rig;
    const int n = int(names.size());
    // Each lot takes two draws, and the values differ from lot to lot, so mixed up positions would
    // be noticed. Lot 2 draws 0.35 and 0.44, which puts it at top 0.35 * 1215 + 1680 = 2105.25 and
    // left 2214.6.
    for (int i = 0; i < n; ++i)
        rig.random.push({0.25f + 0.05f * i, 0.5f - 0.03f * i});
    // A larger lottery before this one left its lots on the tray.
    EditLottery(rig.tray, [](Module1& m) {
        // All ten lots are made visible and the buttons disabled beforehand. Only then do the
        // later checks mean something: the lots from n on must have been hidden, and the buttons
        // enabled, by Finish.
        for (Module1::Lot& lot : m.Lots)
            lot.Visible = true;
        m.Command1Enabled = {false, false};
        m.Command2Enabled = false;
    });
    rig.walkTo(5, lots, names, falls);
    QCOMPARE(rig.text1()->isHidden(), true);

    rig.finish()->click();

    QCOMPARE(int(rig.lottery().LastLot), n - 1);
    for (int i = 0; i < n; ++i) {
        QCOMPARE(rig.lottery().LotNames[i], names[i]);
        QVERIFY(rig.window.lots[i].visible);
        QCOMPARE(rig.window.lots[i].text, names[i]);
        // Top drawn first, then left.
        QCOMPARE(rig.window.lots[i].top, (0.25f + 0.05f * i) * 1215.0f + 1680.0f);
        QCOMPARE(rig.window.lots[i].left, (0.5f - 0.03f * i) * 1215.0f + 1680.0f);
    }
    for (int i = n; i < 10; ++i)
        QVERIFY2(!rig.window.lots[i].visible, "a lot of the earlier lottery stays on the tray");
    QCOMPARE(int(rig.lottery().DecideCount), decide);
    QCOMPARE(rig.window.rockEnabled, (std::array<bool, 2>{true, true}));
    // No draw may be left over and none may have been missing, so the start of the lottery takes
    // exactly two for each lot.
    QCOMPARE(rig.random.left(), 0);
    QVERIFY(!rig.random.exhausted);
    QCOMPARE(rig.lottery().FallCounts, (std::array<std::int16_t, 10>{}));

    // Finish closes the wizard; its close handler opens the auto button.
    QCOMPARE(rig.desktop.ends, 0);
    // The button was disabled before the walk, so its being enabled shows that Finished reached
    // the tray through the rig's connection.
    QVERIFY(rig.window.autoEnabled);
    processDeferredDeletes();
    QVERIFY(rig.form.isNull());
}

// The draws at both ends of their range put the lots at the outermost places they can reach. Even
// there a lot must not count as fallen off the tray.
void TstForm2::finishKeepsLotsInsideTray()
{
    // The extreme draws, alternating, for ten lots.
    Rig rig;
    // The first value of a pair is the top and follows even and odd, the second is the left and
    // follows multiples of 3. Lots 0 to 3 thereby already take all four corners: 0 and max, max
    // and 0, 0 and 0, max and max.
    for (int i = 0; i < 10; ++i)
        rig.random.push({i % 2 ? MaxDraw : 0.0f, i % 3 ? 0.0f : MaxDraw});
    QStringList names;
    for (int i = 0; i < 10; ++i)
        names << QStringLiteral("籤%1").arg(i);
    rig.walkTo(5, QStringLiteral("10"), names);
    rig.finish()->click();
    for (int i = 0; i < 10; ++i) {
        for (int offset : {-50, 0, 50})
            QVERIFY(!IsOffTray(rig.window.lots[i].left, rig.window.lots[i].top, offset));
    }
}

// Closing is tried on each of the five pages, the last included: being ready to finish is not the
// same as having finished, so there too the close ends the program.
void TstForm2::closeEndsProgram_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("titleBar");  // the close box rather than close()

    for (int page = 1; page <= 5; ++page) {
        QTest::addRow("page %d, close()", page) << page << false;
        QTest::addRow("page %d, close box", page) << page << true;
    }
}

// Closing without Finish ends the program exactly once and leaves the lottery and the window
// alone. What the user had entered on the way is not written anywhere.
void TstForm2::closeEndsProgram()
{
    QFETCH(int, page);
    QFETCH(bool, titleBar);
    Rig rig;
    // Disabled first, because the check is that the button stays so. The log is cleared straight
    // after, so that this preparation does not show up in it.
    EditLottery(rig.tray, [](Module1& m) { m.Command2Enabled = false; });
    rig.window.log.clear();
    rig.showActive();
    rig.walkTo(page);
    const std::int16_t lastLot = rig.lottery().LastLot;

    // windowHandle() exists only once the form has been shown. Closing it takes the road of the
    // title bar's close box, through the window system's side, where close() starts at the widget.
    if (titleBar)
        rig.form->windowHandle()->close();
    else
        rig.form->close();

    QCOMPARE(rig.desktop.ends, 1);
    QVERIFY(!rig.window.autoEnabled);
    QCOMPARE(rig.lottery().LastLot, lastLot);
    QCOMPARE(rig.window.log, QStringList());
    processDeferredDeletes();
    QVERIFY(rig.form.isNull());
}

// ShowModal() does not return before the form closes, so the steps are put on a timer and run
// inside its event loop. They only note what they see.
void TstForm2::showModal()
{
    Rig rig;
    const QWidget* const form = rig.form;
    QWidget* modal = nullptr;
    Qt::WindowModality modality = Qt::NonModal;
    int page = 0;
    // A timer of 0 fires as soon as the loop runs, which is after ShowModal() has made the form
    // modal. The captured locals outlive the call, because the function waits below until the form
    // is closed.
    QTimer::singleShot(0, rig.form, [&] {
        modal = QApplication::activeModalWidget();
        modality = rig.form->windowModality();
        rig.next()->click();
        page = rig.form->Page();
        rig.form->close();
    });
    rig.form->ShowModal();

    // Checked once the loop is over: a failure inside it would leave it waiting.
    QCOMPARE(modal, form);
    QCOMPARE(modality, Qt::ApplicationModal);
    QCOMPARE(page, 2);
    QCOMPARE(rig.desktop.ends, 1);
    processDeferredDeletes();
    QVERIFY(rig.form.isNull());
}

// The counterpart for a finished wizard: Finish also has to end the modal loop, but without ending
// the program.
void TstForm2::showModalUntilFinish()
{
    Rig rig;
    // Two lots with two draws each need these four values.
    rig.random.push({0.1f, 0.2f, 0.3f, 0.4f});
    EditLottery(rig.tray, [](Module1& m) { m.Command2Enabled = false; });
    QTimer::singleShot(0, rig.form, [&] {
        rig.walkTo(5, QStringLiteral("2"), {"左", "右"});
        rig.finish()->click();
    });
    rig.form->ShowModal();

    QCOMPARE(rig.desktop.ends, 0);
    QVERIFY(rig.window.autoEnabled);
    QCOMPARE(int(rig.lottery().LastLot), 1);
    QCOMPARE(rig.lottery().LotNames[1], QStringLiteral("右"));
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
}

// A second wizard must not remember the first. Lots and falls are therefore set to something else
// before Finish, so that values carried over would differ from the defaults.
void TstForm2::freshAfterFinish()
{
    Rig rig;
    rig.random.push({0.1f, 0.2f, 0.3f, 0.4f});
    rig.walkTo(4, QStringLiteral("2"), {"a", "b"});
    rig.vscroll1()->setValue(6);
    rig.next()->click();
    rig.finish()->click();
    processDeferredDeletes();
    QVERIFY(rig.form.isNull());

    // The program makes a new one for the next lottery.
    rig.form = rig.newForm();
    QCOMPARE(rig.random.seeds.size(), 1);  // the lottery that Finish started
    QCOMPARE(int(rig.form->Page()), 1);
    QCOMPARE(rig.text1()->text(), QStringLiteral("2"));
    QCOMPARE(rig.vscroll1()->value(), 2);
    QVERIFY(rig.text2(0)->text().isEmpty());
    QCOMPARE(rig.form->windowTitle(), Pages[0].title);
    // The count was not reset after the first wizard, so the 1 below also says that finishing that
    // one added nothing.
    rig.form->close();  // not finished: this one ends the program
    QCOMPARE(rig.desktop.ends, 1);
}

// The optional question belongs to the last page alone. The test covers its place, its label, the
// keys in it, the way back and forth, and its arrival at the tray.
void TstForm2::questionOnLastPage()
{
    Rig rig;
    rig.showActive();
    for (int page = 1; page <= 4; ++page) {
        rig.walkTo(page);
        QVERIFY(!rig.question()->isVisible());
        QVERIFY(!rig.questionLabel()->isVisible());
    }
    rig.walkTo(5);
    QVERIFY(rig.question()->isVisible());
    QVERIFY(rig.questionLabel()->isVisible());
    QCOMPARE(rig.question()->accessibleName(), QStringLiteral("お伺いの言葉"));
    QCOMPARE(rig.questionLabel()->text(), QStringLiteral("お伺い（書かなくてもかまいません）"));
    QCOMPARE(rig.questionLabel()->buddy(), rig.question());
    QVERIFY(rig.question()->text().isEmpty());
    // The page as it was: its texts, and the focus on 完了.
    QCOMPARE(rig.form->windowTitle(), Pages[4].title);
    QCOMPARE(rig.label1()->text(), Pages[4].message);
    QCOMPARE(focusName(), QStringLiteral("Command4"));
    // Beside the instruction and the buttons, not over them.
    const QRect field = rig.question()->geometry();
    QVERIFY(!field.intersects(rig.label1()->geometry()));
    QVERIFY(!field.intersects(rig.questionLabel()->geometry()));
    QVERIFY(field.bottom() < rig.finish()->geometry().top());
    QVERIFY(rig.form->rect().contains(field));

    // Enter in the field presses nothing, as in every entry; on 完了 it finishes.
    rig.question()->setFocus();
    QTest::keyClicks(rig.question(), QStringLiteral("abc"));
    QTest::keyClick(rig.question(), Qt::Key_Return);
    QCOMPARE(int(rig.form->Page()), 5);
    // Back hides it and keeps what was written.
    rig.back()->click();
    QVERIFY(!rig.question()->isVisible());
    // Only page 4 is left again here, with its entry untouched, so nothing but the wizard itself
    // could have changed the question in the meantime.
    rig.walkTo(5);
    QCOMPARE(rig.question()->text(), QStringLiteral("abc"));
    rig.random.pushScatter(3);
    rig.finish()->setFocus();
    QTest::keyClick(rig.finish(), Qt::Key_Return);
    QVERIFY(rig.form.isNull() || rig.form->Page() == 6);
    QCOMPARE(rig.tray.Question(), QStringLiteral("abc"));
}

// The question follows the rules of a lot, with its own limit: control characters become blanks,
// what is too long loses its end with one beep, and emoji are kept whole. QuestionLength therefore
// counts characters, so the emoji row expects twice as many units.
void TstForm2::questionCarried_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("carried");
    QTest::addColumn<int>("beeps");

    QTest::newRow("left empty") << QString() << QString() << 0;
    QTest::newRow("kana, kanji and emoji")
        << QStringLiteral("今日の🍙は＝何に？") << QStringLiteral("今日の🍙は＝何に？") << 0;
    QTest::newRow("quotes, commas, a leading =")
        << QStringLiteral("=\"A\", 'B'") << QStringLiteral("=\"A\", 'B'") << 0;
    QTest::newRow("one line") << QStringLiteral("一\t二\r\n三\u007F") << QStringLiteral("一 二 三 ")
                              << 0;
    QTest::newRow("past what it holds, as a lot")
        << QString(1500, QChar(u'問')) << QString(Form2::QuestionLength, QChar(u'問')) << 1;
    QTest::newRow("emoji past what it holds, whole")
        << QString(QStringLiteral("🦊")).repeated(300)
        << QString(QStringLiteral("🦊")).repeated(Form2::QuestionLength) << 1;
}

// Listens to the wizard's own signal beside the rig's connection, so a wrong text can be traced to
// the wizard or to the tray.
void TstForm2::questionCarried()
{
    QFETCH(QString, typed);
    QFETCH(QString, carried);
    QFETCH(int, beeps);
    Rig rig;
    QString written;
    // Counts the signals, since a lottery told twice with the same question would not show in the
    // text.
    int told = 0;
    QObject::connect(rig.form, &Form2::LotteryWritten, rig.form,
                     [&](const QStringList&, std::int16_t, const QString& question) {
                         written = question;
                         ++told;
                     });
    // The beeps are not cleared after the walk, so the total at the end also requires that getting
    // to page 5 was silent.
    rig.walkTo(5);
    // As typed or pasted: through the field's own checks.
    rig.question()->insert(typed);
    rig.random.pushScatter(3);
    rig.finish()->click();
    QCOMPARE(told, 1);
    QCOMPARE(written, carried);
    QCOMPARE(rig.tray.Question(), carried);
    // What was cut beeps once, as in a lot.
    QCOMPARE(rig.desktop.beeps, beeps);
}

void TstForm2::closeAsFinished_data()
{
    QTest::addColumn<bool>("modal");
    QTest::newRow("modeless") << false;
    QTest::newRow("modal") << true;
}

// The program has to go on as after Finish, so Finished is sent, but once only and without
// LotteryWritten. This is tried with and without the modal loop, which must also come to its end.
void TstForm2::closeAsFinished()
{
    // A lottery started from elsewhere ends the wizard as Finish would: the
    // program goes on and the wizard writes nothing.
    QFETCH(bool, modal);
    Rig rig;
    int written = 0;
    int finished = 0;
    QObject::connect(rig.form, &Form2::LotteryWritten, rig.form, [&] { ++written; });
    QObject::connect(rig.form, &Form2::Finished, rig.form, [&] { ++finished; });
    // Stops on page 3, in the middle of the input, where an ordinary close would end the program.
    // The modal case runs it from a timer, the other one calls it directly.
    const auto close = [&] {
        rig.walkTo(3);
        rig.form->CloseAsFinished();
    };
    if (modal) {
        QTimer::singleShot(0, rig.form, close);
        rig.form->ShowModal();
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
    } else {
        rig.form->show();
        close();
    }
    QCOMPARE(rig.desktop.ends, 0);
    QCOMPARE(written, 0);
    QCOMPARE(finished, 1);
    QVERIFY(rig.window.autoEnabled);
    processDeferredDeletes();
    QVERIFY(rig.form.isNull());
}

// Supplies main() with a QApplication and runs the slots of the class. The moc output has to be
// included after it in this source, because the class with Q_OBJECT is defined here and not in a
// header.
QTEST_MAIN(TstForm2)
#include "tst_form2.moc"
