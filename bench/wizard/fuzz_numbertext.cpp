// SPDX-FileCopyrightText: 2026 ソラリム制作室
//
// SPDX-License-Identifier: GPL-3.0-or-later

// libFuzzer target for NumericValue and WholeValue. Each input is read as
// UTF-8 and as UTF-16 (little-endian pairs of bytes, lone surrogates and
// all), and both readings must agree exactly with a slow reference written
// here from the rule alone:
//
//   the text is read from the left as a decimal number: an optional sign,
//   digits, an optional full stop and fraction digits; blanks, tabs, line
//   feeds and the ideographic space are passed over wherever they stand;
//   reading stops at the first other character that cannot continue the
//   number; no digits at all is 0. The fullwidth digits, full stop, plus and
//   minus count as their ASCII forms. One sign at most, and only before the
//   digits and the point. Too large a number is an infinity of its sign,
//   too small a one is 0, and 0 is never negative. The whole value is the
//   value rounded to the nearest integer, halves to the even one, held
//   within -32768..32767.
//
// A disagreement prints the text and both answers and aborts.
#include "numbertext.h"

#include <QString>

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Code points of UTF-16 text; a lone surrogate stands for itself.
std::vector<char32_t> CodePoints(const char16_t* units, size_t n)
{
    std::vector<char32_t> out;
    for (size_t i = 0; i < n; ++i) {
        const char32_t u = units[i];
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < n && units[i + 1] >= 0xDC00
            && units[i + 1] <= 0xDFFF) {
            out.push_back(0x10000 + ((u - 0xD800) << 10) + (units[i + 1] - 0xDC00));
            ++i;
        } else {
            out.push_back(u);
        }
    }
    return out;
}

char32_t AsAscii(char32_t c)
{
    if (c >= U'０' && c <= U'９')
        return U'0' + (c - U'０');
    switch (c) {
    case U'．':
        return U'.';
    case U'＋':
        return U'+';
    case U'－':
        return U'-';
    default:
        return c;
    }
}

bool PassedOver(char32_t c)
{
    return c == U' ' || c == U'\t' || c == U'\n' || c == U'\u3000';
}

double ReferenceValue(const std::vector<char32_t>& text)
{
    bool negative = false;
    bool signAllowed = true;
    bool pointSeen = false;
    bool anyDigit = false;
    std::string whole, fraction;
    for (char32_t raw : text) {
        const char32_t c = AsAscii(raw);
        if (PassedOver(c))
            continue;
        if (c >= U'0' && c <= U'9') {
            (pointSeen ? fraction : whole) += char(c);
            anyDigit = true;
            signAllowed = false;
        } else if ((c == U'+' || c == U'-') && signAllowed) {
            negative = c == U'-';
            signAllowed = false;
        } else if (c == U'.' && !pointSeen) {
            pointSeen = true;
            signAllowed = false;
        } else {
            break;
        }
    }
    if (!anyDigit)
        return 0.0;
    // glibc's strtod rounds correctly, to an infinity on overflow and to 0
    // or a subnormal on underflow. The program runs in the C locale.
    const std::string number = "0" + whole + "." + fraction + "0";
    const double magnitude = std::strtod(number.c_str(), nullptr);
    if (magnitude == 0.0)
        return 0.0;
    return negative ? -magnitude : magnitude;
}

std::int16_t ReferenceWhole(double value)
{
    if (value >= 32767.0)
        return 32767;
    if (value <= -32768.0)
        return -32768;
    std::fesetround(FE_TONEAREST);
    return std::int16_t(std::nearbyint(value));
}

void Report(const char* reading, const QString& text, double got, double want, int gotWhole,
            int wantWhole)
{
    std::fprintf(stderr, "\n%s reading disagrees on the text (UTF-16 units):", reading);
    for (QChar c : text)
        std::fprintf(stderr, " %04X", unsigned(c.unicode()));
    std::fprintf(stderr, "\n  NumericValue %.17g, reference %.17g\n", got, want);
    std::fprintf(stderr, "  WholeValue %d, reference %d\n", gotWhole, wantWhole);
    std::abort();
}

void Check(const char* reading, const QString& text)
{
    const double got = NumericValue(text);
    const std::vector<char32_t> points =
        CodePoints(reinterpret_cast<const char16_t*>(text.utf16()), size_t(text.size()));
    const double want = ReferenceValue(points);
    const int gotWhole = WholeValue(text);
    const int wantWhole = ReferenceWhole(want);
    const bool same = std::memcmp(&got, &want, sizeof got) == 0;  // the sign of 0 too
    if (!same || gotWhole != wantWhole)
        Report(reading, text, got, want, gotWhole, wantWhole);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Check("UTF-8", QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size)));

    std::vector<char16_t> units(size / 2);
    for (size_t i = 0; i < units.size(); ++i)
        units[i] = char16_t(data[2 * i] | (data[2 * i + 1] << 8));
    Check("UTF-16", QString(reinterpret_cast<const QChar*>(units.data()), qsizetype(units.size())));
    return 0;
}
