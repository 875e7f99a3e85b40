// SPDX-FileCopyrightText: 2026 ソラリム制作室
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The program's pictures. Each takes the scale it is drawn at (1 or 2, or the
// pixel size for the icon) and draws at that resolution.

#include "canvas.h"

namespace Gen {

QImage DrawTray(int scale);
QImage DrawLot(int scale);
QImage DrawLotAnswer(int scale);          // the lot chosen as the answer
QImage DrawWizard(int entry, int scale);  // entry 1..5
QImage DrawIcon(int size);
QImage DrawLogo(int scale);

// The brush fonts, found by family; stops the program when one is missing.
QString SosekiFamily();
QString KouzanFamily();
QString MinchoFamily();

}  // namespace Gen
