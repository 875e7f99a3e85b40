// SPDX-FileCopyrightText: 2026 ソラリム制作室
//
// SPDX-License-Identifier: GPL-3.0-or-later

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
    void tallPromptStaysOnScreen_data();
    void tallPromptStaysOnScreen();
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
    QString plain = prompt;
    QCOMPARE(text.plain, plain.replace(QLatin1Char('\r'), QLatin1Char('\n')));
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

void TstQtDesktop::tallPromptStaysOnScreen_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("scrolls");
    QTest::newRow("short lot") << 10 << false;
    QTest::newRow("10,000 characters") << 10000 << true;
    QTest::newRow("100,000 characters") << 100000 << true;
}

void TstQtDesktop::tallPromptStaysOnScreen()
{
    QFETCH(int, length);
    QFETCH(bool, scrolls);

    QWidget owner;
    owner.resize(312, 310);
    owner.show();
    owner.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&owner));

    const QString lot(length, QChar(0x6885));
    const QString prompt = lot + QStringLiteral("\t1\r桜\t0\r");
    QRect frame, area, ok;
    bool inScroll = false;
    QString spoken;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        frame = box->frameGeometry();
        area = box->screen()->availableGeometry();
        QAbstractButton* button = box->button(QMessageBox::Ok);
        ok = QRect(button->mapToGlobal(QPoint(0, 0)), button->size());
        auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        inScroll = label && qobject_cast<QScrollArea*>(label->parentWidget()->parentWidget());
        spoken = QAccessible::queryAccessibleInterface(label)->text(QAccessible::Name);
        button->click();
    });
    QtDesktop().MessageBox(prompt, MsgIcon::Information, QStringLiteral("神籤"));

    QVERIFY(!frame.isNull());
    QVERIFY2(area.contains(frame), qPrintable(QStringLiteral("%1x%2").arg(frame.width()).arg(frame.height())));
    QVERIFY(area.contains(ok));
    QCOMPARE(inScroll, scrolls);
    // Nothing of the text is lost: it is all there to scroll to and to read out.
    QCOMPARE(spoken, lot + QStringLiteral("\t1\n桜\t0\n"));
}

QTEST_MAIN(TstQtDesktop)
#include "tst_qtdesktop.moc"
