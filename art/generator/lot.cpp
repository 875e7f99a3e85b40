// SPDX-FileCopyrightText: 2026 ソラリム制作室
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The lot: a slip of white paper with its top folded down to a point, lying
// a little askew with its shadow, reduced to sixteen colours.

#include "drawings.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <array>

namespace Gen {

namespace {

constexpr int Size = 18;

// Reduces to at most `count` colours, the first one fully transparent:
// k-means in premultiplied RGBA, started from far-apart pixels so the
// result is the same on every run.
QImage Quantise(const QImage& src, int count)
{
    using V = std::array<float, 4>;
    const QImage img = src.convertToFormat(QImage::Format_ARGB32);
    std::vector<V> px;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb c = img.pixel(x, y);
            const float a = qAlpha(c) / 255.f;
            px.push_back({qRed(c) / 255.f * a, qGreen(c) / 255.f * a, qBlue(c) / 255.f * a, a});
        }
    auto dist = [](const V& p, const V& q) {
        float d = 0;
        for (int i = 0; i < 4; ++i)
            d += (p[i] - q[i]) * (p[i] - q[i]);
        return d;
    };
    std::vector<V> centres{{0, 0, 0, 0}};
    while (static_cast<int>(centres.size()) < count) {
        float best = -1;
        V pick{};
        for (const V& p : px) {
            float d = 1e9f;
            for (const V& c : centres)
                d = std::min(d, dist(p, c));
            if (d > best) {
                best = d;
                pick = p;
            }
        }
        if (best <= 1e-6f)
            break;
        centres.push_back(pick);
    }
    std::vector<int> label(px.size());
    for (int iter = 0; iter < 30; ++iter) {
        for (size_t i = 0; i < px.size(); ++i) {
            int best = 0;
            for (size_t c = 1; c < centres.size(); ++c)
                if (dist(px[i], centres[c]) < dist(px[i], centres[best]))
                    best = static_cast<int>(c);
            label[i] = px[i][3] < 0.03f ? 0 : best;
        }
        std::vector<V> sum(centres.size(), V{0, 0, 0, 0});
        std::vector<int> n(centres.size(), 0);
        for (size_t i = 0; i < px.size(); ++i) {
            for (int k = 0; k < 4; ++k)
                sum[label[i]][k] += px[i][k];
            ++n[label[i]];
        }
        for (size_t c = 1; c < centres.size(); ++c)
            if (n[c] > 0)
                for (int k = 0; k < 4; ++k)
                    centres[c][k] = sum[c][k] / n[c];
    }
    QList<QRgb> table;
    for (const V& c : centres) {
        const float a = c[3];
        auto ch = [a](float v) {
            return a > 0 ? std::clamp(static_cast<int>(std::lround(v / a * 255.f)), 0, 255) : 0;
        };
        table.append(qRgba(ch(c[0]), ch(c[1]), ch(c[2]), static_cast<int>(std::lround(a * 255.f))));
    }
    QImage out(img.size(), QImage::Format_Indexed8);
    out.setColorTable(table);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            out.setPixel(x, y, label[size_t(y) * img.width() + x]);
    return out;
}

}  // namespace

// The slip before it is reduced to sixteen colours.
static QImage DrawSlip(int scale)
{
    const qreal px = 1.0 / scale;  // lines stay one device pixel wide
    // The slip in its own frame, centred: the top folded down to a point.
    const QRectF paper(-5.25, -6.6, 10.5, 13.2);
    const QPolygonF body{paper.topLeft(), paper.topRight(), paper.bottomRight(),
                         paper.bottomLeft()};
    const qreal foldY = 1.2, creaseY = 3.8;
    const QPolygonF flap{paper.topLeft(), paper.topRight(), {0, foldY}};
    // Lying a little askew, as if just dropped on the tray.
    QTransform place;
    place.translate(8.2, 7.9);
    place.rotate(-15);

    // A soft dark shadow below and to the right.
    QImage mask = MaskCanvas(Size * scale, Size * scale);
    {
        QPainter p(&mask);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(scale, scale);
        p.translate(1.4, 1.6);
        p.setTransform(place, true);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        p.drawPolygon(body);
    }
    Gray soft = AlphaOf(mask);
    Blur(soft, 0.6 * scale);
    QImage img(Size * scale, Size * scale, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            img.setPixel(x, y,
                         qPremultiply(qRgba(24, 16, 10, static_cast<int>(soft.at(x, y) * 235))));

    QImage paperLayer = MaskCanvas(Size * scale, Size * scale);
    QPainter p(&paperLayer);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(scale, scale);
    p.setTransform(place, true);
    // White paper, a touch greyer toward the bottom.
    QLinearGradient face(0, paper.top(), 0, paper.bottom());
    face.setColorAt(0, QColor(255, 255, 255));
    face.setColorAt(1, QColor(230, 230, 230));
    p.setPen(QPen(QColor(78, 78, 78), px));
    p.setBrush(face);
    p.drawPolygon(body);
    // A faint crease where the slip was folded once more.
    p.setPen(QPen(QColor(200, 200, 200), px));
    p.drawLine(QPointF(paper.left() + 1, creaseY), QPointF(paper.right() - 1, creaseY));
    // The folded-down top faces away from the light: darker toward its tip.
    QLinearGradient shade(0, paper.top(), 0, foldY);
    shade.setColorAt(0, QColor(218, 218, 218));
    shade.setColorAt(1, QColor(182, 182, 182));
    p.setBrush(shade);
    p.setPen(QPen(QColor(150, 150, 150), px));
    p.drawPolygon(flap);
    p.end();

    // The paper's own edge is hard: a pixel is paper or it is not, so no
    // pale fringe shows against the tray. The shadow stays soft.
    QPainter over(&img);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb c = qUnpremultiply(paperLayer.pixel(x, y));
            if (qAlpha(c) >= 128)
                img.setPixel(x, y, qRgb(qRed(c), qGreen(c), qBlue(c)));
        }
    over.end();
    return img;
}

QImage DrawLot(int scale)
{
    return Quantise(DrawSlip(scale), 16);
}

QImage DrawLotAnswer(int scale)
{
    // The chosen lot: the same slip with a vermilion seal pressed on it, the
    // character 神 left white in the ink, a little askew as a hand stamps it.
    QImage img = DrawSlip(scale);
    const QPointF centre(9.4, 9.6);
    const qreal radius = 5.0;
    QImage seal = MaskCanvas(Size * scale, Size * scale);
    {
        QPainter p(&seal);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(scale, scale);
        p.translate(centre);
        p.rotate(-8);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(214, 38, 26));
        p.drawEllipse(QPointF(0, 0), radius, radius);
        // At eighteen pixels the carving would only blur the red: a plain seal.
        if (scale >= 2) {
            // A fine white ring inside the rim, as on a carved round seal.
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(QColor(255, 236, 228), 0.55));
            p.drawEllipse(QPointF(0, 0), radius - 1.0, radius - 1.0);
            QFont font(MinchoFamily());
            font.setPixelSize(6);
            font.setBold(true);
            font.setHintingPreference(QFont::PreferNoHinting);
            p.setFont(font);
            p.setPen(QColor(255, 244, 238));
            p.drawText(QRectF(-3.5, -3.7, 7.0, 7.2), Qt::AlignCenter, QStringLiteral("神"));
        }
    }
    // Ink does not take evenly: a few pale flecks in the red.
    for (int y = 0; y < seal.height(); ++y)
        for (int x = 0; x < seal.width(); ++x) {
            QRgb c = qUnpremultiply(seal.pixel(x, y));
            if (qAlpha(c) == 0)
                continue;
            const float fleck = Hash(x, y, 71) < 0.08f ? 0.82f : 1.f;
            seal.setPixel(x, y,
                          qPremultiply(qRgba(qRed(c), qGreen(c), qBlue(c),
                                             static_cast<int>(qAlpha(c) * fleck))));
        }
    QPainter p(&img);
    p.drawImage(0, 0, seal);
    p.end();
    return Quantise(img, 16);
}

}  // namespace Gen
