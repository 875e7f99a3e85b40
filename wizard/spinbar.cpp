// SPDX-FileCopyrightText: 2026 ソラリム制作室
// SPDX-License-Identifier: GPL-3.0-or-later
#include "spinbar.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

QColor Mix(const QColor& from, const QColor& to, qreal t)
{
    return QColor::fromRgbF(float(from.redF() + (to.redF() - from.redF()) * t),
                            float(from.greenF() + (to.greenF() - from.greenF()) * t),
                            float(from.blueF() + (to.blueF() - from.blueF()) * t));
}

// A solid triangle built from whole device-pixel rows, so that it is as
// sharp at twice the scale as at one: the apex row is one pixel wide on an
// odd width and two on an even one, each row two pixels wider.
void FillArrow(QPainter& p, const QRect& area, bool up, int rows, const QColor& colour)
{
    const int apex = area.width() % 2 ? 1 : 2;
    // Mirrored about the divider: the spare row goes away from it.
    const int top = area.top() + (area.height() - rows + (up ? 0 : 1)) / 2;
    for (int i = 0; i < rows; ++i) {
        const int width = apex + 2 * i;
        const int y = up ? top + i : top + rows - 1 - i;
        p.fillRect(QRect(area.left() + (area.width() - width) / 2, y, width, 1), colour);
    }
}

}  // namespace

SpinBar::SpinBar(QWidget* parent) : QScrollBar(Qt::Vertical, parent)
{
    setMouseTracking(true);
    // "Scroll here" and "Top" mean nothing on two arrows.
    setContextMenuPolicy(Qt::NoContextMenu);
}

SpinBar::Part SpinBar::PartAt(const QPoint& pos) const
{
    if (!rect().contains(pos))
        return Part::None;
    return 2 * pos.y() < height() ? Part::Up : Part::Down;
}

QAbstractSlider::SliderAction SpinBar::ActionOf(Part part)
{
    // The top end is the minimum: the upper arrow steps towards it.
    switch (part) {
    case Part::Up:
        return SliderSingleStepSub;
    case Part::Down:
        return SliderSingleStepAdd;
    case Part::None:
        break;
    }
    return SliderNoAction;
}

void SpinBar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || m_pressed != Part::None) {
        event->ignore();
        return;
    }
    event->accept();
    m_pressed = PartAt(event->position().toPoint());
    m_pointerOverPressed = true;
    const SliderAction action = ActionOf(m_pressed);
    setRepeatAction(action);
    triggerAction(action);
    update();
}

void SpinBar::mouseMoveEvent(QMouseEvent* event)
{
    const Part under = PartAt(event->position().toPoint());
    SetHovered(under);
    if (m_pressed == Part::None)
        return;
    // Like a held button: the pointer off the half pauses the repeat, back on
    // it starts again after the first delay.
    const bool over = under == m_pressed;
    if (over == m_pointerOverPressed)
        return;
    m_pointerOverPressed = over;
    setRepeatAction(over ? ActionOf(m_pressed) : SliderNoAction);
    update();
}

void SpinBar::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    event->accept();
    Release();
    SetHovered(PartAt(event->position().toPoint()));
}

void SpinBar::leaveEvent(QEvent* event)
{
    SetHovered(Part::None);
    QScrollBar::leaveEvent(event);
}

void SpinBar::hideEvent(QHideEvent* event)
{
    // A page change while the button is held must not leave it repeating.
    Release();
    m_hovered = Part::None;
    QScrollBar::hideEvent(event);
}

void SpinBar::SetHovered(Part part)
{
    if (part == m_hovered)
        return;
    m_hovered = part;
    update();
}

void SpinBar::Release()
{
    setRepeatAction(SliderNoAction);
    if (m_pressed == Part::None)
        return;
    m_pressed = Part::None;
    m_pointerOverPressed = false;
    update();
}

void SpinBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // Everything below is whole rectangles in device pixels: no blur at any
    // integer scale, and each line as thick as one pixel at one.
    const qreal ratio = devicePixelRatioF();
    p.scale(1 / ratio, 1 / ratio);
    const int w = qRound(width() * ratio);
    const int h = qRound(height() * ratio);
    const int line = qMax(1, qRound(ratio));

    const QPalette& pal = palette();
    const QColor face = pal.color(QPalette::Button);
    const QColor highlight = pal.color(QPalette::Highlight);
    const QColor rule = pal.color(QPalette::Window).darker(140);
    const QColor outline = hasFocus() ? highlight : rule;

    const QRect inner(line, line, w - 2 * line, h - 2 * line);
    const int upHeight = (inner.height() - line) / 2;
    const QRect upRect(inner.left(), inner.top(), inner.width(), upHeight);
    const QRect divider(inner.left(), upRect.bottom() + 1, inner.width(), line);
    const QRect downRect(inner.left(), divider.bottom() + 1, inner.width(),
                         inner.bottom() - divider.bottom());

    const auto faceOf = [&](Part part) {
        if (!isEnabled())
            return face;
        if (Pressed() == part)
            return Mix(face, highlight, 0.55);
        if (m_hovered == part && m_pressed == Part::None)
            return Mix(face, highlight, 0.2);
        return face;
    };
    p.fillRect(upRect, faceOf(Part::Up));
    p.fillRect(downRect, faceOf(Part::Down));
    p.fillRect(divider, rule);

    // Square on the left, against the entry; the right corners are softened
    // as the entry's are.
    p.fillRect(QRect(0, 0, line, h), outline);
    p.fillRect(QRect(line, 0, w - 2 * line, line), outline);
    p.fillRect(QRect(line, h - line, w - 2 * line, line), outline);
    p.fillRect(QRect(w - line, line, line, h - 2 * line), outline);
    QColor corner = outline;
    corner.setAlphaF(0.45f);
    p.fillRect(QRect(w - line, 0, line, line), corner);
    p.fillRect(QRect(w - line, h - line, line, line), corner);
    if (hasFocus()) {
        QColor ring = highlight;
        ring.setAlphaF(0.35f);
        const QRect r = inner;
        p.fillRect(QRect(r.left(), r.top(), r.width(), line), ring);
        p.fillRect(QRect(r.left(), r.bottom() - line + 1, r.width(), line), ring);
        p.fillRect(QRect(r.left(), r.top() + line, line, r.height() - 2 * line), ring);
        p.fillRect(QRect(r.right() - line + 1, r.top() + line, line, r.height() - 2 * line), ring);
    }

    // An arrow that cannot step any further is drawn as disabled.
    const QColor active = pal.color(QPalette::ButtonText);
    const QColor spent = pal.color(QPalette::Disabled, QPalette::ButtonText);
    const int rows = qMax(2, qRound(4 * ratio));
    const bool enabled = isEnabled();
    FillArrow(p, upRect, true, rows, enabled && value() > minimum() ? active : spent);
    FillArrow(p, downRect, false, rows, enabled && value() < maximum() ? active : spent);
}
