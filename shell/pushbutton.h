// SPDX-FileCopyrightText: 2026 ソラリム制作室
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QPushButton>

// A button that Return and Enter press when it has the focus, as Space does,
// but a held key presses it only once: the Enter that closed a message box
// or chose a window from the menu, still held down, must not press it again.
class PushButton final : public QPushButton {
public:
    PushButton(const QString& caption, QWidget* parent);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
