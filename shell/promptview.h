// SPDX-FileCopyrightText: 2026 ソラリム制作室
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractScrollArea>
#include <QString>
#include <QTextBoundaryFinder>
#include <QTextOption>

#include <memory>
#include <utility>
#include <vector>

class QTextLayout;
class QTextLine;

// A read-only text that scrolls, for a prompt too long to lay out at once:
// a lot's text may run to millions of characters. Its lines ('\n') wrap to
// the view's width and TABs align to columns. A line is laid out only as far
// as it has come into sight or the caret has gone, so the view opens as fast
// however long its text; the scroll bar counts wrapped lines, estimated
// where they have not been laid out yet.
// It has a read-only caret: the keys move it as in any text (and scroll the
// view after it), Shift and the mouse select, and Ctrl+C copies the
// selection, or the whole text when nothing is selected. Screen readers read
// it as text, line by line.
class PromptView final : public QAbstractScrollArea {
    Q_OBJECT

public:
    // Room between a column and the next, wider than a space so that the
    // columns read as columns.
    static constexpr int ColumnGap = 24;

    explicit PromptView(const QString& text, QWidget* parent = nullptr);
    ~PromptView() override;

    const QString& text() const { return m_text; }
    // How each line is laid out: wrapping, and a tab stop for each column.
    const QTextOption& textOption() const { return m_option; }
    // The wrapped lines in sight, each line of the text ended by a break.
    QString TextInSight();

    // The caret and the selection, as offsets into the text; the selection
    // runs between the anchor and the caret.
    qsizetype Caret() const { return m_caret; }
    qsizetype Anchor() const { return m_anchor; }
    QString SelectedText() const;
    // Moves the caret into sight; the anchor stays where it is if `select`.
    void SetCaret(qsizetype offset, bool select = false);
    void Select(qsizetype anchor, qsizetype caret);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    friend class PromptViewAccessible;

    struct Line {
        qsizetype start = 0;
        qsizetype length = 0;
        std::unique_ptr<QTextLayout> layout;  // its wrapped lines so far
        bool done = false;
    };
    // An offset as it is drawn: in which line, on which of its wrapped
    // lines, how far into the line.
    struct Place {
        size_t line = 0;
        int wrapped = 0;
        qsizetype column = 0;
    };
    enum class Move {
        NextChar,
        PreviousChar,
        NextWord,
        PreviousWord,
        NextLine,
        PreviousLine,
        NextPage,
        PreviousPage,
        StartOfLine,
        EndOfLine,
        StartOfText,
        EndOfText
    };

    template <typename Visit> void WalkInSight(Visit visit);
    QTextLine Wrapped(Line& line, int n);
    int Estimate(const Line& line) const;
    void Reset();
    void UpdateRange();
    int PageLines() const;

    size_t LineOf(qsizetype offset) const;
    Place PlaceOf(qsizetype offset, bool atWrappedEnd);
    Place PlaceAt(const QPoint& point, bool* atWrappedEnd);
    qsizetype OffsetOf(const Place& place) const;
    int RowOf(const Place& place) const;
    void ShowRow(int row);
    void Go(Move move, bool select);
    Place Vertically(Place from, int rows);
    void MoveCaret(qsizetype offset, bool select, bool atWrappedEnd = false);
    void LayOutLastPage();

    // What a screen reader asks for, as [start, end) offsets: the wrapped
    // line at an offset (with the break after it, if it ends a line); the
    // line of the text; the character, word or sentence there.
    std::pair<qsizetype, qsizetype> WrappedLineAt(qsizetype offset);
    std::pair<qsizetype, qsizetype> LineAt(qsizetype offset) const;
    std::pair<qsizetype, qsizetype> UnitAt(qsizetype offset,
                                           QTextBoundaryFinder::BoundaryType type) const;
    // Where a character is drawn in the viewport; empty when out of sight.
    QRect CharacterRect(qsizetype offset);
    qsizetype OffsetAt(const QPoint& point);
    void ScrollTo(qsizetype offset);

    QString m_text;
    std::vector<Line> m_lines;
    QTextOption m_option;
    qreal m_charWidth = 1;
    bool m_laidOut = false;  // since the last paint
    qsizetype m_caret = 0;
    qsizetype m_anchor = 0;
    // The caret at the end of a wrapped line, not at the start of the next.
    bool m_atWrappedEnd = false;
    qreal m_goalX = -1;  // where up and down keep the caret; -1 where it is
    bool m_dragging = false;
};
