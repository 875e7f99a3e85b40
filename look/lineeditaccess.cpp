// SPDX-FileCopyrightText: 2026 ソラリム制作室
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "lineeditaccess.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLineEdit>
#include <QTextBoundaryFinder>
#include <QTextLayout>

#include <algorithm>
#include <utility>

namespace {

using Piece = std::pair<int, int>;

// Where an offset names no place in the text: Qt's own words for the caret
// and for the end.
constexpr int AtCaret = -2;
constexpr int AtEnd = -1;

bool WholeLine(QAccessible::TextBoundaryType type)
{
    return type == QAccessible::LineBoundary || type == QAccessible::ParagraphBoundary
           || type == QAccessible::NoBoundary;
}

// The character, word or sentence of `text` that holds `offset`, from one
// boundary to the next as Unicode's default segmentation places them (a word
// of kanji is each kanji, of katakana the whole run). 0 <= offset < size.
// Each step of the finder goes one way only, so it ends.
Piece PieceAt(const QString& text, int offset, QAccessible::TextBoundaryType type)
{
    QTextBoundaryFinder::BoundaryType kind = QTextBoundaryFinder::Grapheme;
    if (type == QAccessible::WordBoundary)
        kind = QTextBoundaryFinder::Word;
    else if (type == QAccessible::SentenceBoundary)
        kind = QTextBoundaryFinder::Sentence;
    const int size = int(text.size());
    QTextBoundaryFinder finder(kind, text);
    finder.setPosition(offset);
    int start = finder.isAtBoundary() ? offset : int(finder.toPreviousBoundary());
    finder.setPosition(offset);
    int end = int(finder.toNextBoundary());
    start = std::clamp(start, 0, offset);
    if (end <= offset || end > size)
        end = size;
    return {start, end};
}

class LineEditAccess final : public QAccessibleWidget,
                             public QAccessibleTextInterface,
                             public QAccessibleEditableTextInterface {
public:
    explicit LineEditAccess(QLineEdit* edit) : QAccessibleWidget(edit, QAccessible::EditableText)
    {
        addControllingSignal(QStringLiteral("textChanged(const QString&)"));
        addControllingSignal(QStringLiteral("returnPressed()"));
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        if (type == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.editable = !Edit()->isReadOnly();
        state.readOnly = Edit()->isReadOnly();
        state.passwordEdit = Edit()->echoMode() != QLineEdit::Normal;
        state.selectableText = true;
        return state;
    }

    QString text(QAccessible::Text t) const override
    {
        QString str;
        if (t == QAccessible::Value) {
            if (Edit()->echoMode() == QLineEdit::Normal)
                str = Edit()->text();
            else if (Edit()->echoMode() != QLineEdit::NoEcho)
                str = QString(Edit()->text().size(), QLatin1Char('*'));
        }
        if (str.isEmpty())
            str = QAccessibleWidget::text(t);
        if (str.isEmpty() && t == QAccessible::Description)
            str = Edit()->placeholderText();
        return str;
    }

    void setText(QAccessible::Text t, const QString& text) override
    {
        if (t == QAccessible::Value)
            replaceText(0, characterCount(), text);
        else
            QAccessibleWidget::setText(t, text);
    }

    // The text interface.

    void selection(int index, int* start, int* end) const override
    {
        *start = *end = 0;
        if (index != 0 || !Edit()->hasSelectedText())
            return;
        *start = Edit()->selectionStart();
        *end = *start + Edit()->selectionLength();
    }
    int selectionCount() const override { return Edit()->hasSelectedText() ? 1 : 0; }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int index) override
    {
        if (index == 0)
            Edit()->deselect();
    }
    void setSelection(int index, int start, int end) override
    {
        if (index != 0)
            return;
        start = Clamped(start);
        end = Clamped(end);
        Edit()->setSelection(start, end - start);
    }

    int cursorPosition() const override { return Edit()->cursorPosition(); }
    void setCursorPosition(int position) override { Edit()->setCursorPosition(Clamped(position)); }

    QString text(int start, int end) const override
    {
        const QString all = Shown();
        start = std::clamp(start, 0, int(all.size()));
        end = std::clamp(end < 0 ? int(all.size()) : end, start, int(all.size()));
        return all.mid(start, end - start);
    }

    int characterCount() const override { return int(Shown().size()); }

    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                         int* end) const override
    {
        const QString all = Shown();
        const int size = int(all.size());
        offset = Resolved(offset, size);
        if (offset < 0 || offset > size)
            return Nothing(start, end);
        // A one-line field is one line, the caret at its end included.
        if (WholeLine(type))
            return Cut(all, {0, size}, start, end);
        // Nothing starts at the end.
        if (offset == size)
            return Cut(all, {size, size}, start, end);
        return Cut(all, PieceAt(all, offset, type), start, end);
    }

    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                             int* end) const override
    {
        const QString all = Shown();
        const int size = int(all.size());
        offset = Resolved(offset, size);
        if (offset < 0 || offset > size)
            return Nothing(start, end);
        if (type == QAccessible::NoBoundary)
            return Cut(all, {0, offset}, start, end);
        const int at = WholeLine(type) || offset == 0 ? 0
                       : offset == size               ? size
                                                      : PieceAt(all, offset, type).first;
        if (at == 0)
            return Cut(all, {0, 0}, start, end);
        return Cut(all, PieceAt(all, at - 1, type), start, end);
    }

    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                            int* end) const override
    {
        const QString all = Shown();
        const int size = int(all.size());
        offset = Resolved(offset, size);
        if (offset < 0 || offset > size)
            return Nothing(start, end);
        if (type == QAccessible::NoBoundary)
            return Cut(all, {offset, size}, start, end);
        const int next =
            WholeLine(type) || offset == size ? size : PieceAt(all, offset, type).second;
        if (next >= size)
            return Cut(all, {size, size}, start, end);
        return Cut(all, PieceAt(all, next, type), start, end);
    }

    QRect characterRect(int offset) const override
    {
        const QString all = Shown();
        if (offset < 0 || offset >= all.size())
            return QRect();
        // The field lays its text out as one line; the same line laid out
        // here, set where the field's caret stands, gives every place in it.
        QTextLayout layout(Edit()->displayText(), Edit()->font());
        QTextOption option;
        option.setWrapMode(QTextOption::NoWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        layout.endLayout();
        if (!line.isValid())
            return QRect();
        // The field's caret rectangle, for an input method, is centred on it.
        const QRectF caret = Edit()->inputMethodQuery(Qt::ImCursorRectangle).toRectF();
        const qreal shift = caret.center().x() - line.cursorToX(Edit()->cursorPosition());
        const int next = PieceAt(all, offset, QAccessible::CharBoundary).second;
        const qreal left = line.cursorToX(offset) + shift;
        const qreal right = line.cursorToX(next) + shift;
        const QRect rect = QRectF(std::min(left, right), caret.y(),
                                  std::max<qreal>(1, std::abs(right - left)), caret.height())
                               .toAlignedRect();
        return QRect(Edit()->mapToGlobal(rect.topLeft()), rect.size());
    }

    int offsetAtPoint(const QPoint& point) const override
    {
        const QPoint local = Edit()->mapFromGlobal(point);
        if (!Edit()->rect().contains(local))
            return -1;
        return Edit()->cursorPositionAt(local);
    }

    void scrollToSubstring(int start, int end) override
    {
        // A field scrolls only to keep its caret in sight.
        Edit()->setCursorPosition(Clamped(end));
        Edit()->setCursorPosition(Clamped(start));
    }

    QString attributes(int, int* start, int* end) const override
    {
        // One plain run: a field's text has no formats of its own.
        *start = 0;
        *end = characterCount();
        return QString();
    }

    // The editable text interface: a change made for the user goes through
    // the field as typing does, so the field's validator, its length and its
    // being read-only hold for it too.

    void deleteText(int start, int end) override { replaceText(start, end, QString()); }
    void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
    void replaceText(int start, int end, const QString& text) override
    {
        if (Edit()->isReadOnly())
            return;
        start = Clamped(start);
        end = Clamped(end);
        if (start > end)
            std::swap(start, end);
        if (start == end)
            Edit()->setCursorPosition(start);
        else
            Edit()->setSelection(start, end - start);
        Edit()->insert(text);
    }

private:
    QLineEdit* Edit() const { return static_cast<QLineEdit*>(widget()); }

    // What may be read: a password is never read out.
    QString Shown() const
    {
        return Edit()->echoMode() == QLineEdit::Normal ? Edit()->text() : QString();
    }

    int Clamped(int offset) const { return std::clamp(offset, 0, int(Edit()->text().size())); }

    int Resolved(int offset, int size) const
    {
        if (offset == AtCaret)
            return std::min(Edit()->cursorPosition(), size);
        if (offset == AtEnd)
            return size;
        return offset;
    }

    static QString Nothing(int* start, int* end)
    {
        *start = *end = -1;
        return QString();
    }

    static QString Cut(const QString& all, Piece piece, int* start, int* end)
    {
        *start = piece.first;
        *end = piece.second;
        return all.mid(piece.first, piece.second - piece.first);
    }
};

QAccessibleInterface* LineEditFactory(const QString& className, QObject* object)
{
    if (className != QLatin1String("QLineEdit") || !object || !object->isWidgetType())
        return nullptr;
    auto* edit = qobject_cast<QLineEdit*>(object);
    // A spin box reads its own field: Qt gives that field no interface.
    if (!edit || edit->objectName() == QLatin1String("qt_spinbox_lineedit"))
        return nullptr;
    return new LineEditAccess(edit);
}

}  // namespace

void InstallLineEditAccess()
{
    static const bool installed = [] {
        QAccessible::installFactory(LineEditFactory);
        return true;
    }();
    Q_UNUSED(installed);
}
