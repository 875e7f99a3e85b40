// SPDX-FileCopyrightText: 2026 ソラリム制作室
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "qtdesktop.h"

#include "look.h"
#include "promptview.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QStringList>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {
QString Cell(const QString& text, int colspan, bool gapAfter)
{
    QString td = QStringLiteral("<td");
    if (colspan > 1)
        td += QStringLiteral(" colspan=\"%1\"").arg(colspan);
    td += QStringLiteral(" style=\"white-space:pre-wrap;");
    if (gapAfter)
        td += QStringLiteral(" padding-right:%1px;").arg(PromptView::ColumnGap);
    td += QStringLiteral("\">");
    // An empty cell would give an empty line no height.
    td += text.isEmpty() ? QStringLiteral("&nbsp;") : text.toHtmlEscaped();
    td += QStringLiteral("</td>");
    return td;
}

// A message box that stays on the screen. A prompt too tall for it scrolls
// inside the box instead of pushing the OK button off the screen. A prompt
// too long for a label at all (a tally of lots of thousands of characters)
// goes into a view sized to the screen: a label lays out its whole text again
// for every size the box tries, the view only the lines in sight.
class ScreenBox final : public QMessageBox {
public:
    ScreenBox(Icon icon, const QString& title, const BoxText& shown, QWidget* parent)
        : QMessageBox(icon, title, QString(), QMessageBox::Ok, parent)
    {
        setFont(UiFont());
        auto* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        if (shown.inView && label) {
            // The view fills the empty label, so that it stays where the
            // label is however the box lays itself out.
            CreateView(shown.plain);
            auto* fill = new QVBoxLayout(label);
            fill->setContentsMargins(QMargins());
            fill->addWidget(m_view);
            label->setMinimumSize(m_view->size());
        } else {
            setTextFormat(shown.format);
            setText(shown.text);
        }
        // Read out as the lines they are, not cell by cell.
        if (label)
            label->setAccessibleName(shown.plain);
    }

protected:
    void showEvent(QShowEvent* event) override
    {
        QMessageBox::showEvent(event);
        const QRect area = screen()->availableGeometry();
        const int most = area.height() * 3 / 4;
        if (m_view) {
            // The view takes what the screen leaves it, in a box as tall as
            // a scrolling label's.
            const int rest = height() - m_view->height();
            m_view->setFixedHeight(std::max(m_view->height(), most - rest));
            m_view->parentWidget()->setMinimumSize(m_view->size());
            setFixedSize(width(), std::max(height(), most));
            PlaceOnScreen(area);
            return;
        }
        auto* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        auto* grid = qobject_cast<QGridLayout*>(layout());
        if (height() <= most || !label || !grid || m_scroll)
            return;

        const int rest = height() - label->height();
        m_scroll = new QScrollArea(this);
        m_scroll->setObjectName(QStringLiteral("promptScroll"));
        m_scroll->setFrameShape(QFrame::NoFrame);
        m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_scroll->setWidgetResizable(true);
        const int bar = m_scroll->verticalScrollBar()->sizeHint().width();
        const QSize labelSize(label->width() + bar, most - rest);
        delete grid->replaceWidget(label, m_scroll);
        m_scroll->setWidget(label);
        m_scroll->setFixedSize(labelSize);
        setFixedSize(width() + bar, most);
        PlaceOnScreen(area);
    }

private:
    void CreateView(const QString& plain)
    {
        m_view = new PromptView(plain, this);
        m_view->setObjectName(QStringLiteral("promptView"));
        m_view->setAccessibleName(plain);
        // As wide as a box wraps a long label; the height comes when shown.
        const QRect area = screen()->availableGeometry();
        m_view->setFixedSize(std::min(area.width() / 2, 500)
                                 + m_view->verticalScrollBar()->sizeHint().width(),
                             fontMetrics().lineSpacing() * 4);
        // Return and Escape still close the box from the start.
        button(QMessageBox::Ok)->setFocus();
    }

    // Placed again, over the window it belongs to, now that its size is
    // known, and inside the screen.
    void PlaceOnScreen(const QRect& area)
    {
        QRect place(QPoint(), frameGeometry().size());
        place.moveCenter(parentWidget() ? parentWidget()->window()->frameGeometry().center()
                                        : area.center());
        place.moveTop(std::clamp(place.top(), area.top(),
                                 std::max(area.top(), area.bottom() - place.height())));
        place.moveLeft(std::clamp(place.left(), area.left(),
                                  std::max(area.left(), area.right() - place.width())));
        move(place.topLeft());
    }

    QScrollArea* m_scroll = nullptr;
    PromptView* m_view = nullptr;
};
}  // namespace

BoxText BoxDisplayText(const QString& prompt)
{
    QString text = prompt;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (prompt.size() > LabelLength)
        return {text, Qt::PlainText, text, true};
    if (!text.contains(QLatin1Char('\t')))
        return {text, Qt::PlainText, text};

    // Fixed tab stops misalign as soon as one text runs past a stop, so the
    // lines become the rows of a table and each TAB starts a new column.
    QStringList lines = text.split(QLatin1Char('\n'));
    if (lines.size() > 1 && lines.last().isEmpty())
        lines.removeLast();  // the break that ends the last line
    qsizetype columns = 1;
    for (const QString& line : lines)
        columns = std::max(columns, line.count(QLatin1Char('\t')) + 1);

    QString html = QStringLiteral("<table cellspacing=\"0\" cellpadding=\"0\">");
    for (const QString& line : lines) {
        html += QStringLiteral("<tr>");
        const QStringList cells = line.split(QLatin1Char('\t'));
        for (qsizetype j = 0; j < cells.size(); ++j) {
            const bool last = j == cells.size() - 1;
            html += Cell(cells[j], last ? int(columns - j) : 1, !last);
        }
        html += QStringLiteral("</tr>");
    }
    html += QStringLiteral("</table>");
    return {html, Qt::RichText, text};
}

void QtDesktop::MessageBox(const QString& prompt, MsgIcon icon, const QString& title)
{
    // Parented to the active window so that it opens centred over it.
    ScreenBox box(icon == MsgIcon::Exclamation ? QMessageBox::Warning : QMessageBox::Information,
                  title, BoxDisplayText(prompt), QApplication::activeWindow());
    // The icon tells a warning from a notice; say so to those who cannot see it.
    if (auto* mark = box.findChild<QLabel*>(QStringLiteral("qt_msgboxex_icon_label")))
        mark->setAccessibleName(icon == MsgIcon::Exclamation ? QStringLiteral("警告")
                                                             : QStringLiteral("情報"));
    box.exec();
}

void QtDesktop::Beep()
{
    QApplication::beep();
}

void QtDesktop::EndProgram()
{
    // Leaving the event loop would let every window's close handler run, and
    // code after a nested exec() go on; the program must stop here instead.
    std::fflush(nullptr);
    std::_Exit(0);
}
