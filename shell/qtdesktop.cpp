// SPDX-FileCopyrightText: 2026 ソラリム制作室
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "qtdesktop.h"

#include "look.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {
// Room between a column and the next, wider than a space so the columns read
// as columns.
constexpr int ColumnGap = 24;

QString Cell(const QString& text, int colspan, bool gapAfter)
{
    QString td = QStringLiteral("<td");
    if (colspan > 1)
        td += QStringLiteral(" colspan=\"%1\"").arg(colspan);
    td += QStringLiteral(" style=\"white-space:pre-wrap;");
    if (gapAfter)
        td += QStringLiteral(" padding-right:%1px;").arg(ColumnGap);
    td += QStringLiteral("\">");
    // An empty cell would give an empty line no height.
    td += text.isEmpty() ? QStringLiteral("&nbsp;") : text.toHtmlEscaped();
    td += QStringLiteral("</td>");
    return td;
}
// A message box that stays on the screen: a prompt too tall for it (a lot
// text of thousands of characters) scrolls inside the box instead of pushing
// the OK button off the screen.
class ScreenBox final : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent* event) override
    {
        QMessageBox::showEvent(event);
        const QRect area = screen()->availableGeometry();
        const int most = area.height() * 3 / 4;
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

        // Placed again, over the window it belongs to, now that it is smaller.
        QRect place(QPoint(), frameGeometry().size());
        place.moveCenter(parentWidget() ? parentWidget()->window()->frameGeometry().center()
                                        : area.center());
        place.moveTop(std::clamp(place.top(), area.top(),
                                 std::max(area.top(), area.bottom() - place.height())));
        place.moveLeft(std::clamp(place.left(), area.left(),
                                  std::max(area.left(), area.right() - place.width())));
        move(place.topLeft());
    }

private:
    QScrollArea* m_scroll = nullptr;
};
}  // namespace

BoxText BoxDisplayText(const QString& prompt)
{
    QString text = prompt;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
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
    const BoxText shown = BoxDisplayText(prompt);
    // Parented to the active window so that it opens centred over it.
    ScreenBox box(icon == MsgIcon::Exclamation ? QMessageBox::Warning : QMessageBox::Information,
                    title, QString(), QMessageBox::Ok, QApplication::activeWindow());
    box.setFont(UiFont());
    box.setTextFormat(shown.format);
    box.setText(shown.text);
    // Read out as the lines they are, not cell by cell.
    if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
        label->setAccessibleName(shown.plain);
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
