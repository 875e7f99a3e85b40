// SPDX-FileCopyrightText: 2026 ソラリム制作室
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

// The two small lines the splash and the about window carry.
namespace Notices {
inline const QString SeriesLine = QStringLiteral("神籤あそび シリーズ");
inline const QString MakerLine = QStringLiteral("ソラリム制作室");
}  // namespace Notices
