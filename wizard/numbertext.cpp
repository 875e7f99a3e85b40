// SPDX-FileCopyrightText: 2026 ソラリム制作室
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "numbertext.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace {

char16_t Narrow(char16_t c)
{
    // Fullwidth forms (U+FF01..U+FF5E) lie at a fixed distance from ASCII.
    constexpr char16_t FullwidthOffset = 0xFEE0;
    const bool fullwidthDigit = c >= u'０' && c <= u'９';
    if (fullwidthDigit || c == u'．' || c == u'＋' || c == u'－')
        return char16_t(c - FullwidthOffset);
    return c;
}

bool IsBlank(char16_t c)
{
    // U+3000 is the blank a Japanese input method types.
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\u3000';
}

bool IsDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

}  // namespace

double NumericValue(QStringView text)
{
    enum class Stage { Start, Whole, Fraction };
    Stage stage = Stage::Start;
    bool negative = false;
    bool sawDigit = false;
    std::string digits;  // whole part without leading zeros, then '.', then fraction
    bool wholeIsZero = true;

    for (const QChar qc : text) {
        const char16_t c = Narrow(qc.unicode());
        if (IsBlank(c))
            continue;
        if (IsDigit(c)) {
            sawDigit = true;
            if (stage == Stage::Start)
                stage = Stage::Whole;
            if (stage == Stage::Whole && c == u'0' && wholeIsZero)
                continue;
            if (stage == Stage::Whole)
                wholeIsZero = false;
            digits += char(c);
            continue;
        }
        if (stage == Stage::Start && (c == u'+' || c == u'-')) {
            // One sign at most, and only before the number.
            negative = c == u'-';
            stage = Stage::Whole;
            continue;
        }
        if (stage != Stage::Fraction && c == u'.') {
            stage = Stage::Fraction;
            digits += '.';
            continue;
        }
        break;
    }
    if (!sawDigit)
        return 0.0;

    double value = 0.0;
    const std::string number = digits.empty() || digits == "." ? std::string("0") : digits;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
    if (result.ec == std::errc::result_out_of_range)
        value = wholeIsZero ? 0.0 : std::numeric_limits<double>::infinity();
    if (value == 0.0)
        return 0.0;  // never a negative zero
    return negative ? -value : value;
}

std::int16_t WholeValue(QStringView text)
{
    constexpr double Low = std::numeric_limits<std::int16_t>::min();
    constexpr double High = std::numeric_limits<std::int16_t>::max();
    // Clamp first so the rounding below works on small, exact numbers.
    const double v = std::clamp(NumericValue(text), Low - 1.0, High + 1.0);
    double r = std::floor(v);
    const double rest = v - r;
    if (rest > 0.5 || (rest == 0.5 && std::fmod(r, 2.0) != 0.0))
        r += 1.0;
    return std::int16_t(std::clamp(r, Low, High));
}
