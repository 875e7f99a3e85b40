// SPDX-FileCopyrightText: 2026 ソラリム制作室
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

enum class MsgIcon { Information, Exclamation };

// What the program asks of the desktop beyond its own windows. Tests record
// these calls instead of beeping, blocking on a box or ending the process.
class Desktop {
public:
    virtual ~Desktop() = default;
    // A modal box with one OK button; returns when the user has closed it.
    virtual void MessageBox(const QString& prompt, MsgIcon icon, const QString& title) = 0;
    virtual void Beep() = 0;
    // Ends the program at once: no window's close handler runs afterwards.
    virtual void EndProgram() = 0;
};
