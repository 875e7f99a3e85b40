// SPDX-FileCopyrightText: 2026 ソラリム制作室
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "desktop.h"

#include <QString>

// The desktop the program runs on: real modal boxes, the system beep, and
// ending the process.
class QtDesktop final : public Desktop {
public:
    void MessageBox(const QString& prompt, MsgIcon icon, const QString& title) override;
    void Beep() override;
    void EndProgram() override;
};
