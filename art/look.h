// SPDX-FileCopyrightText: 2026 ソラリム制作室
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QRect>
#include <QWidget>

// How the windows are laid out and drawn: the twips grid they were designed
// on, the two faces, the old-style colours and the etched rule.

namespace Twips {
inline constexpr int PerPixel = 15;

// Nearest pixel; bounded far beyond any screen so that any float converts.
int Px(double twips);
inline QPoint Point(double x, double y) { return {Px(x), Px(y)}; }
inline QSize Size(double w, double h) { return {Px(w), Px(h)}; }
inline QRect Rect(double x, double y, double w, double h) { return {Point(x, y), Size(w, h)}; }
}  // namespace Twips

// Each face is followed by the free one that replaces it on this desktop: a
// lone family name would fall back to a Latin font and change the spacing.
// Then comes the colour emoji face, for what neither of them draws.
enum class Face { Gothic, Mincho };
QFont UiFont(Face face, qreal pointSize, bool bold = false);
// The face of buttons, boxes and the main window.
inline QFont UiFont() { return UiFont(Face::Gothic, 9.0); }

// Colours written the old way, as &H00BBGGRR&.
inline QColor FromBgr(unsigned bgr)
{
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}
void SetTextColour(QWidget* widget, const QColor& colour);

// Where a window of this outer size goes when it is centred in an area: a
// window larger than the area starts at the area's top left, so that its
// title bar and its close box stay on the screen.
QPoint Centred(const QSize& outer, const QRect& area);

// Centres a top-level window on its screen's free area, frame included. A
// frame the platform does not know yet is borrowed from a window already on
// screen: the desktop draws the same frame around each.
void CentreOnScreen(QWidget* window);
// Centres a top-level window over another one, kept inside the free area of
// that one's screen.
void CentreOver(QWidget* window, const QWidget* over);
// Makes a resizable top-level window, frame included, no larger than the
// free area of a screen: on a small or magnified screen it opens whole.
void FitOnScreen(QWidget* window, const QScreen* screen);

// A plain widget window reads as a pane to a screen reader; windows of the
// class named here are announced as the dialogs they are.
void AnnounceAsDialog(const QString& className);
// The same for a window that is neither a main window nor a dialog: it is
// announced as a window of its own.
void AnnounceAsWindow(const QString& className);
// A widget of the class named here is announced as a notification: a screen
// reader speaks it each time it appears. It is named by its accessible name.
void AnnounceAsNotification(const QString& className);

// One line of a rule across a window, in a colour of the palette so that it
// follows the desktop's colours. Two of them, a dark one two pixels high and
// a light one over its lower row, make the etched rule.
class RuleLine final : public QWidget {
public:
    RuleLine(QPalette::ColorRole role, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPalette::ColorRole m_role;
};
