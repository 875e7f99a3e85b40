// SPDX-FileCopyrightText: 2026 ソラリム制作室
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The application icon: the character for "lot" in black on cream inside a
// red square frame; and the series logo, a brush circle on an indigo tile.

#include "drawings.h"

#include <QPainter>
#include <QPainterPath>

namespace Gen {

namespace {

const QColor FrameDark(118, 14, 12);
const QColor FrameRed(206, 36, 28);
const QColor Cream(248, 240, 214);

// At 16 pixels the full character is a smudge. The small icon shows only
// the bamboo crown it is written under, which is a character (bamboo) of
// its own and stays sharp in single pixels.
constexpr const char* Bamboo[12] = {
    "............", "..#.....#...", ".#####.#####", "#...#.#...#.", "....#.....#.", "....#.....#.",
    "....#.....#.", "....#.....#.", "....#.....#.", "....#.....#.", "....#...##..", "............",
};

// The ink of a text drawn with the font's hinting, moved by whole pixels so
// its inked part sits in the middle of the box.
QImage HintedGlyph(const QString& text, const QString& family, int pixelSize, QSize size)
{
    QImage layer = MaskCanvas(size.width(), size.height());
    {
        QPainter p(&layer);
        QFont font(family);
        font.setPixelSize(pixelSize);
        font.setHintingPreference(QFont::PreferFullHinting);
        p.setFont(font);
        p.setPen(Qt::black);
        p.drawText(QRect(QPoint(0, 0), size), Qt::AlignCenter, text);
    }
    int left = size.width(), right = -1, top = size.height(), bottom = -1;
    for (int y = 0; y < layer.height(); ++y)
        for (int x = 0; x < layer.width(); ++x)
            if (qAlpha(layer.pixel(x, y)) > 24) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    const int dx = (size.width() - 1 - right - left) / 2,
              dy = (size.height() - 1 - bottom - top) / 2;
    QImage moved = MaskCanvas(size.width(), size.height());
    QPainter p(&moved);
    p.drawImage(dx, dy, layer);
    return moved;
}

}  // namespace

QImage DrawIcon(int size)
{
    QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);

    // Frame: a dark outer line, the red band, a dark inner line; whole
    // pixels at every size so the edges stay sharp.
    const qreal u = size / 32.0;
    const int line = std::max(1, qRound(u)), band = std::max(1, qRound(2 * u));
    const int inset = 2 * line + band;
    const QRect all(0, 0, size, size);
    p.fillRect(all, FrameDark);
    const QRect red = all.adjusted(line, line, -line, -line);
    if (size >= 48) {
        // Larger sizes can afford a little relief on the band.
        QLinearGradient g(red.topLeft(), red.bottomRight());
        g.setColorAt(0, FrameRed.lighter(118));
        g.setColorAt(1, FrameRed.darker(112));
        p.fillRect(red, g);
    } else {
        p.fillRect(red, FrameRed);
    }
    p.fillRect(all.adjusted(line + band, line + band, -line - band, -line - band), FrameDark);
    const QRect ground = all.adjusted(inset, inset, -inset, -inset);
    if (size >= 48) {
        QRadialGradient g(ground.center() - QPoint(ground.width() / 5, ground.height() / 5),
                          ground.width());
        g.setColorAt(0, Cream.lighter(103));
        g.setColorAt(1, Cream.darker(106));
        p.fillRect(ground, g);
    } else {
        p.fillRect(ground, Cream);
    }

    if (size <= 16) {
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 12; ++x)
                if (Bamboo[y][x] == '#')
                    p.fillRect(ground.left() + x, ground.top() + y, 1, 1, Qt::black);
    } else if (size <= 32) {
        // Hinted, so the many strokes land on pixels.
        p.drawImage(ground.topLeft(), HintedGlyph(QStringLiteral("籤"), MinchoFamily(),
                                                  ground.height() + 1, ground.size()));
    } else {
        QFont font(MinchoFamily());
        font.setPixelSize(200);
        QPainterPath path;
        path.addText(0, 0, font, QStringLiteral("籤"));
        const QRectF b = path.boundingRect();
        const QRectF box = QRectF(ground).adjusted(u, u, -u, -u);
        const qreal k = std::min(box.width() / b.width(), box.height() / b.height());
        QTransform t;
        t.translate(box.center().x(), box.center().y());
        t.scale(k, k);
        t.translate(-b.center().x(), -b.center().y());
        // A hair of outline thickens the strokes to a brush's weight.
        p.setPen(QPen(Qt::black, 0.35 * u));
        p.setBrush(Qt::black);
        p.drawPath(t.map(path));
    }
    p.end();
    return img;
}

QImage DrawLogo(int scale)
{
    const int size = 32 * scale;
    QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(scale, scale);

    // An indigo tile with rounded corners.
    QLinearGradient g(0, 0, 0, 32);
    g.setColorAt(0, QColor(60, 80, 132));
    g.setColorAt(1, QColor(28, 38, 76));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRoundedRect(QRectF(0, 0, 32, 32), 6, 6);

    // A circle written in one stroke of the brush: pressed down hard where
    // it starts at the upper left, going round clockwise and thinning out
    // before it closes.
    const QPointF c(16, 16.4);
    const qreal radius = 9.4;
    const qreal start = 140, sweep = -315;  // degrees
    QPolygonF outer, inner;
    const int steps = 180;
    for (int i = 0; i <= steps; ++i) {
        const qreal t = qreal(i) / steps;
        const qreal a = qDegreesToRadians(start + sweep * t);
        const qreal w =
            3.6 * (1.0 - 0.78 * std::pow(t, 1.4)) * (0.8 + 0.2 * Smooth(0.f, 0.08f, float(t)));
        const QPointF dir(std::cos(a), -std::sin(a));
        outer << c + dir * (radius + w / 2);
        inner.prepend(c + dir * (radius - w / 2));
    }
    QPainterPath stroke;
    stroke.addPolygon(outer + inner);
    stroke.closeSubpath();
    // The round blot where the brush first touched.
    const qreal a0 = qDegreesToRadians(start);
    stroke.addEllipse(c + QPointF(std::cos(a0), -std::sin(a0)) * radius, 1.55, 1.55);
    stroke.setFillRule(Qt::WindingFill);
    p.setBrush(QColor(244, 236, 214));
    p.drawPath(stroke);
    // A vermilion sun inside it.
    p.setBrush(QColor(222, 64, 40));
    p.drawEllipse(QPointF(18.4, 14.2), 2.6, 2.6);
    p.end();
    return img;
}

}  // namespace Gen
