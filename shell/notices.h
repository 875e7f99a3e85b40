// SPDX-FileCopyrightText: 2026 ソラリム制作室
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QCoreApplication>
#include <QString>

// The two small lines the splash and the about window carry.
namespace Notices {
inline QString SeriesLine()
{
    return QCoreApplication::translate("Notices", "神籤あそび シリーズ");
}
inline QString MakerLine()
{
    return QCoreApplication::translate("Notices", "ソラリム制作室");
}
}  // namespace Notices
