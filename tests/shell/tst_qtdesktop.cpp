// SPDX-FileCopyrightText: 2026 ソラリム制作室
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "drawnfaces.h"
#include "messagebox_frm.h"
#include "pictures.h"
#include "promptview.h"
#include "qtdesktop.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QTimer>

#include <QClipboard>

#include <cstdlib>
#include <functional>

using Rows = QList<QStringList>;

namespace {
// The text of each cell of the first table in the markup, row by row; a cell
// spanning the rest of its row ends that row.
Rows TableRows(const QString& html, int* columns)
{
    QTextDocument doc;
    doc.setHtml(html);
    Rows rows;
    for (QTextFrame* frame : doc.rootFrame()->childFrames()) {
        auto* table = qobject_cast<QTextTable*>(frame);
        if (!table)
            continue;
        *columns = table->columns();
        for (int r = 0; r < table->rows(); ++r) {
            QStringList row;
            for (int c = 0; c < table->columns();) {
                const QTextTableCell cell = table->cellAt(r, c);
                QTextCursor cursor = cell.firstCursorPosition();
                cursor.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
                row << cursor.selectedText().replace(QChar(0x00A0), QString());
                c += cell.columnSpan();
            }
            rows << row;
        }
        break;
    }
    return rows;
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
    void longPrompts_data();
    void longPrompts();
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
    const BoxText text = BoxDisplayText(prompt);
    QCOMPARE(text.format, Qt::PlainText);
    QCOMPARE(text.text, shown);
    QCOMPARE(text.plain, shown);
    QVERIFY(!text.inView);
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
}

void TstQtDesktop::tabbedPrompts()
{
    QFETCH(QString, prompt);
    QFETCH(Rows, rows);
    QFETCH(int, columns);
    const BoxText text = BoxDisplayText(prompt);
    QCOMPARE(text.format, Qt::RichText);
    int shownColumns = 0;
    QCOMPARE(TableRows(text.text, &shownColumns), rows);
    QCOMPARE(shownColumns, columns);
    QCOMPARE(text.plain, Lines(prompt));
    QVERIFY(!text.inView);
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
        Qt::TextFormat format = Qt::AutoText;
        bool iconAsStyled = false;
        qint64 windowIcon = 0;
        QStringList buttons;
        QWidget* parent = nullptr;
        bool modal = false;
        bool okFocused = false;
        int role = -1;
        QString firstLabel;
        QStringList spoken;
    } seen;
    const QString prompt = QStringLiteral("梅\t1\r桜\t0\r");
    QVERIFY(InBox(
        prompt,
        [&seen, standardIcon](messagebox_frm* box) {
            seen.title = box->windowTitle();
            seen.text = box->Label1->text();
            seen.format = box->Label1->textFormat();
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
            for (int i = 0; i < spokenBox->childCount(); ++i) {
                QAccessibleInterface* child = spokenBox->child(i);
                if (child->role() == QAccessible::StaticText && seen.firstLabel.isEmpty())
                    seen.firstLabel = child->text(QAccessible::Name);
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
    QCOMPARE(seen.format, BoxDisplayText(prompt).format);
    QCOMPARE(seen.text, BoxDisplayText(prompt).text);
    QCOMPARE(seen.role, role);
    // The whole text is read, as lines; the prompt is the first label of the
    // box, and the icon is read as what it means.
    QCOMPARE(seen.firstLabel, QStringLiteral("梅\t1\n桜\t0\n"));
    QVERIFY2(seen.spoken.contains(iconName), qPrintable(seen.spoken.join('|')));
}

void TstQtDesktop::longPrompts_data()
{
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<bool>("inView");
    const QString lot(LabelLength - 3, QChar(0x6885));
    QTest::newRow("at the bound") << lot + QStringLiteral("\t1\r") << false;
    QTest::newRow("past the bound") << lot + QStringLiteral("\t12\r") << true;
    QTest::newRow("past the bound, no tab") << lot + QStringLiteral("梅\r\n桜") << true;
    QTest::newRow("markup past the bound")
        << QStringLiteral("<b>&amp;</b>").repeated(LabelLength / 8) + QStringLiteral("\t1\r")
        << true;
}

void TstQtDesktop::longPrompts()
{
    QFETCH(QString, prompt);
    QFETCH(bool, inView);
    const BoxText text = BoxDisplayText(prompt);
    QCOMPARE(text.inView, inView);
    if (!inView)
        return;
    // No table: the plain lines, as typed.
    QString lines = prompt;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QCOMPARE(text.format, Qt::PlainText);
    QCOMPARE(text.text, Lines(lines));
    QCOMPARE(text.plain, Lines(lines));
}

void TstQtDesktop::boxOnScreen_data()
{
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<QString>("shownIn");

    QTest::newRow("short tally") << Tally(
        {QStringLiteral("梅梅梅梅梅梅梅梅梅梅"), QStringLiteral("桜")})
                                 << QStringLiteral("label");
    // Short, but too tall for the screen: the label itself scrolls.
    QTest::newRow("many short lines")
        << Tally(QStringList(200, QStringLiteral("梅"))).first(LabelLength)
        << QStringLiteral("scroll");
    QTest::newRow("10,000 characters")
        << Tally({QString(10000, QChar(0x6885)), QStringLiteral("桜")}) << QStringLiteral("view");
    QTest::newRow("ten lots of 100,000 characters")
        << Tally(QStringList(10, QString(100000, QChar(0x6885)))) << QStringLiteral("view");
    QTest::newRow("answer with a huge lot")
        << QStringLiteral("神の答えは") + QString(100000, QChar(0x6885))
               + QStringLiteral("に決定しました")
        << QStringLiteral("view");
}

void TstQtDesktop::boxOnScreen()
{
    QFETCH(QString, prompt);
    QFETCH(QString, shownIn);

    QRect frame, area, ok, view;
    QString in, spoken, viewText, viewSpoken, label, inSight;
    int nameLength = -1;
    const bool seen = InBox(prompt, [&](messagebox_frm* box) {
        frame = box->frameGeometry();
        area = box->screen()->availableGeometry();
        QPushButton* button = box->Command1;
        ok = QRect(button->mapToGlobal(QPoint(0, 0)), button->size());
        PromptView* shown = box->View1;
        if (shown)
            in = QStringLiteral("view");
        else if (box->Scroll1 && box->Scroll1->isAncestorOf(box->Label1))
            in = QStringLiteral("scroll");
        else
            in = QStringLiteral("label");
        spoken = shown ? QAccessible::queryAccessibleInterface(box)->text(QAccessible::Description)
                       : Spoken(box->Label1);
        label = box->Label1 ? box->Label1->text() : QString();
        if (shown && shown->isVisible()) {
            view = QRect(shown->mapToGlobal(QPoint(0, 0)), shown->size());
            viewText = shown->text();
            nameLength = int(Spoken(shown).size());
            QAccessibleTextInterface* readable =
                QAccessible::queryAccessibleInterface(shown)->textInterface();
            viewSpoken = readable ? readable->text(0, readable->characterCount()) : QString();
            inSight = shown->TextInSight();
        }
    });

    QVERIFY(seen);
    QCOMPARE(in, shownIn);
    QVERIFY2(area.contains(frame),
             qPrintable(QStringLiteral("%1x%2").arg(frame.width()).arg(frame.height())));
    QVERIFY(area.contains(ok));
    // Nothing of the text is lost: it is all there to scroll to and to read out.
    QCOMPARE(spoken, Lines(prompt));
    if (shownIn != QStringLiteral("view"))
        return;
    // No label: the text is laid out in the view alone, which takes most of
    // the screen's height and shows the start of the text. It reads as text
    // under a short name.
    QVERIFY(label.isEmpty());
    QVERIFY2(nameLength >= 0 && nameLength < 20, qPrintable(QString::number(nameLength)));
    QVERIFY(frame.contains(view));
    QVERIFY2(view.height() >= area.height() / 2, qPrintable(QString::number(view.height())));
    QCOMPARE(viewText, Lines(prompt));
    QCOMPARE(viewSpoken, Lines(prompt));
    QVERIFY(inSight.size() > 40);
    QVERIFY(Lines(prompt).startsWith(inSight));
}

void TstQtDesktop::longPromptReadToTheEnd()
{
    const QString prompt = Tally({QString(30000, QChar(0x6885)), QStringLiteral("竹"),
                                  QString(30000, QChar(0x685C)), QStringLiteral("松")});
    QString first, last;
    bool closed = false;
    const bool seen = InBox(prompt, [&](messagebox_frm* box) {
        PromptView* view = box->View1;
        if (!view)
            return;
        first = view->TextInSight();
        // The keys a reader scrolls with reach the last line...
        view->setFocus();
        QTest::keyClick(view, Qt::Key_End, Qt::ControlModifier);
        last = view->TextInSight();
        // ...and Return still presses OK.
        QTest::keyClick(view, Qt::Key_Return);
        closed = !box->isVisible();
    });
    QVERIFY(seen);
    QVERIFY(first.startsWith(QString(40, QChar(0x6885))));
    QVERIFY(!first.contains(QStringLiteral("松")));
    QVERIFY2(last.endsWith(QStringLiteral("桜\t2\n松\t3\n")), qPrintable(last.right(20)));
    QVERIFY(closed);
}

void TstQtDesktop::emojiInColour_data()
{
    QTest::addColumn<int>("length");
    QTest::newRow("in the label") << 10;
    QTest::newRow("in the view") << 2000;
}

void TstQtDesktop::emojiInColour()
{
    QFETCH(int, length);
    if (!HaveEmojiFace())
        QSKIP("Noto Color Emoji is not installed (Debian: fonts-noto-color-emoji)");
    const QString emoji = QStringLiteral("🎍🍀😀");
    QStringList faces;
    const bool seen =
        InBox(Tally({emoji + QString(length, QChar(0x6885))}), [&](messagebox_frm* box) {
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
    const QString huge = Tally(QStringList(3, QString(3000, QChar(0x6885))));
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
    const QString prompt =
        Tally({QString(3000, QChar(0x6885)), QStringLiteral("竹"), QString(3000, QChar(0x685C))});
    const QString lines = Lines(prompt);
    QString name, firstLine, paragraph, part, copied;
    int role = -1, count = -1, lineEnd = -1;
    bool readOnly = false, closed = false;
    QVERIFY(InBox(prompt, [&](messagebox_frm* box) {
        PromptView* view = box->View1;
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
        // A reader selects a part, as the keys would, and copies it.
        text->setSelection(0, 3001, 3006);
        part = view->SelectedText();
        view->setFocus();
        QTest::keySequence(view, QKeySequence::Copy);
        copied = QGuiApplication::clipboard()->text();
        // Esc still closes the box from the view.
        QTest::keyClick(view, Qt::Key_Escape);
        closed = !box->isVisible();
    }));
    QCOMPARE(role, int(QAccessible::EditableText));
    QVERIFY(readOnly);
    // A short name: the box's title, not the text.
    QCOMPARE(name, QStringLiteral("神籤"));
    QCOMPARE(count, int(lines.size()));
    // The first line as it wraps on the screen, then the whole first line of the text.
    QVERIFY2(lineEnd > 10 && lineEnd < 3000, qPrintable(QString::number(lineEnd)));
    QCOMPARE(firstLine, lines.first(lineEnd));
    QCOMPARE(paragraph, QString(3000, QChar(0x6885)) + QStringLiteral("\t0\n"));
    QCOMPARE(part, QStringLiteral("0\n竹\t1"));
    QCOMPARE(copied, part);
    QVERIFY(closed);
}

void TstQtDesktop::readOnce_data()
{
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<int>("icon");
    QTest::addColumn<bool>("described");
    // A screen reader reads a dialog's label only if it holds three words
    // (blank-separated); the description says what it would leave out.
    QTest::newRow("tally") << QStringLiteral("梅\t1\r桜\t0\r") << int(MsgIcon::Information)
                           << false;
    QTest::newRow("answer") << QStringLiteral("神の答えは梅に決定しました")
                            << int(MsgIcon::Information) << true;
    QTest::newRow("tally of one lot")
        << QStringLiteral("梅\t1\r") << int(MsgIcon::Information) << true;
    // An alert's label is always read.
    QTest::newRow("warning") << QStringLiteral("籤は全て記入してください！")
                             << int(MsgIcon::Exclamation) << false;
    // A long prompt has no label.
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
