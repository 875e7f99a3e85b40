// SPDX-FileCopyrightText: 2026 ソラリム制作室
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Draws every picture of the program into a folder:
//   solarim-art-generator <folder> [name ...]
// Names are the picture names (tray, lot, lot-answer, wizard1 ... wizard5, icon, logo);
// without names everything is drawn.

#include "drawings.h"

#include <QDir>
#include <QGuiApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty()) {
        std::fprintf(stderr, "usage: %s <folder> [name ...]\n", argv[0]);
        return 2;
    }
    const QDir out(args.takeFirst());
    if (!out.exists() && !QDir().mkpath(out.path())) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(out.path()));
        return 1;
    }
    auto wanted = [&](const QString& name) { return args.isEmpty() || args.contains(name); };
    auto both = [&](const QString& name, auto draw) {
        if (!wanted(name))
            return;
        Gen::Save(draw(1), out.filePath(name + ".png"));
        Gen::Save(draw(2), out.filePath(name + "@2x.png"));
    };

    both("tray", Gen::DrawTray);
    both("lot", Gen::DrawLot);
    both("lot-answer", Gen::DrawLotAnswer);
    for (int k = 1; k <= 5; ++k)
        both(QStringLiteral("wizard%1").arg(k),
             [k](int scale) { return Gen::DrawWizard(k, scale); });
    both("icon", [](int scale) { return Gen::DrawIcon(32 * scale); });
    // 32 and 64 are the icon's own two drawings; every other size has a file.
    if (wanted("icon"))
        for (int size : {SOLARIM_ICON_SIZES})
            if (size != 32 && size != 64)
                Gen::Save(Gen::DrawIcon(size),
                          out.filePath(QStringLiteral("icon-%1.png").arg(size)));
    both("logo", Gen::DrawLogo);
    return 0;
}
