/*
 * Paints the rule along the widget's top edge, across its current width, and keeps out of mouse
 * and focus handling.
 */
#include "etchedrule.h"

#include <QPainter>

EtchedRule::EtchedRule(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

void EtchedRule::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(0, 0, width(), 1, palette().color(QPalette::WindowText));
    painter.fillRect(0, 1, width(), 1, palette().color(QPalette::Base));
}
