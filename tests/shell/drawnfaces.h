// SPDX-FileCopyrightText: 2026 ソラリム制作室
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QFontDatabase>
#include <QGlyphRun>
#include <QRawFont>
#include <QStringList>
#include <QTextLayout>

// The colour emoji face the program asks for.
inline const QString EmojiFace = QStringLiteral("Noto Color Emoji");

inline bool HaveEmojiFace()
{
    return QFontDatabase::families().contains(EmojiFace);
}

// The faces that draw the text in the font, as the text engine resolves them
// (fallbacks included), without duplicates.
inline QStringList DrawnFaces(const QFont& font, const QString& text)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QStringList faces;
    for (const QGlyphRun& run : layout.glyphRuns())
        if (!faces.contains(run.rawFont().familyName()))
            faces << run.rawFont().familyName();
    faces.sort();
    return faces;
}
