// SPDX-FileCopyrightText: 2026 ソラリム制作室
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "desktop.h"

#include <QString>

#include <functional>

// The desktop the program runs on: real modal boxes, the system beep, and
// ending the process.
class QtDesktop final : public Desktop {
public:
    void MessageBox(const QString& prompt, MsgIcon icon, const QString& title) override;
    void Beep() override;
    void EndProgram() override;
    // Runs just before EndProgram ends the process, to keep what must be kept.
    void BeforeEnd(std::function<void()> last) { m_beforeEnd = std::move(last); }

private:
    std::function<void()> m_beforeEnd;
};
