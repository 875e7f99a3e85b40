// SPDX-FileCopyrightText: 2026 ソラリム制作室
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "fonts.h"

#include <QStringList>

QFont UiFont(Face face, qreal pointSize, bool bold)
{
    // Emoji in a lot's text come from the colour face: left to the desktop's
    // fallback, some of them would be drawn in black from a Latin face.
    const QString emoji = QStringLiteral("Noto Color Emoji");
    QFont font;
    if (face == Face::Gothic) {
        font.setFamilies({QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic"), emoji});
        font.setStyleHint(QFont::SansSerif);
    } else {
        font.setFamilies({QStringLiteral("ＭＳ Ｐ明朝"), QStringLiteral("IPAPMincho"), emoji});
        font.setStyleHint(QFont::Serif);
    }
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    return font;
}
