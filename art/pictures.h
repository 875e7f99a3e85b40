// SPDX-FileCopyrightText: 2026 ソラリム制作室
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QIcon>
#include <QList>
#include <QPixmap>
#include <QString>

namespace Art {
// A picture from the program's resources by its base name ("tray", "lot",
// "wizard1" ... "wizard5", "icon", "logo"), drawn for the given device pixel
// ratio: the @2x drawing on high-DPI screens. QPixmap(":/...") alone never
// picks the @2x file.
QPixmap Picture(const QString& name, qreal devicePixelRatio);

// The pixel sizes the application icon is drawn at, smallest first.
QList<int> IconSizes();

// The application icon at every size it is drawn in.
QIcon AppIcon();

// The application icon at the sizes a window shows it, 32 px and its 2x
// drawing: all that the splash needs before its first paint, without
// decoding the desktop's larger drawings.
QIcon WindowIcon();
}  // namespace Art
