// SPDX-FileCopyrightText: 2026 ソラリム制作室
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "pictures.h"

namespace Art {

QPixmap Picture(const QString& name, qreal devicePixelRatio)
{
    const QString base = QStringLiteral(":/art/") + name;
    if (devicePixelRatio > 1.0) {
        QPixmap hi(base + QStringLiteral("@2x.png"));
        if (!hi.isNull()) {
            hi.setDevicePixelRatio(2.0);
            return hi;
        }
    }
    return QPixmap(base + QStringLiteral(".png"));
}

QList<int> IconSizes()
{
    return {SOLARIM_ICON_SIZES};
}

static QString IconFile(int size)
{
    // The window sizes share their files with the @2x scheme of the other
    // pictures; the desktop sizes have files of their own.
    if (size == 32)
        return QStringLiteral(":/art/icon.png");
    if (size == 64)
        return QStringLiteral(":/art/icon@2x.png");
    return QStringLiteral(":/art/icon-%1.png").arg(size);
}

QIcon AppIcon()
{
    // One icon for every window: each new icon would fill the pixmap cache
    // afresh with its scaled copies, a wizard's worth per lottery. Never
    // freed, since pixmaps must not outlive the application object.
    static const QIcon* const icon = [] {
        auto* made = new QIcon;
        for (int size : IconSizes())
            made->addFile(IconFile(size), QSize(size, size));
        return made;
    }();
    return *icon;
}

QIcon WindowIcon()
{
    // Its own, for the same reason as AppIcon's.
    static const QIcon* const icon = [] {
        auto* made = new QIcon;
        for (int size : {32, 64})
            made->addFile(IconFile(size), QSize(size, size));
        return made;
    }();
    return *icon;
}

}  // namespace Art
