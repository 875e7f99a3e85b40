// SPDX-FileCopyrightText: 2026 ソラリム制作室
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QStringView>

#include <cstdint>

// The number a text stands for, read from the left: an optional sign, digits,
// an optional full stop and fraction. Blanks, tabs and line feeds are passed
// over wherever they stand; reading stops at the first character that cannot
// go on with the number. No digits at all reads as 0. The fullwidth digits,
// full stop and signs that Japanese input methods type count as their ASCII
// forms. Exponents and radix prefixes are not read ("1e3" is 1).
double NumericValue(QStringView text);

// NumericValue rounded to the nearest whole number, halves to the even one,
// and held within the 16-bit range instead of overflowing.
std::int16_t WholeValue(QStringView text);
