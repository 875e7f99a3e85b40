// SPDX-FileCopyrightText: 2026 ソラリム制作室
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QColor>
#include <QPalette>
#include <QWidget>

// Colours written the old way, as &H00BBGGRR&.
inline QColor FromBgr(unsigned bgr)
{
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}
void SetTextColour(QWidget* widget, const QColor& colour);

// One line of a rule across a window, in a colour of the palette so that it
// follows the desktop's colours. Two of them, a dark one two pixels high and
// a light one over its lower row, make the etched rule.
class RuleLine final : public QWidget {
public:
    RuleLine(QPalette::ColorRole role, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPalette::ColorRole m_role;
};
