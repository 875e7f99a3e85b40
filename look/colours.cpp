// SPDX-FileCopyrightText: 2026 ソラリム制作室
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "colours.h"

#include <QPainter>

// Colours widgets through their palettes: text by changing one role in a copy, a rule by looking
// its role up at each paint.
void SetTextColour(QWidget* widget, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    widget->setPalette(palette);
}

RuleLine::RuleLine(QPalette::ColorRole role, QWidget* parent) : QWidget(parent), m_role(role)
{
    // Mouse events pass through to whatever lies beneath the line.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void RuleLine::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(m_role));
}
