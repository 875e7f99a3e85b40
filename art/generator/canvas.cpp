// SPDX-FileCopyrightText: 2026 ソラリム制作室
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "canvas.h"

#include <QPainter>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace Gen {

// Builds value noise by blending hashed values from the four corners of a unit cell, and supplies
// the pixel passes a drawing is made from. Ink work paints on a MaskCanvas, reads it into a Gray
// through AlphaOf, softens it in place with Blur and turns it into an image with ToImage. Render
// takes the other route and samples a colour function at each pixel. No state is kept between
// calls, so equal seeds and inputs repeat the same noise.
float Noise(float x, float y, uint32_t seed)
{
    // Floor rather than a bare cast, which would round -0.3 to 0 and leave tx negative.
    const float fx = std::floor(x), fy = std::floor(y);
    const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    float tx = x - fx, ty = y - fy;
    tx = tx * tx * (3.f - 2.f * tx);
    ty = ty * ty * (3.f - 2.f * ty);
    const float a = Hash(ix, iy, seed), b = Hash(ix + 1, iy, seed);
    const float c = Hash(ix, iy + 1, seed), d = Hash(ix + 1, iy + 1, seed);
    return Mix(Mix(a, b, tx), Mix(c, d, tx), ty);
}

// Each octave has about double the frequency and half the weight. Dividing by the summed weights
// (0.9375 for four octaves) keeps the range; octaves must be at least 1, or this is 0/0.
float Fbm(float x, float y, uint32_t seed, int octaves)
{
    float sum = 0.f, amp = 0.5f, norm = 0.f;
    for (int i = 0; i < octaves; ++i) {
        sum += amp * Noise(x, y, seed + 97u * i);
        norm += amp;
        // The offsets and the uneven factor keep the octaves' lattices from lining up.
        x = x * 2.03f + 17.1f;
        y = y * 2.03f - 5.3f;
        amp *= 0.5f;
    }
    return sum / norm;
}

QImage Render(int w, int h, int scale, int n, const std::function<Rgba(float, float)>& f)
{
    QImage img(w * scale, h * scale, QImage::Format_ARGB32);
    // Size of one subsample in logical units: scale 2 and n 4 give 1/8, so pixel 1 samples x from
    // 0.5625 to 0.9375.
    const float step = 1.f / (scale * n);
    for (int py = 0; py < img.height(); ++py) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(py));
        for (int px = 0; px < img.width(); ++px) {
            // Average premultiplied, so edges against transparency stay clean.
            float r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < n; ++sy)
                for (int sx = 0; sx < n; ++sx) {
                    const Rgba c = f((px * n + sx + 0.5f) * step, (py * n + sy + 0.5f) * step);
                    r += c.r * c.a;
                    g += c.g * c.a;
                    b += c.b * c.a;
                    a += c.a;
                }
            const float k = 1.f / (n * n);
            a *= k;
            // Equals one over the summed alpha, which undoes the premultiplying. One opaque red
            // sample among four gives full red at alpha 64; a fully transparent pixel avoids the
            // division.
            const float inv = a > 0.f ? k / a : 0.f;
            auto byte = [](float v) { return static_cast<int>(std::lround(Clamp01(v) * 255.f)); };
            line[px] = qRgba(byte(r * inv), byte(g * inv), byte(b * inv), byte(a));
        }
    }
    return img;
}

static void BoxPass(Gray& g, int r, bool horizontal)
{
    if (r <= 0)
        return;
    const int n = horizontal ? g.w : g.h, lines = horizontal ? g.h : g.w;
    // A copy of the row or column, since the results overwrite g while later windows still need
    // the old values.
    std::vector<float> src(n);
    for (int l = 0; l < lines; ++l) {
        for (int i = 0; i < n; ++i)
            src[i] = horizontal ? g.at(i, l) : g.at(l, i);
        float acc = 0.f;
        for (int i = -r; i <= r; ++i)
            acc += src[std::clamp(i, 0, n - 1)];
        for (int i = 0; i < n; ++i) {
            (horizontal ? g.at(i, l) : g.at(l, i)) = acc / (2 * r + 1);
            // Slides the window by one instead of summing it again; indexes past an end repeat the
            // edge value.
            acc += src[std::clamp(i + r + 1, 0, n - 1)] - src[std::clamp(i - r, 0, n - 1)];
        }
    }
}

void Blur(Gray& g, float radius)
{
    // At least 1, so even a radius of 0.6 still softens.
    const int r = std::max(1, static_cast<int>(std::lround(radius / 1.7f)));
    for (int i = 0; i < 3; ++i) {
        BoxPass(g, r, true);
        BoxPass(g, r, false);
    }
}

Gray AlphaOf(const QImage& img)
{
    const QImage a = img.convertToFormat(QImage::Format_ARGB32);
    Gray g(a.width(), a.height());
    for (int y = 0; y < a.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        for (int x = 0; x < a.width(); ++x)
            g.at(x, y) = qAlpha(line[x]) / 255.f;
    }
    return g;
}

QImage MaskCanvas(int w, int h)
{
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    // A new QImage is uninitialised, so it must be cleared before painting.
    img.fill(Qt::transparent);
    return img;
}

QImage ToImage(const Gray& g)
{
    QImage img(g.w, g.h, QImage::Format_RGB32);
    for (int y = 0; y < g.h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < g.w; ++x) {
            const int v = static_cast<int>(std::lround(Clamp01(g.at(x, y)) * 255.f));
            line[x] = qRgb(v, v, v);
        }
    }
    return img;
}

void Save(const QImage& img, const QString& path)
{
    if (!img.save(path, "PNG", 0)) {  // 0: the strongest compression
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::exit(1);
    }
    std::printf("%s  %dx%d\n", qPrintable(path), img.width(), img.height());
}

}  // namespace Gen
