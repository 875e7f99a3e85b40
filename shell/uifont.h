#pragma once

#include <QFont>
#include <QStringList>

// The face the windows and boxes are set in: the Windows face first, then
// the free one that replaces it on this desktop.
inline QFont UiFont()
{
    QFont font;
    font.setFamilies({QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic")});
    font.setPointSizeF(9.0);
    return font;
}
