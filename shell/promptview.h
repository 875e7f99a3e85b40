// SPDX-FileCopyrightText: 2026 ソラリム制作室
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractScrollArea>
#include <QString>
#include <QTextOption>

#include <memory>
#include <vector>

class QTextLayout;
class QTextLine;

// A read-only text that scrolls, for a prompt too long to lay out at once:
// a lot's text may run to millions of characters. Its lines ('\n') wrap to
// the view's width and TABs align to columns. A line is laid out only as far
// as it has come into sight, so the view opens as fast however long its
// text; the scroll bar counts wrapped lines, estimated where they have not
// been laid out yet. The keys scroll it; Ctrl+C copies the whole text.
class PromptView final : public QAbstractScrollArea {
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

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    struct Line {
        qsizetype start = 0;
        qsizetype length = 0;
        std::unique_ptr<QTextLayout> layout;  // its wrapped lines so far
        bool done = false;
    };
    template <typename Visit> void WalkInSight(Visit visit);
    QTextLine Wrapped(Line& line, int n);
    int Estimate(const Line& line) const;
    void Reset();
    void UpdateRange();
    int PageLines() const;

    QString m_text;
    std::vector<Line> m_lines;
    QTextOption m_option;
    qreal m_charWidth = 1;
    bool m_laidOut = false;  // since the last paint
};
