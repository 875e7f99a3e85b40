// SPDX-FileCopyrightText: 2026 ソラリム制作室
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

enum class MsgIcon { Information, Exclamation };

// All the tray asks of the desktop: its modal boxes. Tests record them
// instead of blocking on a box.
class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    // A modal box with one OK button; returns when the user has closed it.
    virtual void MessageBox(const QString& prompt, MsgIcon icon, const QString& title) = 0;
};
