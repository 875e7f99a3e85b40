#pragma once

#include <QColor>
#include <QPalette>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QWidget>

// Window layouts are given in twips: 15 to the logical pixel.
namespace Twips {
inline constexpr int PerPixel = 15;

inline int Px(double twips) { return qRound(twips / PerPixel); }
inline QPoint Point(double x, double y) { return {Px(x), Px(y)}; }
inline QSize Size(double w, double h) { return {Px(w), Px(h)}; }
inline QRect Rect(double x, double y, double w, double h) { return {Point(x, y), Size(w, h)}; }

// Colours are written the old way, as &H00BBGGRR&.
inline QColor FromBgr(unsigned bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }

inline void SetTextColour(QWidget* w, const QColor& colour)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, colour);
    w->setPalette(p);
}
}  // namespace Twips
