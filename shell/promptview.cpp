// SPDX-FileCopyrightText: 2026 ソラリム制作室
// SPDX-License-Identifier: GPL-3.0-or-later
#include "promptview.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <QScrollBar>
#include <QTextLayout>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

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
    // Split without dropping empty parts, so an empty cell between two TABs still holds its
    // column.
    for (const QStringView line : text.split(QLatin1Char('\n'))) {
        const QList<QStringView> cells = line.split(QLatin1Char('\t'));
        // The last cell has nothing after it to place.
        for (qsizetype j = 0; j + 1 < cells.size() && j < Columns; ++j) {
            // Since j climbs by one from 0, the list grows by at most one entry here. A column
            // whose cells are all too long to measure keeps width 0, and its stop stands just a
            // gap after the one before.
            if (widths.size() <= j)
                widths << 0;
            if (cells[j].size() <= Measured)
                widths[j] = std::max(widths[j], metrics.horizontalAdvance(cells[j].toString()));
        }
    }
    QList<QTextOption::Tab> stops;
    qreal at = 0;
    // Stops are distances from the left edge, so they add up: with a gap g, widths 50 and 80 give
    // stops at 50 + g and 130 + 2g.
    for (const int width : widths) {
        at += width + PromptView::ColumnGap;
        stops << QTextOption::Tab(at, QTextOption::LeftTab);
    }
    return stops;
}

// Declared ahead because its body builds a PromptViewAccessible and so must come after that class
// is complete.
QAccessibleInterface* PromptViewFactory(const QString& className, QObject* object);

// The keys that move the caret, and with Shift select as they go.
struct Binding {
    QKeySequence::StandardKey move;
    QKeySequence::StandardKey select;
    // A PromptView Move kept as an int; keyPressEvent turns it back before it calls Go.
    int to;
};
}  // namespace

// The view as a screen reader sees it: read-only text, with its caret and
// its selection. Its name is short (the box names it); the text is read
// from the text interface piece by piece, never all at once.
class PromptViewAccessible final : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit PromptViewAccessible(PromptView* view)
        : QAccessibleWidget(view, QAccessible::EditableText)
    {
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // The cast has to come before the pointer becomes a void*. The two base classes lie at
        // different addresses inside the object, and the caller will read the result as a
        // QAccessibleTextInterface.
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = true;
        state.multiLine = true;
        state.selectableText = true;
        return state;
    }

    // Spelled out because the text(int, int) below would otherwise hide this overload in the
    // class.
    QString text(QAccessible::Text t) const override { return QAccessibleWidget::text(t); }

    void selection(int index, int* start, int* end) const override
    {
        *start = *end = 0;
        // There is one selection at most, so an index other than 0 leaves both ends at 0. The
        // anchor may lie after the caret, hence the min and max.
        if (index != 0 || selectionCount() == 0)
            return;
        *start = int(std::min(View()->Anchor(), View()->Caret()));
        *end = int(std::max(View()->Anchor(), View()->Caret()));
    }
    int selectionCount() const override { return View()->Anchor() != View()->Caret() ? 1 : 0; }
    // The view holds a single selection, so adding one replaces whatever was selected.
    void addSelection(int start, int end) override { View()->Select(start, end); }
    void removeSelection(int index) override
    {
        if (index == 0)
            View()->SetCaret(View()->Caret());
    }
    void setSelection(int index, int start, int end) override
    {
        if (index == 0)
            View()->Select(start, end);
    }

    int cursorPosition() const override { return int(View()->Caret()); }
    void setCursorPosition(int position) override { View()->SetCaret(position); }

    QString text(int start, int end) const override
    {
        const QString& all = View()->text();
        start = std::clamp(start, 0, int(all.size()));
        // A negative end means the end of the text, and an end before the start gives an empty
        // string. In a text of 10 characters, (4, -1) gives the characters from 4 to 9, and (6, 2)
        // becomes (6, 6). Clamping start first keeps the bounds of this clamp in order.
        end = std::clamp(end < 0 ? int(all.size()) : end, start, int(all.size()));
        return all.mid(start, end - start);
    }

    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                         int* end) const override
    {
        *start = *end = -1;
        // The offset just past the last character is allowed, since the caret can stand there.
        if (offset < 0 || offset > characterCount())
            return QString();
        return Piece(Unit(offset, type), start, end);
    }

    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                             int* end) const override
    {
        *start = *end = -1;
        if (offset <= 0 || offset > characterCount())
            return QString();
        if (type == QAccessible::NoBoundary)
            return Piece({0, offset}, start, end);
        // The unit holding the offset is found first, then the one that holds the character before
        // it. In "one two" by words, offset 5 lies in 4 to 7, so the answer is the unit at 3, the
        // space. At the first unit there is nothing before, and the ends stay at -1.
        const qsizetype at = Unit(offset, type).first;
        if (at <= 0)
            return QString();
        return Piece(Unit(int(at - 1), type), start, end);
    }

    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                            int* end) const override
    {
        *start = *end = -1;
        if (offset < 0 || offset >= characterCount())
            return QString();
        if (type == QAccessible::NoBoundary)
            return Piece({offset, characterCount()}, start, end);
        // The second of the pair is one past the unit, so it is where the next unit starts. In
        // "one two" by words, offset 1 lies in 0 to 3, and the answer is the space from 3 to 4.
        const qsizetype after = Unit(offset, type).second;
        if (after >= characterCount())
            return QString();
        return Piece(Unit(int(after), type), start, end);
    }

    int characterCount() const override { return int(View()->text().size()); }

    QRect characterRect(int offset) const override
    {
        const QRect rect = View()->CharacterRect(offset);
        // CharacterRect finds only what is in sight, so a character scrolled away has an empty
        // rectangle here too.
        if (rect.isEmpty())
            return QRect();
        return QRect(View()->viewport()->mapToGlobal(rect.topLeft()), rect.size());
    }

    int offsetAtPoint(const QPoint& point) const override
    {
        const QPoint local = View()->viewport()->mapFromGlobal(point);
        if (!View()->viewport()->rect().contains(local))
            return -1;
        return int(View()->OffsetAt(local));
    }

    // Only the start counts: its row is brought into sight, and the end is ignored.
    void scrollToSubstring(int start, int) override { View()->ScrollTo(start); }

    QString attributes(int, int* start, int* end) const override
    {
        // One plain run: the text has no formats of its own.
        *start = 0;
        *end = characterCount();
        return QString();
    }

private:
    // The factory builds this class only for objects that go by the class name PromptView, which
    // is what makes the cast right.
    PromptView* View() const { return static_cast<PromptView*>(widget()); }

    // The range, start and one past the end, of the unit around an offset. A paragraph is a line
    // of the prompt from break to break, and a line is one wrapped line as drawn, so the latter
    // depends on the view's width. NoBoundary leaves the switch and takes the whole text.
    std::pair<qsizetype, qsizetype> Unit(int offset, QAccessible::TextBoundaryType type) const
    {
        switch (type) {
        case QAccessible::CharBoundary:
            return View()->UnitAt(offset, QTextBoundaryFinder::Grapheme);
        case QAccessible::WordBoundary:
            return View()->UnitAt(offset, QTextBoundaryFinder::Word);
        case QAccessible::SentenceBoundary:
            return View()->UnitAt(offset, QTextBoundaryFinder::Sentence);
        case QAccessible::ParagraphBoundary:
            return View()->LineAt(offset);
        case QAccessible::LineBoundary:
            return View()->WrappedLineAt(offset);
        case QAccessible::NoBoundary:
            break;
        }
        return {0, View()->text().size()};
    }

    // Callers set both ends to -1 beforehand, so these are overwritten only when a piece was
    // found.
    QString Piece(std::pair<qsizetype, qsizetype> piece, int* start, int* end) const
    {
        *start = int(piece.first);
        *end = int(piece.second);
        return View()->text().mid(piece.first, piece.second - piece.first);
    }
};

namespace {
QAccessibleInterface* PromptViewFactory(const QString& className, QObject* object)
{
    // Qt asks the factories with the names of an object's classes in turn. Null tells it that this
    // one has no interface to offer, and it goes on looking.
    if (className == QLatin1String("PromptView") && object && object->isWidgetType())
        return new PromptViewAccessible(static_cast<PromptView*>(object));
    return nullptr;
}
}  // namespace

PromptView::PromptView(const QString& text, QWidget* parent)
    : QAbstractScrollArea(parent), m_text(text)
{
    // A static local is initialised once, so the factory is installed once however many views are
    // made.
    static const bool readable = [] {
        QAccessible::installFactory(PromptViewFactory);
        return true;
    }();
    Q_UNUSED(readable);
    // It reads as the box's own text, not as a field to type in.
    setFrameShape(QFrame::NoFrame);
    viewport()->setBackgroundRole(QPalette::Window);
    viewport()->setCursor(Qt::IBeamCursor);
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Always there, so that its coming cannot change the width lines wrap at.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The scroll bar counts wrapped lines, not pixels, so one step is one wrapped line.
    // WalkInSight, RowOf and ShowRow all rely on this unit.
    verticalScrollBar()->setSingleStep(1);

    // The break that ends the last line opens no line of its own.
    qsizetype start = 0;
    // Lines are kept as ranges of m_text without their breaks. "a\n\nb\n" gives starts 0, 2 and 3
    // with lengths 1, 0 and 1, and nothing at 5. An empty text gives no lines at all, which is why
    // so many methods test m_lines first.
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
    // A run with no place to break is split anywhere rather than cut off, as there is no sideways
    // scroll bar to reach the rest.
    m_option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    Reset();
}

PromptView::~PromptView() = default;

QString PromptView::TextInSight()
{
    QString shown;
    // Wrapped lines of one line are joined with nothing between them, and a break is added only
    // where the line itself ends. "abcdef" wrapped after "abc" comes out as "abcdef\n". The walk
    // starts and stops at the edges of the view, so the first line may lack its beginning and the
    // last its end.
    WalkInSight([&](size_t i, int, const QTextLine& wrapped, qreal) {
        const Line& line = m_lines[i];
        shown += QStringView(m_text).mid(line.start + wrapped.textStart(), wrapped.textLength());
        if (wrapped.textStart() + wrapped.textLength() >= line.length)
            shown += QLatin1Char('\n');
    });
    return shown;
}

QString PromptView::SelectedText() const
{
    const qsizetype start = std::min(m_anchor, m_caret);
    return m_text.mid(start, std::max(m_anchor, m_caret) - start);
}

void PromptView::SetCaret(qsizetype offset, bool select)
{
    // Forgets the x that vertical moves aim for, so the next one takes it from where the caret now
    // stands.
    m_goalX = -1;
    MoveCaret(offset, select);
}

void PromptView::Select(qsizetype anchor, qsizetype caret)
{
    m_goalX = -1;
    // The anchor is set first, and MoveCaret is told to select, or it would pull the anchor along
    // to the caret.
    m_anchor = std::clamp<qsizetype>(anchor, 0, m_text.size());
    MoveCaret(caret, true);
}

void PromptView::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    const QColor ink = palette().color(QPalette::WindowText);
    const qsizetype from = std::min(m_anchor, m_caret);
    const qsizetype to = std::max(m_anchor, m_caret);
    const bool caret = hasFocus() && !m_lines.empty();
    // Worked out only when the caret will be drawn, since PlaceOf may have to lay out the caret's
    // line as far as the caret.
    const Place at = caret ? PlaceOf(m_caret, m_atWrappedEnd) : Place();
    WalkInSight([&](size_t i, int n, const QTextLine& wrapped, qreal y) {
        const Line& line = m_lines[i];
        // A wrapped line draws itself at its own y within its layout, so that is taken off again.
        // One that sits at 40 in its layout and belongs at the top of the view gets an origin of
        // -40.
        const QPointF origin(0, y - wrapped.y());
        const qsizetype start = line.start + wrapped.textStart();
        const qsizetype end = start + wrapped.textLength();
        // The break after a line is selected too where the selection runs on.
        const bool endsLine = end >= line.start + line.length;
        // A selected break shows as a mark one space wide. In "ab\ncd" with 1 to 4 selected, the
        // first line ends at 2 and the selection runs on, so the mark goes past the "b". Without
        // it a selected empty line would show nothing.
        const bool breakIn = endsLine && from <= end && to > end;
        QRectF selected;
        if (std::max(from, start) < std::min(to, end) || breakIn) {
            // cursorToX counts from the start of the line, not of the text, hence the subtraction
            // of line.start.
            const qreal left = wrapped.cursorToX(int(std::max(from, start) - line.start));
            qreal right = wrapped.cursorToX(int(std::min(to, end) - line.start));
            if (breakIn)
                right += fontMetrics().horizontalAdvance(QLatin1Char(' '));
            selected = QRectF(left, y, right - left, wrapped.height());
        }
        if (selected.isEmpty()) {
            painter.setPen(ink);
            wrapped.draw(&painter, origin);
        } else {
            const QRect marked = selected.toAlignedRect();
            painter.fillRect(marked, palette().color(QPalette::Highlight));
            // The same wrapped line is drawn twice, outside the mark in the plain ink and inside
            // it in the highlighted one, so the selection's edge changes only colours and never
            // how the text is shaped. The restore lifts the clip, which would otherwise cut the
            // caret and the lines that follow.
            painter.save();
            painter.setClipRegion(QRegion(viewport()->rect()).subtracted(marked));
            painter.setPen(ink);
            wrapped.draw(&painter, origin);
            painter.setClipRect(marked);
            painter.setPen(palette().color(QPalette::HighlightedText));
            wrapped.draw(&painter, origin);
            painter.restore();
        }
        // Both the line and the wrapped line must match, because an offset at a wrap could be
        // drawn at either of two places.
        if (caret && i == at.line && n == at.wrapped) {
            const qreal x = wrapped.cursorToX(int(at.column));
            painter.fillRect(QRectF(x, y, 1, wrapped.height()), ink);
        }
    });
    // What has just been laid out sharpens the estimates.
    if (std::exchange(m_laidOut, false))
        QTimer::singleShot(0, this, [this] { UpdateRange(); });
}

void PromptView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // Wrapping depends on the width alone, so a change of height keeps the layouts and only needs
    // a new page and range. Reset comes before UpdateRange, which reads the estimates it starts
    // afresh.
    if (event->size().width() != event->oldSize().width())
        Reset();
    UpdateRange();
}

void PromptView::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Copy)) {
        // With nothing selected, the whole text is copied.
        QGuiApplication::clipboard()->setText(m_anchor != m_caret ? SelectedText() : m_text);
        return;
    }
    if (event->matches(QKeySequence::SelectAll)) {
        // This leaves the caret at the end of the text, so the view scrolls there.
        Select(0, m_text.size());
        return;
    }
    static const Binding bindings[] = {
        {QKeySequence::MoveToNextChar, QKeySequence::SelectNextChar, int(Move::NextChar)},
        {QKeySequence::MoveToPreviousChar, QKeySequence::SelectPreviousChar,
         int(Move::PreviousChar)},
        {QKeySequence::MoveToNextWord, QKeySequence::SelectNextWord, int(Move::NextWord)},
        {QKeySequence::MoveToPreviousWord, QKeySequence::SelectPreviousWord,
         int(Move::PreviousWord)},
        {QKeySequence::MoveToNextLine, QKeySequence::SelectNextLine, int(Move::NextLine)},
        {QKeySequence::MoveToPreviousLine, QKeySequence::SelectPreviousLine,
         int(Move::PreviousLine)},
        {QKeySequence::MoveToNextPage, QKeySequence::SelectNextPage, int(Move::NextPage)},
        {QKeySequence::MoveToPreviousPage, QKeySequence::SelectPreviousPage,
         int(Move::PreviousPage)},
        {QKeySequence::MoveToStartOfLine, QKeySequence::SelectStartOfLine, int(Move::StartOfLine)},
        {QKeySequence::MoveToEndOfLine, QKeySequence::SelectEndOfLine, int(Move::EndOfLine)},
        {QKeySequence::MoveToStartOfDocument, QKeySequence::SelectStartOfDocument,
         int(Move::StartOfText)},
        {QKeySequence::MoveToEndOfDocument, QKeySequence::SelectEndOfDocument,
         int(Move::EndOfText)},
    };
    for (const Binding& binding : bindings) {
        if (event->matches(binding.move) || event->matches(binding.select)) {
            Go(Move(binding.to), event->matches(binding.select));
            return;
        }
    }
    // Return, Escape and the rest go on to the box.
    QAbstractScrollArea::keyPressEvent(event);
}

void PromptView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    bool atEnd = false;
    const Place place = PlaceAt(event->position().toPoint(), &atEnd);
    m_goalX = -1;
    // With Shift the anchor stays and the selection stretches to the point; without it the anchor
    // comes along and any selection ends.
    MoveCaret(OffsetOf(place), event->modifiers() & Qt::ShiftModifier, atEnd);
    m_dragging = true;
}

void PromptView::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragging) {
        QAbstractScrollArea::mouseMoveEvent(event);
        return;
    }
    // Dragged past the top or the bottom, the view scrolls a line a move.
    QPoint point = event->position().toPoint();
    QScrollBar* bar = verticalScrollBar();
    if (point.y() < 0)
        bar->setValue(bar->value() - 1);
    else if (point.y() >= viewport()->height())
        bar->setValue(bar->value() + 1);
    // The point is brought back inside after the scrolling, so the caret lands on the row that has
    // just come into sight.
    point.setX(std::clamp(point.x(), 0, viewport()->width() - 1));
    point.setY(std::clamp(point.y(), 0, viewport()->height() - 1));
    bool atEnd = false;
    const Place place = PlaceAt(point, &atEnd);
    MoveCaret(OffsetOf(place), true, atEnd);
}

void PromptView::mouseReleaseEvent(QMouseEvent* event)
{
    if (!std::exchange(m_dragging, false)) {
        QAbstractScrollArea::mouseReleaseEvent(event);
        return;
    }
    // Only some platforms, such as X11, have a selection clipboard. A plain click leaves the
    // anchor on the caret, and what was there before stays.
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (m_anchor != m_caret && clipboard->supportsSelection())
        clipboard->setText(SelectedText(), QClipboard::Selection);
}

void PromptView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || m_lines.empty())
        return;
    bool atEnd = false;
    const auto [start, end] =
        UnitAt(OffsetOf(PlaceAt(event->position().toPoint(), &atEnd)), QTextBoundaryFinder::Word);
    // Puts the anchor at the start of the word and the caret at its end. m_dragging is not set, so
    // moving on with the button held does not stretch the selection.
    Select(start, end);
}

void PromptView::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    // The caret comes back to the text in sight, if the view was scrolled
    // away from it.
    if (!m_lines.empty() && event->reason() != Qt::ActiveWindowFocusReason) {
        const int row = RowOf(PlaceOf(m_caret, m_atWrappedEnd));
        const int top = verticalScrollBar()->value();
        if (row < top || row >= top + PageLines()) {
            bool atEnd = false;
            // The top left corner is always on the first wrapped line in sight, as the view is
            // drawn from a whole row.
            SetCaret(OffsetOf(PlaceAt(QPoint(0, 0), &atEnd)));
        }
    }
    // The caret is drawn only while the view has the focus, so gaining or losing it needs a
    // repaint.
    viewport()->update();
}

void PromptView::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

void PromptView::changeEvent(QEvent* event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        // The layouts, the tab stops and the average character width all come from the font, so
        // all are made anew before the range is reckoned.
        Reset();
        UpdateRange();
    }
}

void PromptView::scrollContentsBy(int, int)
{
    // The bar moves by rows, so the distances given here are no pixels to shift the picture by;
    // the view is painted again instead.
    viewport()->update();
}

// Calls visit(line index, wrapped line number, wrapped line, its top in the
// viewport) for each wrapped line in sight, from the one the scroll bar
// stands on, laying them out as it goes.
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
    // Only the first line starts partway down. If its estimate was too high and wrapped line n
    // does not exist, Wrapped gives an invalid line and the walk goes on to the next. A wrapped
    // line cut by the bottom edge is still visited.
    for (int n = skip; i < m_lines.size() && y < bottom; ++i, n = 0) {
        for (QTextLine wrapped = Wrapped(m_lines[i], n); wrapped.isValid() && y < bottom;
             wrapped = Wrapped(m_lines[i], ++n)) {
            visit(i, n, wrapped, y);
            y += wrapped.height();
        }
    }
}

// Wrapped line n of the line, laid out up to it if need be; an invalid line
// past its end.
QTextLine PromptView::Wrapped(Line& line, int n)
{
    // The layout is begun once and left open between calls, so a very long line is laid out only
    // as far as it has been looked at. Its end is reached only when createLine finds no more text;
    // then the layout is closed and the line is done. Asking for the largest int lays out the
    // whole line.
    if (!line.layout) {
        line.layout =
            std::make_unique<QTextLayout>(m_text.mid(line.start, line.length), font(), viewport());
        line.layout->setTextOption(m_option);
        line.layout->beginLayout();
    }
    QTextLayout& layout = *line.layout;
    while (!line.done && layout.lineCount() <= n) {
        const qreal y =
            layout.lineCount() > 0 ? layout.lineAt(layout.lineCount() - 1).rect().bottom() : 0;
        QTextLine next = layout.createLine();
        if (!next.isValid()) {
            layout.endLayout();
            line.done = true;
            break;
        }
        // The width decides how much text this wrapped line takes, and so where the next one
        // begins.
        next.setLineWidth(viewport()->width());
        next.setPosition(QPointF(0, y));
        // Tells paintEvent that estimates have changed, so that it refreshes the scroll range once
        // painting is over.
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
    // With 3 wrapped lines covering 240 of 1000 characters, a line holds 80, the other 760 need 10
    // more, and the estimate is 13. With nothing laid out, a width of 400 and characters 8 wide
    // make 50 a line, so 120 characters give 3.
    const double perLine = count > 0 && laidOut > 0
                               ? double(laidOut) / count
                               : std::max(1.0, viewport()->width() / m_charWidth);
    // At least one more is added until the line is known to be done, so an empty line counts as
    // one row and no line as none.
    return count + std::max(1, int(std::ceil(double(line.length - laidOut) / perLine)));
}

// Throws away the layouts but keeps the line ranges, which depend only on the text. It must run
// whenever the width or the font changes, or old wrapping would be drawn.
void PromptView::Reset()
{
    for (Line& line : m_lines) {
        line.layout.reset();
        line.done = false;
    }
    const QFontMetricsF metrics(font());
    // Each layout takes its options from m_option when it is made, so the stops are set here,
    // before any new layout.
    m_option.setTabs(ColumnStops(m_text, fontMetrics()));
    const QString sample = m_text.left(256);
    // The average is taken over the first 256 characters at most, and kept at 1 or more because
    // Estimate divides by it.
    m_charWidth =
        sample.isEmpty() ? 1.0 : std::max(1.0, metrics.horizontalAdvance(sample) / sample.size());
}

void PromptView::UpdateRange()
{
    int total = 0;
    // Added up in 64 bits and capped, since the scroll bar holds an int.
    for (const Line& line : m_lines)
        total =
            int(std::min<qint64>(std::numeric_limits<int>::max(), qint64(total) + Estimate(line)));
    QScrollBar* bar = verticalScrollBar();
    // A view scrolled to its end stays there as the estimates sharpen.
    const bool atEnd = bar->value() > 0 && bar->value() == bar->maximum();
    // atEnd is settled before the range changes, because setRange moves the maximum and may pull
    // the value down. With 40 rows and a page of 12 the maximum is 28, so the last page shows rows
    // 28 to 39.
    bar->setPageStep(PageLines());
    bar->setRange(0, std::max(0, total - PageLines()));
    if (atEnd)
        bar->setValue(bar->maximum());
}

int PromptView::PageLines() const
{
    return std::max(1, viewport()->height() / std::max(1, fontMetrics().lineSpacing()));
}

// The line holding an offset: the last one starting at or before it.
size_t PromptView::LineOf(qsizetype offset) const
{
    const auto after =
        std::upper_bound(m_lines.cbegin(), m_lines.cend(), offset,
                         [](qsizetype at, const Line& line) { return at < line.start; });
    return after == m_lines.cbegin() ? 0 : size_t(std::distance(m_lines.cbegin(), after) - 1);
}

// Where an offset is drawn, its line laid out as far as it. An offset at
// the end of a wrapped line is also the start of the next one; it stays on
// the first where `atWrappedEnd`.
PromptView::Place PromptView::PlaceOf(qsizetype offset, bool atWrappedEnd)
{
    Place place;
    if (m_lines.empty())
        return place;
    place.line = LineOf(offset);
    Line& line = m_lines[place.line];
    // An offset on a break, or past the break that ends the text, falls at the end of its line.
    place.column = std::clamp<qsizetype>(offset - line.start, 0, line.length);
    for (int n = 0;; ++n) {
        const QTextLine wrapped = Wrapped(line, n);
        if (!wrapped.isValid())
            break;
        place.wrapped = n;
        const qsizetype end = wrapped.textStart() + wrapped.textLength();
        // In a line of 10 characters wrapped after 6, column 6 stops at the first wrapped line if
        // atWrappedEnd is set, and otherwise goes on to the second. When this returns for a text
        // with lines, the line's layout exists and reaches the place, which lets callers use it
        // directly.
        if (place.column < end || (place.column == end && (atWrappedEnd || end >= line.length)))
            break;
    }
    return place;
}

// The place drawn at a point of the viewport: on the wrapped line the point
// is level with (the first or the last in sight, above or below them).
PromptView::Place PromptView::PlaceAt(const QPoint& point, bool* atWrappedEnd)
{
    *atWrappedEnd = false;
    Place place;
    bool found = false;
    // The first wrapped line is taken whatever the point, and each later one replaces it while the
    // point is level with or below its top. The last to do so wins.
    WalkInSight([&](size_t i, int n, const QTextLine&, qreal y) {
        if (!found || point.y() >= y) {
            place.line = i;
            place.wrapped = n;
            found = true;
        }
    });
    if (!found)
        return place;
    const Line& line = m_lines[place.line];
    const QTextLine wrapped = line.layout->lineAt(place.wrapped);
    // A point beyond the end of a wrapped line can give the column where the next one starts. The
    // flag set below keeps the caret on the line that was pointed at.
    place.column = wrapped.xToCursor(point.x());
    *atWrappedEnd =
        place.column == wrapped.textStart() + wrapped.textLength() && place.column < line.length;
    return place;
}

qsizetype PromptView::OffsetOf(const Place& place) const
{
    // The wrapped line is lost in an offset, so callers that need it pass atWrappedEnd along
    // beside it.
    return m_lines.empty() ? 0 : m_lines[place.line].start + place.column;
}

// The place's row as the scroll bar counts rows.
int PromptView::RowOf(const Place& place) const
{
    qint64 row = place.wrapped;
    for (size_t i = 0; i < place.line; ++i)
        row += Estimate(m_lines[i]);
    return int(std::min<qint64>(row, std::numeric_limits<int>::max()));
}

// Scrolls as little as brings the row wholly into sight.
void PromptView::ShowRow(int row)
{
    // The range is brought up to date first, or the bar could refuse a row beyond its old maximum.
    // With a page of 10 at row 5, rows 5 to 14 are in sight, and row 17 moves the bar to 8.
    UpdateRange();
    QScrollBar* bar = verticalScrollBar();
    if (row < bar->value())
        bar->setValue(row);
    else if (row >= bar->value() + PageLines())
        bar->setValue(row - PageLines() + 1);
}

void PromptView::Go(Move move, bool select)
{
    if (m_lines.empty())
        return;
    // PlaceOf also lays the caret's line out as far as the caret, so line.layout can be used below
    // without a test.
    const Place at = PlaceOf(m_caret, m_atWrappedEnd);
    Line& line = m_lines[at.line];
    const qsizetype from = std::min(m_anchor, m_caret);
    const qsizetype to = std::max(m_anchor, m_caret);
    switch (move) {
    case Move::NextChar:
    case Move::PreviousChar:
    case Move::NextWord:
    case Move::PreviousWord: {
        m_goalX = -1;
        const bool next = move == Move::NextChar || move == Move::NextWord;
        // A selection left without Shift leaves the caret at its edge.
        if (!select && from != to && (move == Move::NextChar || move == Move::PreviousChar)) {
            MoveCaret(next ? to : from, false);
            return;
        }
        const auto mode = move == Move::NextWord || move == Move::PreviousWord
                              ? QTextLayout::SkipWords
                              : QTextLayout::SkipCharacters;
        qsizetype offset = m_caret;
        // The break is one step of its own. In "ab\ncd" the caret goes from 2, the end of the
        // first line, to 3, the start of the second, and back the same way. At either end of the
        // text it stays.
        if (next && at.column >= line.length)
            offset = at.line + 1 < m_lines.size() ? m_lines[at.line + 1].start : m_caret;
        else if (next)
            offset = line.start + line.layout->nextCursorPosition(int(at.column), mode);
        else if (at.column == 0)
            offset = at.line > 0 ? m_lines[at.line - 1].start + m_lines[at.line - 1].length : 0;
        else
            offset = line.start + line.layout->previousCursorPosition(int(at.column), mode);
        MoveCaret(offset, select);
        return;
    }
    case Move::NextLine:
    case Move::PreviousLine:
    case Move::NextPage:
    case Move::PreviousPage: {
        // The goal is taken on the first vertical move and kept for those that follow, so the
        // caret returns to its column after passing a shorter line.
        if (m_goalX < 0)
            m_goalX = line.layout->lineAt(at.wrapped).cursorToX(int(at.column));
        int rows = move == Move::NextLine || move == Move::PreviousLine ? 1 : PageLines();
        if (move == Move::PreviousLine || move == Move::PreviousPage)
            rows = -rows;
        // A page turns the view by a page, the caret with it.
        if (move == Move::NextPage || move == Move::PreviousPage)
            verticalScrollBar()->triggerAction(rows > 0 ? QAbstractSlider::SliderPageStepAdd
                                                        : QAbstractSlider::SliderPageStepSub);
        const Place to = Vertically(at, rows);
        const Line& toLine = m_lines[to.line];
        const QTextLine wrapped = toLine.layout->lineAt(to.wrapped);
        // Where the column found is the end of a wrapped line, the flag keeps the caret on that
        // row rather than at the start of the next.
        MoveCaret(OffsetOf(to), select,
                  to.column == wrapped.textStart() + wrapped.textLength()
                      && to.column < toLine.length);
        return;
    }
    case Move::StartOfLine:
    case Move::EndOfLine: {
        m_goalX = -1;
        const QTextLine wrapped = line.layout->lineAt(at.wrapped);
        if (move == Move::StartOfLine) {
            MoveCaret(line.start + wrapped.textStart(), select);
            return;
        }
        const qsizetype end = wrapped.textStart() + wrapped.textLength();
        // In a line of 10 characters wrapped after 6, going to the end from column 2 gives column
        // 6. The flag is set as 6 is less than 10, and the caret stays on the first row.
        MoveCaret(line.start + end, select, end < line.length);
        return;
    }
    case Move::StartOfText:
        m_goalX = -1;
        MoveCaret(0, select);
        return;
    case Move::EndOfText:
        m_goalX = -1;
        // The order matters: the last lines are laid out so their rows are counted, then the range
        // takes them in, and only then does the bar go to its maximum.
        LayOutLastPage();
        UpdateRange();
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
        MoveCaret(m_text.size(), select);
        return;
    }
}

// The place `rows` wrapped lines above (less than 0) or below the given
// one, as near the goal as the line allows.
PromptView::Place PromptView::Vertically(Place from, int rows)
{
    Place at = from;
    for (int k = 0; k < std::abs(rows); ++k) {
        if (rows > 0) {
            if (Wrapped(m_lines[at.line], at.wrapped + 1).isValid()) {
                ++at.wrapped;
            } else if (at.line + 1 < m_lines.size()) {
                ++at.line;
                at.wrapped = 0;
            } else {
                break;
            }
        } else if (at.wrapped > 0) {
            --at.wrapped;
        } else if (at.line > 0) {
            --at.line;
            Line& above = m_lines[at.line];
            // Coming from below, the caret enters at the line's last wrapped line, which is known
            // only once the whole line is laid out.
            Wrapped(above, std::numeric_limits<int>::max());
            at.wrapped = std::max(0, above.layout->lineCount() - 1);
        } else {
            break;
        }
    }
    const QTextLine wrapped = Wrapped(m_lines[at.line], at.wrapped);
    // Needs m_goalX to be set already, as Go does before it calls this.
    at.column = wrapped.isValid() ? wrapped.xToCursor(m_goalX) : 0;
    return at;
}

void PromptView::MoveCaret(qsizetype offset, bool select, bool atWrappedEnd)
{
    // Noted before anything changes, so that screen readers also hear of a selection that goes
    // away. m_goalX is left alone here, because vertical moves come this way too and need it kept.
    const bool hadSelection = m_anchor != m_caret;
    m_caret = std::clamp<qsizetype>(offset, 0, m_text.size());
    if (!select)
        m_anchor = m_caret;
    m_atWrappedEnd = atWrappedEnd;
    if (!m_lines.empty())
        ShowRow(RowOf(PlaceOf(m_caret, m_atWrappedEnd)));
    viewport()->update();

    QAccessibleTextCursorEvent moved(this, int(m_caret));
    QAccessible::updateAccessibility(&moved);
    if (hadSelection || m_anchor != m_caret) {
        QAccessibleTextSelectionEvent selected(this, int(std::min(m_anchor, m_caret)),
                                               int(std::max(m_anchor, m_caret)));
        selected.setCursorPosition(int(m_caret));
        QAccessible::updateAccessibility(&selected);
    }
}

// The last lines laid out to their ends, a page of them, so that the last
// page is exact.
void PromptView::LayOutLastPage()
{
    int lines = 0;
    // Goes backwards until a page is filled: with a page of 10 and last lines of 4 and 7 rows, it
    // stops after two. Lines before those keep their estimates.
    for (auto line = m_lines.rbegin(); line != m_lines.rend() && lines < PageLines(); ++line) {
        Wrapped(*line, std::numeric_limits<int>::max());
        lines += line->layout->lineCount();
    }
}

std::pair<qsizetype, qsizetype> PromptView::WrappedLineAt(qsizetype offset)
{
    // Without a width nothing is wrapped, so the whole line stands in.
    if (m_lines.empty() || viewport()->width() <= 0)
        return LineAt(offset);
    const Place place = PlaceOf(offset, false);
    const Line& line = m_lines[place.line];
    const QTextLine wrapped = line.layout->lineAt(place.wrapped);
    const qsizetype start = line.start + wrapped.textStart();
    qsizetype end = start + wrapped.textLength();
    // The last wrapped line takes the break with it, so the pieces follow one another without a
    // gap. In "ab\ncd" offset 0 gives 0 to 3, and offset 4 gives 3 to 5.
    if (end >= line.start + line.length && end < m_text.size())
        ++end;  // the break
    return {start, end};
}

std::pair<qsizetype, qsizetype> PromptView::LineAt(qsizetype offset) const
{
    if (m_lines.empty())
        return {0, m_text.size()};
    const Line& line = m_lines[LineOf(offset)];
    return {line.start, std::min(line.start + line.length + 1, m_text.size())};
}

// Found within a stretch of the text around the offset: a line may run to
// a million characters, and no word or sentence a reader asks for does.
std::pair<qsizetype, qsizetype> PromptView::UnitAt(qsizetype offset,
                                                   QTextBoundaryFinder::BoundaryType type) const
{
    constexpr qsizetype Reach = 500;
    if (m_lines.empty())
        return {0, m_text.size()};
    const Line& line = m_lines[LineOf(offset)];
    const qsizetype end = line.start + line.length;
    offset = std::clamp(offset, line.start, end);
    if (offset == end)  // the break, or the end of the text
        return {end, std::min(end + 1, m_text.size())};
    // The stretch never leaves the line, so a unit never crosses a break. In a run of 5000
    // letters, offset 2000 gives 1500 to 2500, the run cut at the stretch's ends.
    const qsizetype from = std::max(line.start, offset - Reach);
    const qsizetype to = std::min(end, offset + Reach);
    QTextBoundaryFinder finder(type, QStringView(m_text).mid(from, to - from));
    finder.setPosition(offset - from);
    qsizetype start = finder.isAtBoundary() ? finder.position() : finder.toPreviousBoundary();
    // Looking back may have moved the finder, so it is put at the offset again before looking
    // ahead.
    finder.setPosition(offset - from);
    qsizetype stop = finder.toNextBoundary();
    if (start < 0)
        start = 0;
    if (stop < 0)
        stop = to - from;
    return {from + start, from + stop};
}

QRect PromptView::CharacterRect(qsizetype offset)
{
    if (m_lines.empty())
        return QRect();
    // Found before the walk, because laying the line out can change the estimate that the walk
    // starts from.
    const Place place = PlaceOf(offset, false);
    QRect rect;
    WalkInSight([&](size_t i, int n, const QTextLine& wrapped, qreal y) {
        if (i != place.line || n != place.wrapped)
            return;
        const qreal left = wrapped.cursorToX(int(place.column));
        const bool inside = place.column < wrapped.textStart() + wrapped.textLength();
        // On a break or at the end of the text there is no character to measure, so the width is
        // 1. In right-to-left text the next position lies to the left, hence the min and the abs
        // below.
        const qreal right = inside ? wrapped.cursorToX(int(place.column) + 1) : left + 1;
        rect = QRectF(std::min(left, right), y, std::max(1.0, std::abs(right - left)),
                      wrapped.height())
                   .toAlignedRect();
    });
    return rect;
}

qsizetype PromptView::OffsetAt(const QPoint& point)
{
    bool atEnd = false;
    return OffsetOf(PlaceAt(point, &atEnd));
}

void PromptView::ScrollTo(qsizetype offset)
{
    // Scrolls without moving the caret or the selection.
    if (!m_lines.empty())
        ShowRow(RowOf(PlaceOf(offset, false)));
}
