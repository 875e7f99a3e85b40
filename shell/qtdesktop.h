// SPDX-FileCopyrightText: 2026 ソラリム制作室
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "desktop.h"

#include <QString>
#include <Qt>

// A prompt as a box shows it. CR (and CRLF) break the line; lines holding
// TABs become aligned columns, as tab stops would align them, however wide
// the text in front of a TAB is. Everything else shows literally.
// A prompt longer than LabelLength characters (a tally of lots thousands of
// characters long) is not laid out as a label: it shows as its plain lines
// in a scrolling text view, the TABs as tab stops.
struct BoxText {
    QString text;
    Qt::TextFormat format = Qt::PlainText;
    QString plain;  // the lines as plain text, for screen readers
    bool inView = false;
};
inline constexpr qsizetype LabelLength = 1000;
BoxText BoxDisplayText(const QString& prompt);

// The desktop the program runs on: real modal boxes, the system beep, and
// ending the process.
class QtDesktop final : public Desktop {
public:
    void MessageBox(const QString& prompt, MsgIcon icon, const QString& title) override;
    void Beep() override;
    void EndProgram() override;
};
