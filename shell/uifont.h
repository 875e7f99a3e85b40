#pragma once

#include <QFont>
#include <QStringList>

// The program's two faces, each followed by the free face that replaces it
// on this desktop (a lone family name would fall back to a Latin-only font
// and change the Japanese spacing).
enum class Face { Gothic, Mincho };

inline QFont UiFont(Face face, qreal pointSize, bool bold)
{
    QFont font;
    if (face == Face::Gothic)
        font.setFamilies({QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic")});
    else
        font.setFamilies({QStringLiteral("ＭＳ Ｐ明朝"), QStringLiteral("IPAPMincho")});
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    return font;
}

// The face the main window and the boxes are set in.
inline QFont UiFont() { return UiFont(Face::Gothic, 9.0, false); }
