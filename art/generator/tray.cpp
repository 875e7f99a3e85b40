// SPDX-FileCopyrightText: 2026 ソラリム制作室
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The tray: a round plaited wooden tray seen from above, a twill of thin
// orange-brown strips inside a light bent-wood rim, white around it.

#include "drawings.h"

namespace Gen {

namespace {

constexpr int W = 278, H = 283;
constexpr float Cx = W / 2.f, Cy = H / 2.f;
constexpr float Rx = W / 2.f - 0.6f, Ry = H / 2.f - 0.6f;
constexpr float RimWidth = 5.f;
constexpr float StripWidth = 9.5f;
constexpr float Angle = 0.7854f;  // strips run on the diagonals

struct Wood {
    float r, g, b;
};
constexpr Wood Light{0.87f, 0.57f, 0.29f};
constexpr Wood Dark{0.60f, 0.32f, 0.12f};
constexpr Wood Gap{0.25f, 0.12f, 0.04f};

Rgba Scale(Wood c, float k)
{
    return {c.r * k, c.g * k, c.b * k, 1.f};
}
Rgba Lerp(Rgba a, Rgba b, float t)
{
    return {Mix(a.r, b.r, t), Mix(a.g, b.g, t), Mix(a.b, b.b, t), Mix(a.a, b.a, t)};
}

// One strip of the plait at a point: its colour before the tray's shading.
Rgba Weave(float x, float y)
{
    const float c = std::cos(Angle), s = std::sin(Angle);
    const float u = (x * c + y * s) / StripWidth + 0.37f;
    const float v = (-x * s + y * c) / StripWidth + 0.61f;
    const int i = static_cast<int>(std::floor(u)), j = static_cast<int>(std::floor(v));
    const float fu = u - i, fv = v - j;
    const int m = ((i - j) % 4 + 4) % 4;  // two over, two under, shifted each row

    const bool alongU = m < 2;
    const int strip = alongU ? j : i;
    const float across = alongU ? fv : fu;
    const float along = (alongU ? u : v) * StripWidth;
    const float phase = alongU ? (m + fu) / 2.f : ((3 - m) + fv) / 2.f;
    const uint32_t seed = alongU ? 11u : 23u;

    // Strips differ a little in tone, like split cane from different stalks.
    const float tone = 0.90f + 0.16f * Hash(strip, 0, seed);
    // Grain: long streaks along the strip, and a few darker fibres.
    const float streak = Fbm(along * 0.035f, across * 3.2f + strip * 5.1f, seed + 1u, 3);
    const float fibre = Noise(along * 0.02f, across * 9.f + strip * 3.3f, seed + 2u);
    const float fine = Noise(along * 0.05f, across * 16.f + strip * 7.7f, seed + 3u);
    float grain = Smooth(0.35f, 0.75f, streak) * 0.65f + Smooth(0.62f, 0.8f, fibre) * 0.35f
                  + Smooth(0.55f, 0.85f, fine) * 0.25f;
    grain = Clamp01(grain);
    Rgba col = Lerp(Scale(Light, tone), Scale(Dark, tone), grain);

    // Rounded across the strip, darker where it dives under its neighbour.
    const float bulge = 1.f - (2.f * across - 1.f) * (2.f * across - 1.f);
    float shade = 0.70f + 0.30f * std::sqrt(Clamp01(bulge));
    const float end = std::min(phase, 1.f - phase);
    shade *= 0.62f + 0.38f * Smooth(0.f, 0.2f, end);
    // A sheen along the middle of each raised run.
    const float sheen = Smooth(0.25f, 0.5f, bulge) * Smooth(0.1f, 0.35f, end) * 0.10f;
    col = {col.r * shade + sheen, col.g * shade + sheen * 0.8f, col.b * shade + sheen * 0.5f, 1.f};

    // Dark gaps between neighbouring strips.
    const float gapWidth = 0.085f;
    const float gap = 1.f - Smooth(0.f, gapWidth, across) * Smooth(0.f, gapWidth, 1.f - across);
    return Lerp(col, Scale(Gap, 1.f), gap);
}

Rgba TrayAt(float x, float y)
{
    const float dx = x - Cx, dy = y - Cy;
    const float q = std::sqrt((dx / Rx) * (dx / Rx) + (dy / Ry) * (dy / Ry));
    const float d = (1.f - q) * (Rx + Ry) / 2.f;  // about the distance in from the edge
    if (d < 0.f)
        return {1.f, 1.f, 1.f, 1.f};

    // Light from the top left.
    const float len = std::max(1e-3f, std::sqrt(dx * dx + dy * dy));
    const float toLight = (-dx - dy) / (len * 1.4142f);  // 1 at top left, -1 at bottom right

    if (d < RimWidth) {
        const float t = d / RimWidth;
        float k = 0.90f + 0.10f * std::sin(3.14159f * t) + 0.06f * toLight;
        // A fine grain in the bent wood, running round the rim.
        const float ang = std::atan2(dy, dx);
        k *= 0.95f + 0.07f * Fbm(ang * 60.f, t * 2.f, 41u, 3);
        Rgba rim{std::min(1.f, 1.0f * k), 0.90f * k, 0.72f * k, 1.f};
        // Fine darker lines at both edges keep the rim apart from the white
        // around it and from the plait inside it.
        const float outer = 1.f - Smooth(0.f, 0.7f, d);
        const float inner = Smooth(RimWidth - 0.9f, RimWidth, d);
        rim = Lerp(rim, {0.62f, 0.40f, 0.20f, 1.f}, outer * 0.8f);
        return Lerp(rim, {0.40f, 0.22f, 0.08f, 1.f}, inner * 0.9f);
    }

    Rgba c = Weave(dx, dy);
    // The tray is shallow: the rim shades the upper left of the bottom and
    // the far wall catches the light.
    const float wall = 1.f - Smooth(RimWidth, RimWidth + 14.f, d);
    float k = 1.f - wall * (0.22f + 0.28f * std::max(0.f, toLight))
              + wall * 0.10f * std::max(0.f, -toLight);
    // A broad soft light over the whole bottom.
    const float glow = std::sqrt((dx + 40.f) * (dx + 40.f) + (dy + 45.f) * (dy + 45.f)) / 200.f;
    k *= 1.06f - 0.14f * Clamp01(glow);
    return {c.r * k, c.g * k, c.b * k, 1.f};
}

}  // namespace

QImage DrawTray(int scale)
{
    return Render(W, H, scale, 4, TrayAt).convertToFormat(QImage::Format_RGB32);
}

}  // namespace Gen
