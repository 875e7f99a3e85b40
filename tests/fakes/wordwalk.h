// SPDX-FileCopyrightText: 2026 ソラリム制作室
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "hangguard.h"

#include <QAccessible>
#include <QLineEdit>
#include <QTest>

// Walks a field word by word, Ctrl+Right to the end and Ctrl+Left back, and
// after each step asks what a screen reader asks where the caret has gone:
// the character, word, sentence and line at, before and after it. Each
// query must come back (else the guard ends the test), and the piece at the
// caret must hold it. Returns what went wrong, or nothing.
inline QString WalkWordsAsked(HangGuard& guard, QLineEdit* field)
{
    QAccessibleTextInterface* text = QAccessible::queryAccessibleInterface(field)->textInterface();
    if (!text)
        return QStringLiteral("%1 has no text interface").arg(field->objectName());
    const int size = int(field->text().size());
    const auto askAtCaret = [&]() -> QString {
        const int caret = text->cursorPosition();
        if (caret != field->cursorPosition())
            return QStringLiteral("caret %1, not %2").arg(caret).arg(field->cursorPosition());
        // The word first: what a screen reader asks on Ctrl+Left or Ctrl+Right.
        for (const auto type : {QAccessible::WordBoundary, QAccessible::SentenceBoundary,
                                QAccessible::CharBoundary, QAccessible::LineBoundary}) {
            const QString what = QStringLiteral("the piece of kind %1 at %2 of 「%3」 in %4")
                                     .arg(int(type))
                                     .arg(caret)
                                     .arg(field->text(), field->objectName());
            int start = -1;
            int end = -1;
            const QString at =
                guard(what, [&] { return text->textAtOffset(caret, type, &start, &end); });
            const bool holds =
                caret < size ? start <= caret && caret < end : start <= caret && caret <= end;
            if (!holds || at != field->text().mid(start, end - start))
                return QStringLiteral("%1: 「%2」 [%3, %4)").arg(what, at).arg(start).arg(end);
            guard(what, [&] { return text->textBeforeOffset(caret, type, &start, &end); });
            guard(what, [&] { return text->textAfterOffset(caret, type, &start, &end); });
        }
        return QString();
    };
    field->setFocus();
    field->home(false);
    for (const Qt::Key key : {Qt::Key_Right, Qt::Key_Left}) {
        // Each step moves on, so a walk has at most one step a character.
        for (int steps = 0; steps <= size; ++steps) {
            const int before = field->cursorPosition();
            QTest::keyClick(field, key, Qt::ControlModifier);
            if (field->cursorPosition() == before)
                break;
            const QString wrong = askAtCaret();
            if (!wrong.isEmpty())
                return wrong;
        }
        const int end = key == Qt::Key_Right ? size : 0;
        if (field->cursorPosition() != end)
            return QStringLiteral("%1 stopped at %2")
                .arg(field->objectName())
                .arg(field->cursorPosition());
    }
    return QString();
}
