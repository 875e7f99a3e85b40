#include "qtdesktop.h"

#include "look.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QStringList>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>
#include <QVBoxLayout>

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
// Tab stops for the view's lines: each column as wide as its widest cell,
// and a gap. Only cells short enough to measure in passing count; a longer
// one wraps across the view anyway and its line's next cell follows it at
// the next stop. Columns past the first few keep the default stops.
QList<QTextOption::Tab> ColumnStops(const QString& lines, const QFontMetrics& metrics)
{
    constexpr qsizetype Measured = 200;
    constexpr qsizetype Columns = 16;
    QList<int> widths;
    for (const QStringView line : QStringView(lines).split(QLatin1Char('\n'))) {
        const QList<QStringView> cells = line.split(QLatin1Char('\t'));
        // The last cell has nothing after it to place.
        for (qsizetype j = 0; j + 1 < cells.size() && j < Columns; ++j) {
            if (widths.size() <= j)
                widths << 0;
            if (cells[j].size() <= Measured)
                widths[j] = std::max(widths[j], metrics.horizontalAdvance(cells[j].toString()));
        }
    }
    QList<QTextOption::Tab> stops;
    qreal at = 0;
    for (const int width : widths) {
        at += width + ColumnGap;
        stops << QTextOption::Tab(at, QTextOption::LeftTab);
    }
    return stops;
}

// A message box that stays on the screen. A prompt too tall for it scrolls
// inside the box instead of pushing the OK button off the screen. A prompt
// too long for a label at all (a tally of lots of thousands of characters)
// goes into a text view sized to the screen: a label lays out its whole text
// again for every size the box tries, a text view lays out only the lines in
// sight.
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
            // Only now that its width is final: every change of width lays
            // out again the lines in sight and the last ones.
            if (!m_viewText.isEmpty()) {
                // Reading starts at the start, and the view's cursor stays
                // there: moved by the text, it would have the view lay out
                // what it passes over. So the text goes in after a stand-in
                // line, ahead of which the cursor waits, and ends with a
                // break, after which the inserting cursor waits on an empty
                // line; the stand-in then goes.
                QTextDocument* text = m_view->document();
                QTextCursor edit(text);
                edit.insertBlock();
                m_view->setTextCursor(QTextCursor(text));
                edit.insertText(m_viewText);
                QTextCursor(text).deleteChar();
                m_viewText.clear();
            }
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
        m_view = new QPlainTextEdit(this);
        m_view->setObjectName(QStringLiteral("promptView"));
        m_view->setReadOnly(true);
        m_view->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        m_view->setUndoRedoEnabled(false);
        // It reads as the box's own text, not as a field to type in.
        m_view->setFrameShape(QFrame::NoFrame);
        QPalette colours = m_view->palette();
        colours.setBrush(QPalette::Base, colours.brush(QPalette::Window));
        m_view->setPalette(colours);
        m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        // Otherwise the view lays out the last lines at once, thousands of
        // characters, only to know how far its scroll bar goes.
        m_view->setCenterOnScroll(true);
        // As wide as a box wraps a long label.
        const QRect area = screen()->availableGeometry();
        m_view->setFixedSize(std::min(area.width() / 2, 500)
                                 + m_view->verticalScrollBar()->sizeHint().width(),
                             fontMetrics().lineSpacing() * 4);

        QTextDocument* text = m_view->document();
        text->setDocumentMargin(0);
        text->setUndoRedoEnabled(false);
        QTextOption option = text->defaultTextOption();
        option.setTabs(ColumnStops(plain, m_view->fontMetrics()));
        text->setDefaultTextOption(option);
        // The text goes in only once the view has its size, and as it is:
        // every change of width, or of format, lays out again what is in
        // sight and the last lines, with thousands of characters each.
        // Every line ends with a break.
        m_viewText = plain.endsWith(QLatin1Char('\n')) ? plain : plain + QLatin1Char('\n');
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
    QPlainTextEdit* m_view = nullptr;
    QString m_viewText;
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
