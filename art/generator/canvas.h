// SPDX-FileCopyrightText: 2026 ソラリム制作室
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Small building blocks shared by the drawings: deterministic noise, a grey
// float canvas for ink work, and supersampled per-pixel rendering.

#include <QColor>
#include <QImage>
#include <QString>

#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

namespace Gen {

inline float Clamp01(float v)
{
    return v < 0.f ? 0.f : (v > 1.f ? 1.f : v);
}
inline float Mix(float a, float b, float t)
{
    return a + (b - a) * t;
}
inline float Smooth(float e0, float e1, float x)
{
    const float t = Clamp01((x - e0) / (e1 - e0));
    return t * t * (3.f - 2.f * t);
}

// Integer hash to [0, 1); the seed keeps unrelated features apart.
inline float Hash(int x, int y, uint32_t seed)
{
    uint32_t h = static_cast<uint32_t>(x) * 0x8da6b343u ^ static_cast<uint32_t>(y) * 0xd8163841u
                 ^ seed * 0xcb1ab31fu;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return static_cast<float>(h & 0xffffffu) / 16777216.f;
}

// Smooth value noise in [0, 1).
float Noise(float x, float y, uint32_t seed);
// Fractal sum of noise octaves, about [0, 1).
float Fbm(float x, float y, uint32_t seed, int octaves = 4);

// A seeded random stream for placing things.
class Random {
public:
    explicit Random(uint32_t seed) : state_(seed * 2654435761u + 1u) {}
    float Next()  // [0, 1)
    {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_ & 0xffffffu) / 16777216.f;
    }
    float Range(float lo, float hi) { return lo + (hi - lo) * Next(); }

private:
    uint32_t state_;
};

struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;  // straight alpha, 0..1
};

inline Rgba Over(Rgba top, Rgba under)
{
    const float a = top.a + under.a * (1.f - top.a);
    if (a <= 0.f)
        return {};
    auto ch = [&](float t, float u) { return (t * top.a + u * under.a * (1.f - top.a)) / a; };
    return {ch(top.r, under.r), ch(top.g, under.g), ch(top.b, under.b), a};
}

// Renders an image of logical size w x h at the given scale, averaging n x n
// samples of f(x, y) per pixel, x and y in logical units.
QImage Render(int w, int h, int scale, int n, const std::function<Rgba(float, float)>& f);

// A grey working canvas in logical units times scale, values 0..1.
struct Gray {
    int w = 0, h = 0;
    std::vector<float> v;
    Gray() = default;
    Gray(int width, int height, float fill = 0.f)
        : w(width), h(height), v(size_t(width) * height, fill)
    {
    }
    float& at(int x, int y) { return v[size_t(y) * w + x]; }
    float at(int x, int y) const { return v[size_t(y) * w + x]; }
    float Sample(int x, int y) const  // clamped to the edges
    {
        x = x < 0 ? 0 : (x >= w ? w - 1 : x);
        y = y < 0 ? 0 : (y >= h ? h - 1 : y);
        return at(x, y);
    }
};

// Blurs in place with three box passes (close to a Gaussian of that radius).
void Blur(Gray& g, float radius);
// The alpha of an ARGB image as a grey canvas.
Gray AlphaOf(const QImage& img);
// A transparent ARGB canvas to paint masks on with QPainter.
QImage MaskCanvas(int w, int h);
// Grey canvas to an opaque grey image.
QImage ToImage(const Gray& g);

// Saves or stops the program with a message.
void Save(const QImage& img, const QString& path);

}  // namespace Gen
