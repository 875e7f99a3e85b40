// SPDX-FileCopyrightText: 2026 ソラリム制作室
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The wizard's five banners: grey ink paintings on mottled paper, one for
// each page, all drawn in logical pixels times the scale.

#include "drawings.h"

#include <QPainter>
#include <QPainterPath>

namespace Gen {

namespace {

constexpr int W = 78, H = 274;

// A grey canvas in device pixels with its scale, for ink work.
struct Sheet {
    int scale;
    Gray g;
    explicit Sheet(int s) : scale(s), g(W * s, H * s) {}
    // Logical coordinates of a device pixel's centre.
    float X(int x) const { return (x + 0.5f) / scale; }
    float Y(int y) const { return (y + 0.5f) / scale; }
};

// Mottled grey paper, a little lighter toward the top.
void Paper(Sheet& s, uint32_t seed, float top = 0.84f, float bottom = 0.74f)
{
    for (int y = 0; y < s.g.h; ++y)
        for (int x = 0; x < s.g.w; ++x) {
            const float lx = s.X(x), ly = s.Y(y);
            float v = Mix(top, bottom, Smooth(0.f, 1.f, ly / H));
            v += (Fbm(lx / 22.f, ly / 22.f, seed, 4) - 0.5f) * 0.07f;
            // Fine grain of the paper's fibre, no direction to it.
            v -= (Fbm(lx / 1.1f, ly / 1.1f, seed + 3u, 2) - 0.5f) * 0.03f;
            // Edges a shade darker, as mounted paper is.
            const float edge = std::min({lx, ly, W - lx, H - ly});
            v -= (1.f - Smooth(0.f, 6.f, edge)) * 0.05f;
            s.g.at(x, y) = v;
        }
}

// A mask of painted shapes, drawn with QPainter in logical coordinates.
template <typename F> Gray Mask(const Sheet& s, F paint)
{
    QImage img = MaskCanvas(s.g.w, s.g.h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(s.scale, s.scale);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    paint(p);
    p.end();
    return AlphaOf(img);
}

// The outline of one character of a brush font, scaled to fit the box and
// centred in it; a stretch above 1 draws it taller, as a banner allows.
QPainterPath Glyph(const QString& text, const QString& family, const QRectF& box,
                   qreal stretch = 1.0)
{
    QFont font(family);
    font.setPixelSize(200);
    QPainterPath path;
    path.addText(0, 0, font, text);
    const QRectF b = path.boundingRect();
    const qreal k = std::min(box.width() / b.width(), box.height() / (b.height() * stretch));
    QTransform t;
    t.translate(box.center().x(), box.center().y());
    t.scale(k, k * stretch);
    t.translate(-b.center().x(), -b.center().y());
    return t.map(path);
}

// A character at a fixed size, centred on a point; unlike Glyph the size
// does not depend on the character's own bounds.
QPainterPath Character(const QString& text, const QString& family, qreal size, QPointF centre)
{
    QFont font(family);
    font.setPixelSize(200);
    QPainterPath path;
    path.addText(0, 0, font, text);
    const QFontMetricsF fm(font);
    const qreal k = size / 200.0;
    QTransform t;
    t.translate(centre.x(), centre.y());
    t.scale(k, k);
    t.translate(-fm.horizontalAdvance(text) / 2, fm.descent() - fm.height() / 2);
    return t.map(path);
}

// Lays ink of the given darkness through a mask. The ink soaks a little
// into the paper around the strokes and is never perfectly even.
void Ink(Sheet& s, const Gray& mask, float tone, float strength, uint32_t seed, float bleed = 0.9f)
{
    Gray soak = mask;
    Blur(soak, bleed * s.scale);
    for (int y = 0; y < s.g.h; ++y)
        for (int x = 0; x < s.g.w; ++x) {
            const float lx = s.X(x), ly = s.Y(y);
            const float grain = 0.88f + 0.12f * Fbm(lx / 3.f, ly / 3.f, seed, 3);
            const float m = std::max(mask.at(x, y) * grain, soak.at(x, y) * 0.35f);
            float& v = s.g.at(x, y);
            v = Mix(v, tone, Clamp01(m * strength));
        }
}

// A soft cloud of wash, darkening (or with a tone above the paper's,
// lightening) through a mask blurred by the given radius.
void Wash(Sheet& s, Gray mask, float radius, float tone, float strength, uint32_t seed)
{
    Blur(mask, radius * s.scale);
    for (int y = 0; y < s.g.h; ++y)
        for (int x = 0; x < s.g.w; ++x) {
            const float n = 0.7f + 0.6f * Fbm(s.X(x) / 10.f, s.Y(y) / 10.f, seed, 3);
            float& v = s.g.at(x, y);
            v = Mix(v, tone, Clamp01(mask.at(x, y) * strength * n));
        }
}

// A red-less seal: a small dark square with a pale frame and mark inside.
void Seal(Sheet& s, QPointF topLeft, qreal size, uint32_t seed)
{
    const QRectF r(topLeft, QSizeF(size, size));
    Ink(s, Mask(s, [&](QPainter& p) { p.drawRoundedRect(r, 0.8, 0.8); }), 0.28f, 0.95f, seed, 0.4f);
    const Gray inner = Mask(s, [&](QPainter& p) {
        QPainterPath frame;
        frame.addRect(r.adjusted(1.2, 1.2, -1.2, -1.2));
        frame.addRect(r.adjusted(2.0, 2.0, -2.0, -2.0));
        p.drawPath(frame);
        p.drawPath(Glyph(QStringLiteral("神"), KouzanFamily(), r.adjusted(2.6, 2.6, -2.6, -2.6)));
    });
    Ink(s, inner, 0.78f, 0.85f, seed + 1u, 0.3f);
}

// One vertical brush stroke: entered at an angle at the top, a long body,
// and a dry, split tail where the brush runs out of ink.
Gray VerticalStroke(const Sheet& s, float cx, float top, float bottom, float halfWidth,
                    uint32_t seed)
{
    Gray m(s.g.w, s.g.h);
    const float len = bottom - top;
    for (int y = 0; y < m.h; ++y)
        for (int x = 0; x < m.w; ++x) {
            const float lx = s.X(x), ly = s.Y(y);
            const float t = (ly - top) / len;
            float ink = 0.f;
            // The brush comes down from the upper left: the top is cut on a
            // slant and swells into a shoulder on the right.
            const float below = ly - top - 0.5f * (lx - (cx - halfWidth));
            if (below > -1.f && t < 1.02f) {
                const float head =
                    std::exp(-std::pow((ly - top - 1.8f * halfWidth) / (halfWidth * 1.4f), 2.f));
                const float c = cx + 0.8f * std::sin(t * 3.1f) - 0.6f * t + 0.5f * halfWidth * head;
                float w = halfWidth
                          * (1.f - 0.15f * Smooth(0.f, 0.5f, t) + 0.05f * Smooth(0.6f, 0.9f, t));
                w *= (1.f + 0.35f * head) * (1.f + 0.1f * (Noise(ly / 4.f, 0, seed) - 0.5f));
                w *= 1.f - Smooth(0.93f, 1.02f, t) * 0.7f;
                float edge =
                    w - std::abs(lx - c) + (Noise(ly / 0.8f, lx / 3.f, seed + 1u) - 0.5f) * 0.7f;
                // A soft minimum rounds the corner of the shoulder.
                const float k = 0.25f * halfWidth;
                edge = -k * std::log(std::exp(-edge / k) + std::exp(-below / k));
                ink = Smooth(-0.5f, 0.5f, edge * s.scale / std::max(1.f, float(s.scale)));
                // Dry brush: hairs part into streaks toward the end.
                const float dry = Smooth(0.55f, 1.f, t);
                const float streak = Noise((lx - c) * 1.6f, ly / 16.f, seed + 2u);
                ink *= 1.f - dry * Smooth(0.55f - 0.35f * dry, 0.75f - 0.35f * dry, streak);
            }
            m.at(x, y) = ink;
        }
    return m;
}

// A folded paper lot seen small, as on the main tray: outline and flap.
void SmallLot(Sheet& s, QPointF centre, qreal size, qreal angle, float fade, uint32_t seed)
{
    const QRectF paper(-size * 0.4, -size * 0.5, size * 0.8, size);
    QTransform t;
    t.translate(centre.x(), centre.y());
    t.rotate(angle);
    const QPolygonF body = t.map(QPolygonF(paper));
    const QPolygonF flap = t.map(QPolygonF{paper.topLeft(), paper.topRight(), {0, size * 0.08}});
    Ink(s, Mask(s, [&](QPainter& p) { p.drawPolygon(body.translated(1.2, 1.4)); }), 0.35f,
        0.4f * fade, seed, 1.0f);
    Ink(s, Mask(s, [&](QPainter& p) { p.drawPolygon(body); }), 0.97f, fade, seed + 1u, 0.2f);
    Ink(s, Mask(s, [&](QPainter& p) { p.drawPolygon(flap); }), 0.80f, fade, seed + 2u, 0.2f);
    const Gray lines = Mask(s, [&](QPainter& p) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(Qt::black, 0.7));
        p.drawPolygon(body);
        p.drawPolyline(flap);
    });
    Ink(s, lines, 0.30f, 0.9f * fade, seed + 3u, 0.3f);
}

// Entry 1: the character for "lot" in large calligraphy, signed and sealed.
void Banner1(Sheet& s)
{
    Paper(s, 101u);
    Wash(s, Mask(s, [](QPainter& p) { p.drawEllipse(QPointF(39, 100), 32, 44); }), 14.f, 0.62f,
         0.55f, 102u);
    Ink(s,
        Mask(s,
             [](QPainter& p) {
                 p.drawPath(
                     Glyph(QStringLiteral("籤"), SosekiFamily(), QRectF(2, 40, 74, 124), 1.3));
             }),
        0.07f, 1.f, 103u);
    const Gray sign = Mask(s, [](QPainter& p) {
        p.drawPath(Character(QStringLiteral("神"), SosekiFamily(), 15, {56, 186}));
        p.drawPath(Character(QStringLiteral("籤"), SosekiFamily(), 15, {56, 203}));
    });
    Ink(s, sign, 0.30f, 0.9f, 104u, 0.6f);
    Seal(s, {50, 216}, 12, 105u);
}

// Entry 2: numerals, one, two, three, down the banner.
void Banner2(Sheet& s)
{
    Paper(s, 201u);
    Wash(s, Mask(s, [](QPainter& p) { p.drawRect(QRectF(10, 20, 58, 236)); }), 16.f, 0.66f, 0.45f,
         202u);
    const Gray numerals = Mask(s, [](QPainter& p) {
        p.drawPath(Glyph(QStringLiteral("一"), SosekiFamily(), QRectF(9, 30, 62, 40)));
        p.drawPath(Glyph(QStringLiteral("二"), SosekiFamily(), QRectF(11, 82, 56, 58)));
        p.drawPath(Glyph(QStringLiteral("三"), SosekiFamily(), QRectF(9, 158, 60, 76)));
    });
    Ink(s, numerals, 0.10f, 1.f, 203u);
}

// Entry 3: a long strip of paper, creased where it was folded, with one
// vertical stroke of the brush down it.
void Banner3(Sheet& s)
{
    Paper(s, 301u);
    const QPolygonF strip =
        QTransform().translate(39, 137).rotate(2.0).map(QPolygonF(QRectF(-17, -124, 34, 248)));
    Wash(s, Mask(s, [&](QPainter& p) { p.drawPolygon(strip.translated(2.5, 3)); }), 3.f, 0.40f,
         0.55f, 302u);
    Ink(s, Mask(s, [&](QPainter& p) { p.drawPolygon(strip); }), 0.95f, 1.f, 303u, 0.2f);
    // Creases: every second panel of the fold turned a little from the light.
    for (int k = 0; k < 5; ++k) {
        const qreal y0 = -124 + 248.0 * k / 5, y1 = -124 + 248.0 * (k + 1) / 5;
        const QPolygonF panel = QTransform().translate(39, 137).rotate(2.0).map(
            QPolygonF(QRectF(-17, y0, 34, y1 - y0)));
        const Gray m = Mask(s, [&](QPainter& p) { p.drawPolygon(panel); });
        Ink(s, m, k % 2 ? 0.925f : 0.965f, 1.f, 304u + k, 0.1f);
    }
    Ink(s, VerticalStroke(s, 40.f, 46.f, 222.f, 4.6f, 305u), 0.08f, 1.f, 306u, 0.7f);
}

// Entry 4: a dark round tray, tipped, with lots sliding off it and falling.
void Banner4(Sheet& s)
{
    Paper(s, 401u);
    const QPointF c(37, 58);
    const qreal rx = 33, ry = 12.5, tilt = 12;  // the right side dips
    auto disc = [&](QPointF centre, qreal dx, qreal dy) {
        return Mask(s, [=](QPainter& p) {
            p.translate(centre);
            p.rotate(tilt);
            p.drawEllipse(QPointF(0, 0), dx, dy);
        });
    };
    // Its shadow, then its side, then its top with the weave hinted at.
    Wash(s, disc(c + QPointF(2, 15), rx, ry), 5.f, 0.45f, 0.6f, 402u);
    Ink(s, disc(c + QPointF(0, 4), rx, ry), 0.10f, 1.f, 403u, 0.6f);
    Ink(s, disc(c, rx, ry), 0.20f, 1.f, 404u, 0.5f);
    const Gray weave = Mask(s, [&](QPainter& p) {
        p.translate(c);
        p.rotate(tilt);
        QPainterPath clip;
        clip.addEllipse(QPointF(0, 0), rx - 2.5, ry - 1.5);
        p.setClipPath(clip);
        p.setPen(QPen(Qt::black, 0.6));
        for (qreal x = -rx * 2; x < rx * 2; x += 3.2) {
            p.drawLine(QPointF(x, -ry), QPointF(x + ry * 1.2, ry));
            p.drawLine(QPointF(x, -ry), QPointF(x - ry * 1.2, ry));
        }
    });
    Ink(s, weave, 0.32f, 0.55f, 405u, 0.2f);
    const Gray rim = Mask(s, [&](QPainter& p) {
        p.translate(c);
        p.rotate(tilt);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(Qt::black, 1.1));
        p.drawEllipse(QPointF(0, 0), rx - 0.8, ry - 0.6);
    });
    Ink(s, rim, 0.55f, 0.9f, 406u, 0.3f);

    // Lots: one still on the tray, one tipping over its low edge, the rest
    // dropping away, each with a blur of its fall above it.
    SmallLot(s, {22, 50}, 9, 75, 1.f, 410u);
    SmallLot(s, {60, 70}, 9, 30, 1.f, 414u);
    struct Drop {
        QPointF at;
        qreal size, angle;
    };
    const Drop drops[] = {{{58, 104}, 9.5, -20},
                          {{44, 142}, 10, 55},
                          {{56, 180}, 10, -35},
                          {{36, 216}, 10.5, 20},
                          {{50, 252}, 10.5, -60}};
    uint32_t seed = 420u;
    for (const Drop& d : drops) {
        const Gray trail = Mask(
            s, [&](QPainter& p) { p.drawRect(QRectF(d.at + QPointF(-3, -18), QSizeF(6, 11))); });
        Wash(s, trail, 2.5f, 0.55f, 0.45f, seed++);
        SmallLot(s, d.at, d.size, d.angle, 1.f, seed);
        seed += 4;
    }
}

// Entry 5: "done" in dark brush over a faint page of running script.
void Banner5(Sheet& s)
{
    Paper(s, 501u);
    const QString text =
        QStringLiteral("心静かに盆を揺らせば籤は自ずと落ちて神意を告げる数を重ねて定まる");
    const Gray script = Mask(s, [&](QPainter& p) {
        int i = 0;
        for (qreal x : {66.0, 47.0, 28.0, 9.0})
            for (qreal y = 14; y < H - 8; y += 17.5)
                p.drawPath(Character(text.mid(i++ % text.size(), 1), SosekiFamily(), 14, {x, y}));
    });
    Ink(s, script, 0.62f, 0.55f, 502u, 0.5f);
    // The great character sits in a clearing of its own.
    const QPainterPath done = Glyph(QStringLiteral("完"), SosekiFamily(), QRectF(2, 88, 74, 100));
    Wash(s, Mask(s, [&](QPainter& p) { p.drawPath(done); }), 7.f, 0.84f, 0.9f, 503u);
    Ink(s, Mask(s, [&](QPainter& p) { p.drawPath(done); }), 0.06f, 1.f, 504u, 1.1f);
    Seal(s, {56, 196}, 11, 505u);
}

}  // namespace

QImage DrawWizard(int entry, int scale)
{
    Sheet s(scale);
    switch (entry) {
    case 1:
        Banner1(s);
        break;
    case 2:
        Banner2(s);
        break;
    case 3:
        Banner3(s);
        break;
    case 4:
        Banner4(s);
        break;
    default:
        Banner5(s);
        break;
    }
    return ToImage(s.g).convertToFormat(QImage::Format_Grayscale8);
}

}  // namespace Gen
