// SPDX-FileCopyrightText: 2026 ソラリム制作室
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "drawnfaces.h"
#include "promptview.h"
#include "qtdesktop.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QScrollArea>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QTimer>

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

// Opens the real box over a shown owner of the main window's size, and
// runs look() on it from inside the box's own loop; then presses OK, unless
// look() has closed the box itself.
bool InBox(const QString& prompt, const std::function<void(QMessageBox*)>& look)
{
    QWidget owner;
    owner.resize(312, 310);
    owner.show();
    owner.activateWindow();
    if (!QTest::qWaitForWindowActive(&owner))
        return false;
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        seen = true;
        look(box);
        if (box->isVisible())
            box->button(QMessageBox::Ok)->click();
    });
    QtDesktop().MessageBox(prompt, MsgIcon::Information, QStringLiteral("神籤"));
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
};

void TstQtDesktop::plainPrompts_data()
{
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<QString>("shown");

    QTest::newRow("CR breaks the line") << QStringLiteral("上\r下\r") << QStringLiteral("上\n下\n");
    QTest::newRow("CRLF is one break") << QStringLiteral("上\r\n下") << QStringLiteral("上\n下");
    QTest::newRow("LF stays") << QStringLiteral("上\n下") << QStringLiteral("上\n下");
    QTest::newRow("markup shows as typed") << QStringLiteral("神の答えは<b>梅</b>&amp;に決定しました")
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

    QTest::newRow("tally") << QStringLiteral("A\t1\rB\t0\r")
                           << Rows{{"A", "1"}, {"B", "0"}} << 2;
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
    QTest::addColumn<int>("shownIcon");
    QTest::addColumn<QString>("iconName");
    QTest::newRow("information") << int(MsgIcon::Information) << int(QMessageBox::Information)
                                 << QStringLiteral("情報");
    QTest::newRow("exclamation") << int(MsgIcon::Exclamation) << int(QMessageBox::Warning)
                                 << QStringLiteral("警告");
}

void TstQtDesktop::realBox()
{
    QFETCH(int, icon);
    QFETCH(int, shownIcon);
    QFETCH(QString, iconName);

    QWidget owner;
    owner.show();
    owner.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&owner));

    struct Seen {
        bool found = false;
        QString title, text;
        Qt::TextFormat format = Qt::AutoText;
        int icon = -1;
        QMessageBox::StandardButtons buttons;
        QWidget* parent = nullptr;
        bool modal = false;
        QStringList spoken;
    } seen;
    // Read the open box from inside its own loop, then press OK.
    QTimer::singleShot(0, [&seen] {
        QWidget* modal = QApplication::activeModalWidget();
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (!box) {
            if (modal)
                modal->close();
            return;
        }
        seen = {true,         box->windowTitle(),   box->text(),        box->textFormat(),
                box->icon(),  box->standardButtons(), box->parentWidget(),
                box->windowModality() == Qt::ApplicationModal, {}};
        // A short prompt is the box's own label, as ever.
        if (box->findChild<PromptView*>())
            seen.text = QStringLiteral("(in a text view)");
        for (QLabel* label : box->findChildren<QLabel*>())
            seen.spoken << QAccessible::queryAccessibleInterface(label)->text(QAccessible::Name);
        box->button(QMessageBox::Ok)->click();
    });
    const QString prompt = QStringLiteral("梅\t1\r桜\t0\r");
    QtDesktop().MessageBox(prompt, MsgIcon(icon), QStringLiteral("神籤"));

    QVERIFY(seen.found);
    QCOMPARE(seen.title, QStringLiteral("神籤"));
    QCOMPARE(seen.icon, shownIcon);
    QCOMPARE(seen.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(seen.parent, &owner);
    QVERIFY(seen.modal);
    QCOMPARE(seen.format, BoxDisplayText(prompt).format);
    QCOMPARE(seen.text, BoxDisplayText(prompt).text);
    QVERIFY2(seen.spoken.contains(QStringLiteral("梅\t1\n桜\t0\n")), qPrintable(seen.spoken.join('|')));
    // The icon is read as what it means.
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
        << QStringLiteral("<b>&amp;</b>").repeated(LabelLength / 8) + QStringLiteral("\t1\r") << true;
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

    QTest::newRow("short tally") << Tally({QStringLiteral("梅梅梅梅梅梅梅梅梅梅"), QStringLiteral("桜")})
                                 << QStringLiteral("label");
    // Short, but too tall for the screen: the label itself scrolls.
    QTest::newRow("many short lines")
        << Tally(QStringList(200, QStringLiteral("梅"))).first(LabelLength) << QStringLiteral("scroll");
    QTest::newRow("10,000 characters")
        << Tally({QString(10000, QChar(0x6885)), QStringLiteral("桜")}) << QStringLiteral("view");
    QTest::newRow("ten lots of 100,000 characters")
        << Tally(QStringList(10, QString(100000, QChar(0x6885)))) << QStringLiteral("view");
    QTest::newRow("answer with a huge lot")
        << QStringLiteral("神の答えは") + QString(100000, QChar(0x6885)) + QStringLiteral("に決定しました")
        << QStringLiteral("view");
}

void TstQtDesktop::boxOnScreen()
{
    QFETCH(QString, prompt);
    QFETCH(QString, shownIn);

    QRect frame, area, ok, view;
    QString in, spoken, viewText, viewSpoken, label, inSight;
    const bool seen = InBox(prompt, [&](QMessageBox* box) {
        frame = box->frameGeometry();
        area = box->screen()->availableGeometry();
        QAbstractButton* button = box->button(QMessageBox::Ok);
        ok = QRect(button->mapToGlobal(QPoint(0, 0)), button->size());
        auto* text = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        auto* shown = box->findChild<PromptView*>(QStringLiteral("promptView"));
        in = shown ? QStringLiteral("view")
             : qobject_cast<QScrollArea*>(text->parentWidget()->parentWidget()) ? QStringLiteral("scroll")
                                                                                : QStringLiteral("label");
        spoken = Spoken(text);
        label = text->text();
        if (shown && shown->isVisible()) {
            view = QRect(shown->mapToGlobal(QPoint(0, 0)), shown->size());
            viewText = shown->text();
            viewSpoken = Spoken(shown);
            inSight = shown->TextInSight();
        }
    });

    QVERIFY(seen);
    QCOMPARE(in, shownIn);
    QVERIFY2(area.contains(frame), qPrintable(QStringLiteral("%1x%2").arg(frame.width()).arg(frame.height())));
    QVERIFY(area.contains(ok));
    // Nothing of the text is lost: it is all there to scroll to and to read out.
    QCOMPARE(spoken, Lines(prompt));
    if (shownIn != QStringLiteral("view"))
        return;
    // The label stays empty: the text is laid out in the view alone, which
    // takes most of the screen's height and shows the start of the text.
    QVERIFY(label.isEmpty());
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
    const bool seen = InBox(prompt, [&](QMessageBox* box) {
        auto* view = box->findChild<PromptView*>(QStringLiteral("promptView"));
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
    const bool seen = InBox(Tally({emoji + QString(length, QChar(0x6885))}), [&](QMessageBox* box) {
        QWidget* text = box->findChild<PromptView*>(QStringLiteral("promptView"));
        if (!text)
            text = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        faces = DrawnFaces(text->font(), emoji);
    });
    QVERIFY(seen);
    QCOMPARE(faces, QStringList{EmojiFace});
}

QTEST_MAIN(TstQtDesktop)
#include "tst_qtdesktop.moc"
