// SPDX-FileCopyrightText: 2026 ソラリム制作室
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QScrollBar>

// A vertical scroll bar that looks and acts as the two arrows of a spin box:
// the upper half steps down, the lower half steps up, repeating while held.
// Value, range, keys, wheel and accessible role are the scroll bar's own.
// Its left edge is square: it sits against the right edge of an entry.
class SpinBar final : public QScrollBar {
    Q_OBJECT

public:
    enum class Part { None, Up, Down };

    explicit SpinBar(QWidget* parent = nullptr);

    Part PartAt(const QPoint& pos) const;
    Part Hovered() const { return m_hovered; }
    // The half held down with the pointer still over it.
    Part Pressed() const { return m_pointerOverPressed ? m_pressed : Part::None; }
    // Whether a held arrow is stepping by itself: SliderNoAction when not.
    using QScrollBar::repeatAction;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    static SliderAction ActionOf(Part part);
    void SetHovered(Part part);
    void Release();

    Part m_hovered = Part::None;
    Part m_pressed = Part::None;
    bool m_pointerOverPressed = false;
};
