// SPDX-FileCopyrightText: 2026 ソラリム制作室
// SPDX-License-Identifier: GPL-3.0-or-later
#include "promptview.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QScrollBar>
#include <QTest>
#include <QTextLayout>

#include <memory>

namespace {
// A text as a long lot gives it: words of kana and kanji, now and then a
// Latin word and a space, so that lines wrap where a reader expects.
QString Words(int length, int seed)
{
    const QStringList words = {QStringLiteral("四つ葉の"),  QStringLiteral("クローバーを"),
                               QStringLiteral("探しに"),    QStringLiteral("行く。"),
                               QStringLiteral(" Solarim "), QStringLiteral("梅")};
    QString text;
    for (unsigned n = unsigned(seed); text.size() < length; n = n * 1103515245u + 12345u)
        text += words[int((n >> 16) % unsigned(words.size()))];
    return text.first(length);
}

// A shown view of a box's size with the text, every paint and estimate done.
std::unique_ptr<PromptView> Shown(const QString& text, QSize size = {300, 200})
{
    auto view = std::make_unique<PromptView>(text);
    view->resize(size);
    view->show();
    if (!QTest::qWaitForWindowExposed(view.get()))
        return nullptr;
    QCoreApplication::processEvents();
    return view;
}

// Presses the key until the scroll bar stops moving; false if it never stops.
bool PressUntilStill(PromptView* view, Qt::Key key)
{
    QScrollBar* bar = view->verticalScrollBar();
    for (int n = 0; n < 10000; ++n) {
        const int before = bar->value();
        const int range = bar->maximum();
        QTest::keyClick(view, key);
        QCoreApplication::processEvents();
        if (bar->value() == before && bar->maximum() == range)
            return true;
    }
    return false;
}
}  // namespace

class TstPromptView : public QObject {
    Q_OBJECT

private slots:
    void opensAtTheStart_data();
    void opensAtTheStart();
    void pagesToTheEndAndBack_data();
    void pagesToTheEndAndBack();
    void endAndHome();
    void rewrapsToItsWidth();
    void columnsLineUp();
    void copiesTheWholeText();
    void selectsWithTheKeys_data();
    void selectsWithTheKeys();
    void selectsWithTheMouse();
    void caretScrollsTheView();
    void readAsLines();
};

void TstPromptView::opensAtTheStart_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("fits");
    QTest::newRow("short lines") << QStringLiteral("梅\t1\n桜\t0\n") << true;
    QTest::newRow("no final break") << QStringLiteral("神の答えは梅に決定しました") << true;
    QTest::newRow("empty lines keep their place") << QStringLiteral("梅\n\n桜\n") << true;
    QTest::newRow("one long line") << Words(50000, 1) << false;
    QTest::newRow("long lines") << Words(20000, 1) + QStringLiteral("\t1\n") + Words(20000, 2)
                                       + QStringLiteral("\t0\n")
                                << false;
}

void TstPromptView::opensAtTheStart()
{
    QFETCH(QString, text);
    QFETCH(bool, fits);
    const auto view = Shown(text);
    QVERIFY(view);
    QCOMPARE(view->text(), text);
    const QString inSight = view->TextInSight();
    QString lines = text;
    if (!lines.endsWith(QLatin1Char('\n')))
        lines += QLatin1Char('\n');
    if (fits) {
        QCOMPARE(inSight, lines);
        QCOMPARE(view->verticalScrollBar()->maximum(), 0);
    } else {
        QVERIFY(inSight.size() > 100);
        QVERIFY(text.startsWith(inSight));
        QVERIFY(view->verticalScrollBar()->maximum() > 0);
    }
}

void TstPromptView::pagesToTheEndAndBack_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("one long line") << Words(20000, 1);
    QTest::newRow("long lines and short ones") << Words(8000, 1) + QStringLiteral("\t1\n竹\t0\n")
                                                      + Words(8000, 2)
                                                      + QStringLiteral("\t2\n松\t3\n");
    QTest::newRow("many short lines") << QStringLiteral("梅\t1\n").repeated(400);
}

void TstPromptView::pagesToTheEndAndBack()
{
    QFETCH(QString, text);
    const auto view = Shown(text);
    QVERIFY(view);
    const QString start = view->TextInSight();

    // Page by page, however rough the first estimate of the lines, the
    // last page ends with the last line...
    QVERIFY(PressUntilStill(view.get(), Qt::Key_PageDown));
    QString end = text;
    if (!end.endsWith(QLatin1Char('\n')))
        end += QLatin1Char('\n');
    const QString last = view->TextInSight();
    QVERIFY2(end.endsWith(last) && last.size() > 40, qPrintable(last));
    QCOMPARE(view->verticalScrollBar()->value(), view->verticalScrollBar()->maximum());
    // ...and the way back ends where it started.
    QVERIFY(PressUntilStill(view.get(), Qt::Key_PageUp));
    QCOMPARE(view->TextInSight(), start);
}

void TstPromptView::endAndHome()
{
    const QString text = Words(30000, 1) + QStringLiteral("\t1\n") + Words(30000, 2)
                         + QStringLiteral("\t0\n竹\t2\n");
    const auto view = Shown(text);
    QVERIFY(view);
    const QString start = view->TextInSight();
    QTest::keyClick(view.get(), Qt::Key_End, Qt::ControlModifier);
    QVERIFY(view->TextInSight().endsWith(QStringLiteral("\t0\n竹\t2\n")));
    QTest::keyClick(view.get(), Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(view->TextInSight(), start);
}

void TstPromptView::rewrapsToItsWidth()
{
    const QString text = Words(5000, 3);
    const auto view = Shown(text, {400, 200});
    QVERIFY(view);
    const QString wide = view->TextInSight();
    view->resize(200, 200);
    QCoreApplication::processEvents();
    const QString narrow = view->TextInSight();
    // The same start, in lines half as wide: about as many more of them as
    // fit in the same height hold about half the text.
    QVERIFY(text.startsWith(narrow));
    QVERIFY2(narrow.size() < wide.size() * 3 / 4,
             qPrintable(QStringLiteral("%1 of %2").arg(narrow.size()).arg(wide.size())));
}

void TstPromptView::columnsLineUp()
{
    // A long first cell wraps across the view; the short lines' second
    // cells still line up, past the widest short first cell.
    const QStringList firsts = {QStringLiteral("竹"), QStringLiteral("松竹梅の花見"),
                                QStringLiteral("A")};
    QString text = QString(2000, QChar(0x6885)) + QStringLiteral("\t1\n");
    for (const QString& first : firsts)
        text += first + QStringLiteral("\t0\n");
    const auto view = Shown(text);
    QVERIFY(view);
    QList<qreal> secondAt;
    for (const QString& first : firsts) {
        QTextLayout layout(first + QStringLiteral("\t0"), view->font(), view->viewport());
        layout.setTextOption(view->textOption());
        layout.beginLayout();
        QTextLine line = layout.createLine();
        line.setLineWidth(view->viewport()->width());
        layout.endLayout();
        secondAt << line.cursorToX(int(first.size()) + 1);
    }
    QCOMPARE(secondAt[0], secondAt[1]);
    QCOMPARE(secondAt[2], secondAt[1]);
    QVERIFY(secondAt[0]
            >= view->fontMetrics().horizontalAdvance(firsts[1]) + PromptView::ColumnGap);
}

void TstPromptView::copiesTheWholeText()
{
    const QString text = Words(20000, 4) + QStringLiteral("\t1\n");
    const auto view = Shown(text);
    QVERIFY(view);
    QTest::keySequence(view.get(), QKeySequence::Copy);
    QCOMPARE(QGuiApplication::clipboard()->text(), text);
}

void TstPromptView::selectsWithTheKeys_data()
{
    QTest::addColumn<QList<int>>("keys");  // each with Shift
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::newRow("three characters")
        << QList<int>{Qt::Key_Right, Qt::Key_Right, Qt::Key_Right} << 0 << 3;
    QTest::newRow("to the end of the line") << QList<int>{Qt::Key_End} << 0 << 3;
    QTest::newRow("a line down") << QList<int>{Qt::Key_Down} << 0 << 4;
    QTest::newRow("down and back") << QList<int>{Qt::Key_Down, Qt::Key_Down, Qt::Key_Up} << 0 << 4;
    QTest::newRow("right, then back over it")
        << QList<int>{Qt::Key_Right, Qt::Key_Right, Qt::Key_Left} << 0 << 1;
}

void TstPromptView::selectsWithTheKeys()
{
    QFETCH(QList<int>, keys);
    QFETCH(int, from);
    QFETCH(int, to);
    const QString text = QStringLiteral("梅\t1\n桜\t0\n松\t2\n");
    const auto view = Shown(text);
    QVERIFY(view);
    view->setFocus();
    for (const int key : keys)
        QTest::keyClick(view.get(), Qt::Key(key), Qt::ShiftModifier);
    QCOMPARE(view->SelectedText(), text.mid(from, to - from));
    // Ctrl+C copies the part, Ctrl+A then Ctrl+C the whole.
    QTest::keySequence(view.get(), QKeySequence::Copy);
    QCOMPARE(QGuiApplication::clipboard()->text(), text.mid(from, to - from));
    QTest::keySequence(view.get(), QKeySequence::SelectAll);
    QTest::keySequence(view.get(), QKeySequence::Copy);
    QCOMPARE(QGuiApplication::clipboard()->text(), text);
    // A move without Shift leaves no selection: the whole text again.
    QTest::keyClick(view.get(), Qt::Key_Right);
    QCOMPARE(view->SelectedText(), QString());
}

void TstPromptView::selectsWithTheMouse()
{
    const QString text = Words(5000, 5);
    const auto view = Shown(text);
    QVERIFY(view);
    QWidget* area = view->viewport();
    const int line = view->fontMetrics().lineSpacing();
    // From the start of the first line to the middle of the third.
    QTest::mousePress(area, Qt::LeftButton, Qt::NoModifier, QPoint(1, line / 2));
    QMouseEvent drag(QEvent::MouseMove, QPointF(area->width() / 2, line * 2 + line / 2),
                     area->mapToGlobal(QPointF(area->width() / 2, line * 2 + line / 2)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(area, &drag);
    QTest::mouseRelease(area, Qt::LeftButton, Qt::NoModifier,
                        QPoint(area->width() / 2, line * 2 + line / 2));
    const QString selected = view->SelectedText();
    const QString inSight = view->TextInSight();
    QVERIFY2(selected.size() > 20, qPrintable(selected));
    QVERIFY(text.startsWith(selected));
    QVERIFY(selected.size() < inSight.size());
    QVERIFY(view->hasFocus());
    QTest::keySequence(view.get(), QKeySequence::Copy);
    QCOMPARE(QGuiApplication::clipboard()->text(), selected);
}

void TstPromptView::caretScrollsTheView()
{
    const QString text = QStringLiteral("梅\t1\n").repeated(400);
    const auto view = Shown(text);
    QVERIFY(view);
    view->setFocus();
    QScrollBar* bar = view->verticalScrollBar();
    const int page = bar->pageStep();
    // The caret runs down the page before the view moves, then takes it along.
    for (int n = 0; n < page - 1; ++n)
        QTest::keyClick(view.get(), Qt::Key_Down);
    QCOMPARE(bar->value(), 0);
    QTest::keyClick(view.get(), Qt::Key_Down);
    QTest::keyClick(view.get(), Qt::Key_Down);
    QCOMPARE(bar->value(), 2);
    QCOMPARE(view->Caret(), qsizetype(4 * (page + 1)));
    // Ctrl+End takes it to the end, and the last line into sight.
    QTest::keyClick(view.get(), Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(view->Caret(), text.size());
    QVERIFY(view->TextInSight().endsWith(QStringLiteral("梅\t1\n梅\t1\n")));
}

void TstPromptView::readAsLines()
{
    const QString text = Words(3000, 6) + QStringLiteral("\t1\n竹\t0\n");
    const auto view = Shown(text, {300, 2000});
    QVERIFY(view);
    QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(view.get());
    QAccessibleTextInterface* readable = spoken->textInterface();
    QVERIFY(readable);
    QCOMPARE(readable->characterCount(), int(text.size()));
    // Line by line as a reader steps through it, the lines are the ones on
    // the screen, and nothing is left out between them.
    QString read;
    int lines = 0;
    for (int at = 0; at < readable->characterCount(); ++lines) {
        int start = -1, end = -1;
        read += readable->textAtOffset(at, QAccessible::LineBoundary, &start, &end);
        QCOMPARE(start, at);
        QVERIFY(end > at);
        at = end;
    }
    QCOMPARE(read, text);
    QCOMPARE(read, view->TextInSight());
    QVERIFY(lines > 3);
    int start = -1, end = -1;
    QCOMPARE(readable->textAfterOffset(0, QAccessible::ParagraphBoundary, &start, &end),
             QStringLiteral("竹\t0\n"));
    // The caret a reader follows is the view's.
    view->setFocus();
    QTest::keyClick(view.get(), Qt::Key_Down);
    QVERIFY(view->Caret() > 0);
    QCOMPARE(readable->cursorPosition(), int(view->Caret()));
}

QTEST_MAIN(TstPromptView)
#include "tst_promptview.moc"
