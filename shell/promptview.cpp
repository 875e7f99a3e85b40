// SPDX-FileCopyrightText: 2026 ソラリム制作室
// SPDX-License-Identifier: GPL-3.0-or-later
#include "promptview.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextLayout>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace {
// Tab stops for the lines: each column as wide as its widest cell, and a
// gap. Only cells short enough to measure in passing count; a longer one
// wraps across the view anyway and its line's next cell follows it at the
// next stop. Columns past the first few keep the default stops.
QList<QTextOption::Tab> ColumnStops(QStringView text, const QFontMetrics& metrics)
{
    constexpr qsizetype Measured = 200;
    constexpr qsizetype Columns = 16;
    QList<int> widths;
    for (const QStringView line : text.split(QLatin1Char('\n'))) {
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
        at += width + PromptView::ColumnGap;
        stops << QTextOption::Tab(at, QTextOption::LeftTab);
    }
    return stops;
}
}  // namespace

PromptView::PromptView(const QString& text, QWidget* parent)
    : QAbstractScrollArea(parent), m_text(text)
{
    // It reads as the box's own text, not as a field to type in.
    setFrameShape(QFrame::NoFrame);
    viewport()->setBackgroundRole(QPalette::Window);
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Always there, so that its coming cannot change the width lines wrap at.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    verticalScrollBar()->setSingleStep(1);

    // The break that ends the last line opens no line of its own.
    qsizetype start = 0;
    while (start < m_text.size()) {
        qsizetype end = m_text.indexOf(QLatin1Char('\n'), start);
        if (end < 0)
            end = m_text.size();
        Line line;
        line.start = start;
        line.length = end - start;
        m_lines.push_back(std::move(line));
        start = end + 1;
    }
    m_option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    Reset();
}

PromptView::~PromptView() = default;

QString PromptView::TextInSight()
{
    QString shown;
    WalkInSight([&](const Line& line, const QTextLine& wrapped, qreal) {
        shown += QStringView(m_text).mid(line.start + wrapped.textStart(), wrapped.textLength());
        if (wrapped.textStart() + wrapped.textLength() >= line.length)
            shown += QLatin1Char('\n');
    });
    return shown;
}

void PromptView::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::WindowText));
    WalkInSight([&](const Line&, const QTextLine& wrapped, qreal y) {
        wrapped.draw(&painter, QPointF(0, y - wrapped.y()));
    });
    // What has just been laid out sharpens the estimates.
    if (std::exchange(m_laidOut, false))
        QTimer::singleShot(0, this, [this] { UpdateRange(); });
}

void PromptView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    if (event->size().width() != event->oldSize().width())
        Reset();
    UpdateRange();
}

void PromptView::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Copy)) {
        QGuiApplication::clipboard()->setText(m_text);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Home:
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMinimum);
        return;
    case Qt::Key_End: {
        // The last lines laid out to their ends, a page of them, so that
        // the last page is exact.
        int lines = 0;
        for (auto line = m_lines.rbegin(); line != m_lines.rend() && lines < PageLines(); ++line) {
            Wrapped(*line, std::numeric_limits<int>::max());
            lines += line->layout->lineCount();
        }
        UpdateRange();
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
        return;
    }
    default:
        QAbstractScrollArea::keyPressEvent(event);
    }
}

void PromptView::changeEvent(QEvent* event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        Reset();
        UpdateRange();
    }
}

void PromptView::scrollContentsBy(int, int)
{
    viewport()->update();
}

// Calls visit(line, wrapped line, its top in the viewport) for each wrapped
// line in sight, from the one the scroll bar stands on, laying them out as
// it goes.
template <typename Visit> void PromptView::WalkInSight(Visit visit)
{
    if (viewport()->width() <= 0)
        return;
    int skip = verticalScrollBar()->value();
    size_t i = 0;
    while (i < m_lines.size() && skip >= Estimate(m_lines[i])) {
        skip -= Estimate(m_lines[i]);
        ++i;
    }
    const qreal bottom = viewport()->height();
    qreal y = 0;
    for (int n = skip; i < m_lines.size() && y < bottom; ++i, n = 0) {
        for (QTextLine wrapped = Wrapped(m_lines[i], n); wrapped.isValid() && y < bottom;
             wrapped = Wrapped(m_lines[i], ++n)) {
            visit(m_lines[i], wrapped, y);
            y += wrapped.height();
        }
    }
}

// Wrapped line n of the line, laid out up to it if need be; an invalid line
// past its end.
QTextLine PromptView::Wrapped(Line& line, int n)
{
    if (!line.layout) {
        line.layout = std::make_unique<QTextLayout>(m_text.mid(line.start, line.length), font(),
                                                    viewport());
        line.layout->setTextOption(m_option);
        line.layout->beginLayout();
    }
    QTextLayout& layout = *line.layout;
    while (!line.done && layout.lineCount() <= n) {
        const qreal y = layout.lineCount() > 0
                            ? layout.lineAt(layout.lineCount() - 1).rect().bottom()
                            : 0;
        QTextLine next = layout.createLine();
        if (!next.isValid()) {
            layout.endLayout();
            line.done = true;
            break;
        }
        next.setLineWidth(viewport()->width());
        next.setPosition(QPointF(0, y));
        m_laidOut = true;
    }
    return n < layout.lineCount() ? layout.lineAt(n) : QTextLine();
}

// The wrapped lines of a line: counted once laid out, else reckoned from
// the characters left and how wide they are on average.
int PromptView::Estimate(const Line& line) const
{
    const int count = line.layout ? line.layout->lineCount() : 0;
    if (line.done)
        return count;
    qsizetype laidOut = 0;
    if (count > 0) {
        const QTextLine last = line.layout->lineAt(count - 1);
        laidOut = last.textStart() + last.textLength();
    }
    const double perLine = count > 0 && laidOut > 0
                               ? double(laidOut) / count
                               : std::max(1.0, viewport()->width() / m_charWidth);
    return count + std::max(1, int(std::ceil(double(line.length - laidOut) / perLine)));
}

void PromptView::Reset()
{
    for (Line& line : m_lines) {
        line.layout.reset();
        line.done = false;
    }
    const QFontMetricsF metrics(font());
    m_option.setTabs(ColumnStops(m_text, fontMetrics()));
    const QString sample = m_text.left(256);
    m_charWidth = sample.isEmpty() ? 1.0
                                   : std::max(1.0, metrics.horizontalAdvance(sample) / sample.size());
}

void PromptView::UpdateRange()
{
    int total = 0;
    for (const Line& line : m_lines)
        total = int(std::min<qint64>(std::numeric_limits<int>::max(), qint64(total) + Estimate(line)));
    QScrollBar* bar = verticalScrollBar();
    // A view scrolled to its end stays there as the estimates sharpen.
    const bool atEnd = bar->value() > 0 && bar->value() == bar->maximum();
    bar->setPageStep(PageLines());
    bar->setRange(0, std::max(0, total - PageLines()));
    if (atEnd)
        bar->setValue(bar->maximum());
}

int PromptView::PageLines() const
{
    return std::max(1, viewport()->height() / std::max(1, fontMetrics().lineSpacing()));
}
