#include "qtdesktop.h"

#include "look.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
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
    QMessageBox box(icon == MsgIcon::Exclamation ? QMessageBox::Warning : QMessageBox::Information,
                    title, QString(), QMessageBox::Ok, QApplication::activeWindow());
    box.setFont(UiFont());
    box.setTextFormat(shown.format);
    box.setText(shown.text);
    // Read out as the lines they are, not cell by cell.
    if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
        label->setAccessibleName(shown.plain);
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
