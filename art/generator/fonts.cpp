// SPDX-FileCopyrightText: 2026 ソラリム制作室
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "drawings.h"

#include <QFontDatabase>

#include <cstdio>
#include <cstdlib>

namespace Gen {

// Looks up the brush font families and ends the program if one is not installed, since Qt would
// otherwise quietly substitute another font. Each accessor checks its family on the first call and
// keeps the name in a static; QGuiApplication must exist by then.
static QString Require(const QString& family, const char* package)
{
    if (!QFontDatabase::families().contains(family)) {
        std::fprintf(stderr, "font %s missing: install the Debian package %s\n", qPrintable(family),
                     package);
        std::exit(1);
    }
    return family;
}

QString SosekiFamily()
{
    static const QString f = Require(QStringLiteral("AoyagiSosekiFont2"), "fonts-aoyagi-soseki");
    return f;
}

QString KouzanFamily()
{
    static const QString f = Require(QStringLiteral("AoyagiKouzanFontT"), "fonts-aoyagi-kouzan-t");
    return f;
}

QString MinchoFamily()
{
    static const QString f = Require(QStringLiteral("IPAMincho"), "fonts-ipafont-mincho");
    return f;
}

}  // namespace Gen
