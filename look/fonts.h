// SPDX-FileCopyrightText: 2026 ソラリム制作室
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QFont>

// Each face is followed by the free one that replaces it on this desktop: a
// lone family name would fall back to a Latin font and change the spacing.
// Then comes the colour emoji face, for what neither of them draws.
enum class Face { Gothic, Mincho };
QFont UiFont(Face face, qreal pointSize, bool bold = false);
// The face of buttons, boxes and the main window.
inline QFont UiFont()
{
    return UiFont(Face::Gothic, 9.0);
}
