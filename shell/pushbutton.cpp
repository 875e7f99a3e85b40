// SPDX-FileCopyrightText: 2026 ソラリム制作室
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "pushbutton.h"

#include <QKeyEvent>
#include <QStyleOptionButton>
#include <QStylePainter>

#include <algorithm>

namespace {
// Enabled or not, focused or not, under the pointer or not, held down or
// not, in an active window or not: a button with one caption has a few
// dozen looks at most, and shows two or three of them in a lottery.
constexpr std::size_t KeptFaces = 16;
}  // namespace

PushButton::PushButton(const QString& caption, QWidget* parent) : QPushButton(caption, parent)
{
    // Outside a dialog this makes Enter press the focused button and
    // nothing else.
    setAutoDefault(true);
}

void PushButton::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && event->isAutoRepeat())
        event->accept();
    else
        QPushButton::keyPressEvent(event);
}

void PushButton::changeEvent(QEvent* event)
{
    // A new style may take the place of the old one at the same address.
    if (event->type() == QEvent::StyleChange)
        m_faces.clear();
    QPushButton::changeEvent(event);
}

PushButton::Look PushButton::LookOf(const QStyleOptionButton& option) const
{
    return {style(),
            option.state,
            int(option.features),
            option.rect.size(),
            devicePixelRatioF(),
            option.palette.cacheKey(),
            font(),
            option.text,
            option.icon.cacheKey(),
            option.iconSize,
            option.direction};
}

void PushButton::paintEvent(QPaintEvent* event)
{
    QStyleOptionButton option;
    initStyleOption(&option);
    const Look look = LookOf(option);
    auto face =
        std::find_if(m_faces.begin(), m_faces.end(), [&](const Face& f) { return f.look == look; });
    if (face == m_faces.end()) {
        QPixmap picture(option.rect.size() * look.ratio);
        picture.setDevicePixelRatio(look.ratio);
        // Where a picture's fonts would be sized for another screen than the
        // button's, it is no copy of the face: the face is drawn in place.
        if (picture.isNull() || picture.logicalDpiY() != logicalDpiY()) {
            QPushButton::paintEvent(event);
            return;
        }
        picture.fill(Qt::transparent);
        {
            // Started as the button's own painter starts.
            QStylePainter painter(&picture, this);
            painter.setPen(QPen(palette().brush(foregroundRole()), 1));
            painter.setBackground(palette().brush(backgroundRole()));
            painter.setFont(font());
            painter.drawControl(QStyle::CE_PushButton, option);
        }
        if (m_faces.size() == KeptFaces)
            m_faces.pop_back();
        face = m_faces.insert(m_faces.begin(), Face{look, picture});
    }
    QPainter(this).drawPixmap(0, 0, face->picture);
}
