// SPDX-FileCopyrightText: 2026 ソラリム制作室
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QFont>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>

#include <vector>

class QStyleOptionButton;

// A button that Return and Enter press when it has the focus, as Space does,
// but a held key presses it only once: the Enter that closed a message box
// or chose a window from the menu, still held down, must not press it again.
//
// The style draws each look of its face once (caption, state, size,
// palette, font); after that the drawing is copied. The buttons over the
// tray are repainted at every tick as the tray moves under them, and laying
// out and shaping the caption each time costs far more than the copy.
class PushButton final : public QPushButton {
public:
    PushButton(const QString& caption, QWidget* parent);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Everything the style draws the face from.
    struct Look {
        QStyle* style = nullptr;
        QStyle::State state;
        int features = 0;
        QSize size;
        qreal ratio = 1;
        qint64 palette = 0;
        QFont font;
        QString text;
        qint64 icon = 0;
        QSize iconSize;
        Qt::LayoutDirection direction = Qt::LeftToRight;
        bool operator==(const Look&) const = default;
    };
    Look LookOf(const QStyleOptionButton& option) const;

    struct Face {
        Look look;
        QPixmap picture;
    };
    // The looks drawn so far, the latest first; a button has only a few.
    std::vector<Face> m_faces;
};
