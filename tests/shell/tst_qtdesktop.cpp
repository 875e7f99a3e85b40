// SPDX-FileCopyrightText: 2026 ソラリム制作室
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "drawnfaces.h"
#include "form2.h"
#include "messagebox_frm.h"
#include "pictures.h"
#include "qtdesktop.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QTimer>

#include <QClipboard>

#include <cstdlib>
#include <functional>

using Rows = QList<QStringList>;

namespace {
// The cells of each line the box's text shows, and where each cell starts
// across the view, in pixels.
struct Cells {
    Rows rows;
    QList<QList<int>> at;
};
Cells ShownCells(QTextEdit* view)
{
    Cells cells;
    for (QTextBlock block = view->document()->begin(); block.isValid(); block = block.next()) {
        const QStringList row = block.text().split(QLatin1Char('\t'));
        QList<int> at;
        int offset = 0;
        for (const QString& cell : row) {
            QTextCursor cursor(block);
            cursor.setPosition(block.position() + offset);
            at << view->cursorRect(cursor).left();
            offset += int(cell.size()) + 1;
        }
        cells.rows << row;
        cells.at << at;
    }
    return cells;
}

// The open box, from inside its own loop.
messagebox_frm* OpenBox()
{
    return qobject_cast<messagebox_frm*>(QApplication::activeModalWidget());
}

// Opens the real box over a shown owner of the main window's size (placed
// where asked, else where the platform puts it), and runs look() on it from
// inside the box's own loop; then presses OK, unless look() has closed the
// box itself.
bool InBox(const QString& prompt, const std::function<void(messagebox_frm*)>& look,
           MsgIcon icon = MsgIcon::Information, const QString& title = QStringLiteral("神籤"),
           QWidget* owner = nullptr)
{
    QWidget ownWindow;
    if (!owner) {
        owner = &ownWindow;
        owner->resize(312, 310);
    }
    owner->show();
    owner->activateWindow();
    if (!QTest::qWaitForWindowActive(owner))
        return false;
    bool seen = false;
    QTimer::singleShot(0, [&] {
        messagebox_frm* box = OpenBox();
        if (!box)
            return;
        seen = true;
        look(box);
        if (box->isVisible())
            box->Command1->click();
    });
    QtDesktop().MessageBox(prompt, icon, title);
    return seen;
}

QString Spoken(QWidget* widget)
{
    return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name);
}

// A tally of the lots as the tray writes it.
QString Tally(const QStringList& lots)
{
    QString tally;
    for (qsizetype i = 0; i < lots.size(); ++i)
        tally += lots[i] + QLatin1Char('\t') + QString::number(i) + QLatin1Char('\r');
    return tally;
}

QString Lines(QString prompt)
{
    return prompt.replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

// The lines as a text shows them: the break that ends the last one makes no
// empty line.
QString InText(const QString& prompt)
{
    const QString lines = Lines(prompt);
    return lines.endsWith(QLatin1Char('\n')) ? lines.chopped(1) : lines;
}

// What the text shows, each line of it, as far as it is in sight.
bool InSight(QTextEdit* view, int position)
{
    QTextCursor cursor(view->document());
    cursor.setPosition(position);
    return view->viewport()->rect().contains(view->cursorRect(cursor).center());
}

}  // namespace

class TstQtDesktop : public QObject {
    Q_OBJECT

private slots:
    void plainPrompts_data();
    void plainPrompts();
    void tabbedPrompts_data();
    void tabbedPrompts();
    void realBox_data();
    void realBox();
    void boxOnScreen_data();
    void boxOnScreen();
    void longPromptReadToTheEnd();
    void emojiInColour_data();
    void emojiInColour();
    void titleFits_data();
    void titleFits();
    void keysClose_data();
    void keysClose();
    void keptOnScreen_data();
    void keptOnScreen();
    void longPromptReadable();
    void textByKeys_data();
    void textByKeys();
    void readOnce_data();
    void readOnce();
};

void TstQtDesktop::plainPrompts_data()
{
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<QString>("shown");

    QTest::newRow("CR breaks the line") << QStringLiteral("上\r下\r") << QStringLiteral("上\n下\n");
    QTest::newRow("CRLF is one break") << QStringLiteral("上\r\n下") << QStringLiteral("上\n下");
    QTest::newRow("LF stays") << QStringLiteral("上\n下") << QStringLiteral("上\n下");
    QTest::newRow("markup shows as typed")
        << QStringLiteral("神の答えは<b>梅</b>&amp;に決定しました")
        << QStringLiteral("神の答えは<b>梅</b>&amp;に決定しました");
}

void TstQtDesktop::plainPrompts()
{
    QFETCH(QString, prompt);
    QFETCH(QString, shown);
    QCOMPARE(BoxLines(prompt), shown);
    Qt::TextFormat format = Qt::AutoText;
    QString text, spoken;
    bool asText = true;
    QVERIFY(InBox(prompt, [&](messagebox_frm* box) {
        asText = box->View1 != nullptr;
        if (!box->Label1)
            return;
        format = box->Label1->textFormat();
        text = box->Label1->text();
        spoken = Spoken(box->Label1);
    }));
    // A label, as the desktop's boxes show a prompt.
    QVERIFY(!asText);
    QCOMPARE(format, Qt::PlainText);
    QCOMPARE(text, shown);
    QCOMPARE(spoken, shown);
}

void TstQtDesktop::tabbedPrompts_data()
{
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<int>("columns");

    QTest::newRow("tally") << QStringLiteral("A\t1\rB\t0\r") << Rows{{"A", "1"}, {"B", "0"}} << 2;
    // However long a text, the counts stay in one column.
    QTest::newRow("long and short texts")
        << QStringLiteral("ラーメンを食べに行く\t12\r梅\t0\r")
        << Rows{{QStringLiteral("ラーメンを食べに行く"), "12"}, {QStringLiteral("梅"), "0"}} << 2;
    QTest::newRow("markup and spaces as typed")
        << QStringLiteral("<b>x</b> &amp;\t1\r  a  b\t2\r")
        << Rows{{"<b>x</b> &amp;", "1"}, {"  a  b", "2"}} << 2;
    QTest::newRow("empty text") << QStringLiteral("\t3\r") << Rows{{"", "3"}} << 2;
    QTest::newRow("line without a tab spans the row")
        << QStringLiteral("合計\rA\t1\t2\rB\t3")
        << Rows{{QStringLiteral("合計")}, {"A", "1", "2"}, {"B", "3"}} << 3;
    // A lot too long for one line wraps across the text; the short lots'
    // counts still line up, past the widest short lot.
    const QString atBound(Form2::LotLength, QChar(0x6885));
    QTest::newRow("a lot at the bound among short ones")
        << atBound + QStringLiteral("\t1\r竹\t0\r松竹梅の花見\t0\rA\t0\r")
        << Rows{{atBound, "1"},
                {QStringLiteral("竹"), "0"},
                {QStringLiteral("松竹梅の花見"), "0"},
                {"A", "0"}}
        << 2;
}

void TstQtDesktop::tabbedPrompts()
{
    QFETCH(QString, prompt);
    QFETCH(Rows, rows);
    QFETCH(int, columns);
    QString text;
    Cells cells;
    qreal widest = 0;  // of the first cells that fit beside their count
    bool asLabel = true;
    QVERIFY(InBox(prompt, [&](messagebox_frm* box) {
        asLabel = box->Label1 != nullptr;
        if (!box->View1)
            return;
        text = box->View1->toPlainText();
        cells = ShownCells(box->View1);
        for (const QStringList& row : rows)
            if (row.size() > 1 && row[0].size() < 100)
                widest =
                    std::max(widest, QFontMetricsF(box->View1->font()).horizontalAdvance(row[0]));
    }));
    QVERIFY(!asLabel);
    // The plain lines as typed, each TAB a TAB.
    QCOMPARE(text, InText(prompt));
    QCOMPARE(cells.rows, rows);
    // Column j starts at one place on every line that reaches it after
    // cells that fit, and past the widest cell before it and a gap.
    for (int j = 1; j < columns; ++j) {
        QList<int> starts;
        for (qsizetype r = 0; r < rows.size(); ++r)
            if (rows[r].size() > j && rows[r][0].size() < 100)
                starts << cells.at[r][j];
        QVERIFY2(!starts.isEmpty(), qPrintable(QString::number(j)));
        QVERIFY2(std::all_of(starts.cbegin(), starts.cend(),
                             [&starts](int x) { return x == starts.first(); }),
                 qPrintable(QStringLiteral("column %1 starts at %2").arg(j).arg([&starts] {
                     QStringList xs;
                     for (int x : starts)
                         xs << QString::number(x);
                     return xs.join(QLatin1Char(' '));
                 }())));
        if (j == 1)
            QVERIFY(starts.first() >= widest + messagebox_frm::ColumnGap);
    }
}

void TstQtDesktop::realBox_data()
{
    QTest::addColumn<int>("icon");
    QTest::addColumn<int>("standardIcon");
    QTest::addColumn<QString>("iconName");
    QTest::addColumn<int>("role");
    // A notice is no warning to a screen reader.
    QTest::newRow("information") << int(MsgIcon::Information)
                                 << int(QStyle::SP_MessageBoxInformation) << QStringLiteral("情報")
                                 << int(QAccessible::Dialog);
    QTest::newRow("exclamation") << int(MsgIcon::Exclamation) << int(QStyle::SP_MessageBoxWarning)
                                 << QStringLiteral("警告") << int(QAccessible::AlertMessage);
}

void TstQtDesktop::realBox()
{
    QFETCH(int, icon);
    QFETCH(int, standardIcon);
    QFETCH(QString, iconName);
    QFETCH(int, role);

    QWidget owner;
    struct Seen {
        QString title, text, description;
        bool readOnly = false;
        bool iconAsStyled = false;
        qint64 windowIcon = 0;
        QStringList buttons;
        QWidget* parent = nullptr;
        bool modal = false;
        bool okFocused = false;
        int role = -1;
        int firstRole = -1;
        QString firstText;
        QStringList spoken;
    } seen;
    const QString prompt = QStringLiteral("梅\t1\r桜\t0\r");
    QVERIFY(InBox(
        prompt,
        [&seen, standardIcon](messagebox_frm* box) {
            seen.title = box->windowTitle();
            if (box->View1) {
                seen.text = box->View1->toPlainText();
                seen.readOnly = box->View1->isReadOnly();
            }
            // The style's own icon for a box of the kind, at the style's size.
            const int size = box->style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, box);
            const QImage styled =
                box->style()
                    ->standardIcon(QStyle::StandardPixmap(standardIcon), nullptr, box)
                    .pixmap(QSize(size, size), box->devicePixelRatio())
                    .toImage();
            seen.iconAsStyled = !styled.isNull() && box->Image1->pixmap().toImage() == styled;
            seen.windowIcon = box->windowIcon().cacheKey();
            for (QPushButton* button : box->findChildren<QPushButton*>())
                seen.buttons << button->text();
            seen.parent = box->parentWidget();
            seen.modal = box->windowModality() == Qt::ApplicationModal;
            seen.okFocused = box->focusWidget() == box->Command1;
            QAccessibleInterface* spokenBox = QAccessible::queryAccessibleInterface(box);
            seen.role = int(spokenBox->role());
            seen.description = spokenBox->text(QAccessible::Description);
            if (spokenBox->childCount() > 0) {
                QAccessibleInterface* first = spokenBox->child(0);
                seen.firstRole = int(first->role());
                if (QAccessibleTextInterface* text = first->textInterface())
                    seen.firstText = text->text(0, text->characterCount());
            }
            for (QLabel* label : box->findChildren<QLabel*>())
                seen.spoken << Spoken(label);
        },
        MsgIcon(icon), QStringLiteral("神籤"), &owner));

    QCOMPARE(seen.title, QStringLiteral("神籤"));
    QVERIFY(seen.iconAsStyled);
    QCOMPARE(seen.windowIcon, Art::AppIcon().cacheKey());
    QCOMPARE(seen.buttons, QStringList{QStringLiteral("OK")});
    QCOMPARE(seen.parent, &owner);
    QVERIFY(seen.modal);
    QVERIFY(seen.okFocused);
    QCOMPARE(seen.text, QStringLiteral("梅\t1\n桜\t0"));
    QVERIFY(seen.readOnly);
    QCOMPARE(seen.role, role);
    // The whole text is read, as lines; the prompt is the first thing in
    // the box, and the icon is read as what it means.
    QCOMPARE(seen.firstRole, int(QAccessible::EditableText));
    QCOMPARE(seen.firstText, QStringLiteral("梅\t1\n桜\t0"));
    QCOMPARE(seen.description, QStringLiteral("梅\t1\n桜\t0\n"));
    QVERIFY2(seen.spoken.contains(iconName), qPrintable(seen.spoken.join('|')));
}

void TstQtDesktop::boxOnScreen_data()
{
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<QString>("shownIn");

    const QString atBound(Form2::LotLength, QChar(0x6885));
    QTest::newRow("short tally") << Tally(
        {QStringLiteral("梅梅梅梅梅梅梅梅梅梅"), QStringLiteral("桜")})
                                 << QStringLiteral("text");
    QTest::newRow("short answer") << QStringLiteral("神の答えは梅に決定しました")
                                  << QStringLiteral("label");
    // Too tall for the screen: the text scrolls.
    QTest::newRow("many short lines")
        << Tally(QStringList(200, QStringLiteral("梅"))) << QStringLiteral("scrolling text");
    QTest::newRow("many lines without a tab")
        << QStringLiteral("梅\r").repeated(200) << QStringLiteral("scrolling text");
    QTest::newRow("10,000 characters")
        << Tally({QString(10000, QChar(0x6885)), QStringLiteral("桜")})
        << QStringLiteral("scrolling text");
    QTest::newRow("ten lots at the bound")
        << Tally(QStringList(10, atBound)) << QStringLiteral("scrolling text");
    QTest::newRow("answer with a lot at the bound")
        << QStringLiteral("神の答えは") + atBound + QStringLiteral("に決定しました")
        << QStringLiteral("label");
}

void TstQtDesktop::boxOnScreen()
{
    QFETCH(QString, prompt);
    QFETCH(QString, shownIn);

    QRect frame, area, ok, view;
    QString in, spoken, viewText, viewSpoken, barName;
    int nameLength = -1;
    bool atStart = false, endInSight = true;
    const bool seen = InBox(prompt, [&](messagebox_frm* box) {
        frame = box->frameGeometry();
        area = box->screen()->availableGeometry();
        QPushButton* button = box->Command1;
        ok = QRect(button->mapToGlobal(QPoint(0, 0)), button->size());
        QTextEdit* shown = box->View1;
        if (!shown)
            in = QStringLiteral("label");
        else if (shown->verticalScrollBar()->maximum() > 0)
            in = QStringLiteral("scrolling text");
        else
            in = QStringLiteral("text");
        spoken = shown ? QAccessible::queryAccessibleInterface(box)->text(QAccessible::Description)
                       : Spoken(box->Label1);
        if (shown && shown->isVisible()) {
            view = QRect(shown->mapToGlobal(QPoint(0, 0)), shown->size());
            viewText = shown->toPlainText();
            nameLength = int(Spoken(shown).size());
            QAccessibleTextInterface* readable =
                QAccessible::queryAccessibleInterface(shown)->textInterface();
            viewSpoken = readable ? readable->text(0, readable->characterCount()) : QString();
            atStart = shown->verticalScrollBar()->value() == 0 && InSight(shown, 0);
            endInSight = InSight(shown, int(viewText.size()));
            barName = Spoken(shown->verticalScrollBar());
        }
    });

    QVERIFY(seen);
    QCOMPARE(in, shownIn);
    QVERIFY2(area.contains(frame),
             qPrintable(QStringLiteral("%1x%2").arg(frame.width()).arg(frame.height())));
    QVERIFY(area.contains(ok));
    // Nothing of the text is lost: it is all there to scroll to and to read out.
    QCOMPARE(spoken, Lines(prompt));
    if (shownIn == QStringLiteral("label"))
        return;
    // The text reads as text under a short name, shows the plain lines as
    // typed and opens at its start.
    QVERIFY2(nameLength >= 0 && nameLength < 20, qPrintable(QString::number(nameLength)));
    QVERIFY(frame.contains(view));
    QCOMPARE(viewText, InText(prompt));
    QCOMPARE(viewSpoken, InText(prompt));
    QVERIFY(atStart);
    if (shownIn != QStringLiteral("scrolling text"))
        return;
    // One that scrolls takes most of the screen's height.
    QVERIFY2(view.height() >= area.height() / 2, qPrintable(QString::number(view.height())));
    QVERIFY(!endInSight);
    // A screen reader names the scroll bar too.
    QVERIFY(!barName.isEmpty());
}

void TstQtDesktop::longPromptReadToTheEnd()
{
    const QString atBound(Form2::LotLength, QChar(0x6885));
    const QString prompt =
        Tally({atBound, QStringLiteral("竹"), atBound, atBound, atBound, atBound, atBound, atBound,
               QString(Form2::LotLength, QChar(0x685C)), QStringLiteral("松")});
    bool firstShown = false, lastShown = true, lastShownAfter = false, atEnd = false;
    bool closed = false;
    const bool seen = InBox(prompt, [&](messagebox_frm* box) {
        QTextEdit* view = box->View1;
        if (!view)
            return;
        const int end = int(view->toPlainText().size());
        firstShown = InSight(view, 0);
        lastShown = InSight(view, end);
        // The keys a reader scrolls with reach the last line...
        view->setFocus();
        QTest::keyClick(view, Qt::Key_End, Qt::ControlModifier);
        lastShownAfter = InSight(view, end);
        atEnd = view->verticalScrollBar()->value() == view->verticalScrollBar()->maximum();
        // ...and Return still presses OK.
        QTest::keyClick(view, Qt::Key_Return);
        closed = !box->isVisible();
    });
    QVERIFY(seen);
    QVERIFY(firstShown);
    QVERIFY(!lastShown);
    QVERIFY(lastShownAfter);
    QVERIFY(atEnd);
    QVERIFY(closed);
}

void TstQtDesktop::emojiInColour_data()
{
    QTest::addColumn<QString>("prompt");
    const QString emoji = QStringLiteral("🎍🍀😀");
    QTest::newRow("in a short tally") << Tally({emoji + QString(10, QChar(0x6885))});
    QTest::newRow("in a long tally") << Tally({emoji + QString(2000, QChar(0x6885))});
    QTest::newRow("in the answer")
        << QStringLiteral("神の答えは") + emoji + QStringLiteral("に決定しました");
}

void TstQtDesktop::emojiInColour()
{
    QFETCH(QString, prompt);
    if (!HaveEmojiFace())
        QSKIP("Noto Color Emoji is not installed (Debian: fonts-noto-color-emoji)");
    const QString emoji = QStringLiteral("🎍🍀😀");
    QStringList faces;
    const bool seen = InBox(prompt, [&](messagebox_frm* box) {
        QWidget* text = box->View1;
        if (!text)
            text = box->Label1;
        faces = DrawnFaces(text->font(), emoji);
    });
    QVERIFY(seen);
    QCOMPARE(faces, QStringList{EmojiFace});
}

void TstQtDesktop::titleFits_data()
{
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<QString>("title");
    QTest::newRow("tally of two short lots")
        << QStringLiteral("A\t1\rB\t0\r") << QStringLiteral("神籤");
    QTest::newRow("short warning") << QStringLiteral("!") << QStringLiteral("注意");
    QTest::newRow("long title") << QStringLiteral("A\t1\r")
                                << QStringLiteral("神籤の集計、梅と桜と松と竹");
    QTest::newRow("long prompt") << Tally({QString(2000, QChar(0x6885))}) << QStringLiteral("神籤");
}

void TstQtDesktop::titleFits()
{
    QFETCH(QString, prompt);
    QFETCH(QString, title);
    // The title in a title bar's bold font, beside room for the window's
    // icon and its buttons, each at least a line of text high.
    QFont bold = QApplication::font();
    bold.setBold(true);
    const int needed = QFontMetrics(bold).horizontalAdvance(title)
                       + 4 * QFontMetrics(QApplication::font()).height();
    QVERIFY(messagebox_frm::TitleWidth(title) >= needed);
    int width = 0;
    QVERIFY(InBox(
        prompt, [&](messagebox_frm* box) { width = box->width(); }, MsgIcon::Information, title));
    QVERIFY2(
        width >= messagebox_frm::TitleWidth(title),
        qPrintable(QStringLiteral("%1 < %2").arg(width).arg(messagebox_frm::TitleWidth(title))));
}

void TstQtDesktop::keysClose_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("autoRepeat");
    QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier) << false;
    QTest::newRow("Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << false;
    QTest::newRow("Space") << int(Qt::Key_Space) << int(Qt::NoModifier) << false;
    QTest::newRow("Esc") << int(Qt::Key_Escape) << int(Qt::NoModifier) << false;
    // A held Return whose press opened the box: its repeats close it.
    QTest::newRow("Return, repeated") << int(Qt::Key_Return) << int(Qt::NoModifier) << true;
}

void TstQtDesktop::keysClose()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, autoRepeat);
    const auto k = Qt::Key(key);
    const auto m = Qt::KeyboardModifiers(modifiers);

    // The box opens from a button pressed with Return, as a rock button's
    // press opens the tally; the key that closes the box must not press the
    // button once the box has gone.
    QWidget owner;
    owner.resize(312, 310);
    auto* behind = new QPushButton(QStringLiteral("＜"), &owner);
    behind->setAutoDefault(true);
    int presses = 0;
    bool closedByKey = false;
    // The box is gone by the time the checks run: keep what it had.
    QString focusInBox;
    QObject::connect(behind, &QPushButton::clicked, [&] {
        if (++presses > 1)
            return;
        QTimer::singleShot(0, [&] {
            messagebox_frm* box = OpenBox();
            if (!box)
                return;
            // Where the keys go once the desktop has made the box active.
            QWidget* focus = box->focusWidget();
            if (!focus)
                return;
            focusInBox = focus->objectName();
            QKeyEvent press(QEvent::KeyPress, k, m, QString(), autoRepeat);
            QApplication::sendEvent(focus, &press);
            // Space presses on release; the others close on the press.
            if (box->isVisible()) {
                QKeyEvent release(QEvent::KeyRelease, k, m);
                QApplication::sendEvent(focus, &release);
            }
            closedByKey = !box->isVisible();
            if (box->isVisible())
                box->Command1->click();
        });
        QtDesktop().MessageBox(QStringLiteral("A\t1\rB\t0\r"), MsgIcon::Information,
                               QStringLiteral("神籤"));
    });
    owner.show();
    owner.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&owner));
    behind->setFocus();
    QTest::keyPress(behind, Qt::Key_Return);
    // What is left of the key reaches the button behind once the box is gone.
    if (k != Qt::Key_Space)
        QTest::keyRelease(behind, k, m);

    QCOMPARE(focusInBox, QStringLiteral("Command1"));
    QVERIFY(closedByKey);
    QCOMPARE(presses, 1);
    QVERIFY(!QApplication::activeModalWidget());
}

void TstQtDesktop::keptOnScreen_data()
{
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<QString>("corner");
    const QString tally = Tally({QStringLiteral("梅"), QStringLiteral("桜")});
    const QString huge = Tally(QStringList(10, QString(Form2::LotLength, QChar(0x6885))));
    for (const QString& corner :
         {QStringLiteral("middle"), QStringLiteral("top left"), QStringLiteral("bottom right")}) {
        QTest::addRow("short, owner at the %s", qPrintable(corner)) << tally << corner;
        QTest::addRow("long, owner at the %s", qPrintable(corner)) << huge << corner;
    }
}

void TstQtDesktop::keptOnScreen()
{
    QFETCH(QString, prompt);
    QFETCH(QString, corner);
    QWidget owner;
    owner.resize(312, 310);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QRect place(QPoint(), owner.size());
    if (corner == QLatin1String("middle"))
        place.moveCenter(area.center());
    else if (corner == QLatin1String("top left"))
        place.moveTopLeft(area.topLeft() - QPoint(200, 200));
    else
        place.moveBottomRight(area.bottomRight() + QPoint(200, 200));
    owner.move(place.topLeft());

    QRect frame, over;
    QVERIFY(InBox(
        prompt,
        [&](messagebox_frm* box) {
            frame = box->frameGeometry();
            over = owner.frameGeometry();
        },
        MsgIcon::Information, QStringLiteral("神籤"), &owner));
    QVERIFY2(area.contains(frame), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                  .arg(frame.x())
                                                  .arg(frame.y())
                                                  .arg(frame.width())
                                                  .arg(frame.height())));
    if (corner != QLatin1String("middle"))
        return;
    // Over the middle of its owner, give or take the frame a desktop adds.
    const QPoint off = frame.center() - over.center();
    QVERIFY2(std::abs(off.x()) <= 12 && std::abs(off.y()) <= 42,
             qPrintable(QStringLiteral("%1,%2").arg(off.x()).arg(off.y())));
}

void TstQtDesktop::longPromptReadable()
{
    const QString atBound(Form2::LotLength, QChar(0x6885));
    const QString prompt =
        Tally({atBound, QStringLiteral("竹"), QString(Form2::LotLength, QChar(0x685C))});
    const QString lines = InText(prompt);
    QString name, firstLine, paragraph, part, copied, read;
    int role = -1, count = -1, lineEnd = -1, pieces = 0;
    bool readOnly = false, gapless = true, closed = false;
    QVERIFY(InBox(prompt, [&](messagebox_frm* box) {
        QTextEdit* view = box->View1;
        if (!view)
            return;
        QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(view);
        role = int(spoken->role());
        readOnly = spoken->state().readOnly;
        name = spoken->text(QAccessible::Name);
        QAccessibleTextInterface* text = spoken->textInterface();
        if (!text)
            return;
        count = text->characterCount();
        int start = -1;
        firstLine = text->textAtOffset(0, QAccessible::LineBoundary, &start, &lineEnd);
        int end = -1;
        paragraph = text->textAtOffset(10, QAccessible::ParagraphBoundary, &start, &end);
        // Line by line as a reader steps through it, nothing is left out:
        // each line of the screen in turn, then the break after it.
        for (int at = 0; at < count; ++pieces) {
            int from = -1, to = -1;
            const QString line = text->textAtOffset(at, QAccessible::LineBoundary, &from, &to);
            gapless = gapless && from == at && to > at;
            if (!gapless)
                break;
            read += line;
            at = to;
            if (at < count && text->text(at, at + 1) == QStringLiteral("\n")) {
                read += QLatin1Char('\n');
                ++at;
            }
        }
        // A reader selects a part, as the keys would, and copies it.
        const int lot = int(atBound.size());
        text->setSelection(0, lot + 1, lot + 6);
        part = view->textCursor().selection().toPlainText();
        view->setFocus();
        QTest::keySequence(view, QKeySequence::Copy);
        copied = QGuiApplication::clipboard()->text();
        // Esc still closes the box from the text.
        QTest::keyClick(view, Qt::Key_Escape);
        closed = !box->isVisible();
    }));
    QCOMPARE(role, int(QAccessible::EditableText));
    QVERIFY(readOnly);
    // A short name: the box's title, not the text.
    QCOMPARE(name, QStringLiteral("神籤"));
    QCOMPARE(count, int(lines.size()));
    // The first line as it wraps on the screen, then the whole first line of the text.
    QVERIFY2(lineEnd > 10 && lineEnd < Form2::LotLength, qPrintable(QString::number(lineEnd)));
    QCOMPARE(firstLine, lines.first(lineEnd));
    QCOMPARE(paragraph.chopped(paragraph.endsWith(QLatin1Char('\n')) ? 1 : 0),
             atBound + QStringLiteral("\t0"));
    QVERIFY(gapless);
    QVERIFY(pieces > 3);
    QCOMPARE(read, lines);
    QCOMPARE(part, QStringLiteral("0\n竹\t1"));
    QCOMPARE(copied, part);
    QVERIFY(closed);
}

void TstQtDesktop::textByKeys_data()
{
    QTest::addColumn<QList<int>>("keys");  // each with Shift
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::newRow("three characters")
        << QList<int>{Qt::Key_Right, Qt::Key_Right, Qt::Key_Right} << 0 << 3;
    QTest::newRow("to the end of the line") << QList<int>{Qt::Key_End} << 0 << 3;
    QTest::newRow("a line down") << QList<int>{Qt::Key_Down} << 0 << 4;
    QTest::newRow("right, then back over it")
        << QList<int>{Qt::Key_Right, Qt::Key_Right, Qt::Key_Left} << 0 << 1;
}

void TstQtDesktop::textByKeys()
{
    QFETCH(QList<int>, keys);
    QFETCH(int, from);
    QFETCH(int, to);
    const QString prompt = QStringLiteral("梅\t1\r桜\t0\r松\t2\r");
    const QString lines = InText(prompt);
    QString reached, selected, part, whole;
    bool closed = false;
    QVERIFY(InBox(prompt, [&](messagebox_frm* box) {
        // Tab from OK reaches the text.
        QTest::keyClick(box->focusWidget(), Qt::Key_Tab);
        QWidget* focus = box->focusWidget();
        reached = focus ? focus->objectName() : QString();
        if (focus != box->View1)
            return;
        for (const int key : keys)
            QTest::keyClick(focus, Qt::Key(key), Qt::ShiftModifier);
        selected = box->View1->textCursor().selection().toPlainText();
        QTest::keySequence(focus, QKeySequence::Copy);
        part = QGuiApplication::clipboard()->text();
        // Ctrl+A then Ctrl+C copies the whole.
        QTest::keySequence(focus, QKeySequence::SelectAll);
        QTest::keySequence(focus, QKeySequence::Copy);
        whole = QGuiApplication::clipboard()->text();
        QTest::keyClick(focus, Qt::Key_Return);
        closed = !box->isVisible();
    }));
    QCOMPARE(reached, QStringLiteral("View1"));
    QCOMPARE(selected, lines.mid(from, to - from));
    QCOMPARE(part, selected);
    QCOMPARE(whole, lines);
    // Return in the text still presses OK.
    QVERIFY(closed);
}

void TstQtDesktop::readOnce_data()
{
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<int>("icon");
    QTest::addColumn<bool>("described");
    // A screen reader reads a dialog's label only if it holds three words
    // (blank-separated), and of a text not even that; the description says
    // what it would leave out.
    QTest::newRow("tally") << QStringLiteral("梅\t1\r桜\t0\r") << int(MsgIcon::Information) << true;
    QTest::newRow("answer") << QStringLiteral("神の答えは梅に決定しました")
                            << int(MsgIcon::Information) << true;
    QTest::newRow("answer of three words")
        << QStringLiteral("神の答えは Solarim の籤に決定しました") << int(MsgIcon::Information)
        << false;
    QTest::newRow("tally of one lot")
        << QStringLiteral("梅\t1\r") << int(MsgIcon::Information) << true;
    // An alert's label is always read.
    QTest::newRow("warning") << QStringLiteral("籤は全て記入してください！")
                             << int(MsgIcon::Exclamation) << false;
    QTest::newRow("long tally") << Tally({QString(2000, QChar(0x6885)), QStringLiteral("桜")})
                                << int(MsgIcon::Information) << true;
}

void TstQtDesktop::readOnce()
{
    QFETCH(QString, prompt);
    QFETCH(int, icon);
    QFETCH(bool, described);
    QString description;
    QVERIFY(InBox(
        prompt,
        [&](messagebox_frm* box) {
            description =
                QAccessible::queryAccessibleInterface(box)->text(QAccessible::Description);
        },
        MsgIcon(icon)));
    QCOMPARE(description, described ? Lines(prompt) : QString());
}

QTEST_MAIN(TstQtDesktop)
#include "tst_qtdesktop.moc"
