// SPDX-FileCopyrightText: 2026 ソラリム制作室
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <functional>
#include <optional>

class QScreen;
class QWidget;

// The arithmetic of placing a window by its frame, the desktop's title bar
// and borders included; every size here is a frame's outer size.

// Where a window of this outer size goes when it is centred in an area: a
// window larger than the area starts at the area's top left, so that its
// title bar and its close box stay on the screen.
QPoint Centred(const QSize& outer, const QRect& area);
// Moved as little as it takes to lie inside the area; larger than the area,
// it starts at the area's top left.
QPoint KeptInside(const QPoint& at, const QSize& outer, const QRect& area);
// Centred over another window's frame, and kept inside the area.
QPoint CentredOver(const QSize& outer, const QRect& other, const QRect& area);
// Beside another window's frame, to its right or else to its left, its top
// level with the other's and kept inside the area. It may be made narrower,
// down to `narrowest`, to fit; nothing where neither side has that room or
// the window is taller than the area.
std::optional<QRect> Beside(const QSize& outer, int narrowest, const QRect& other,
                            const QRect& area);
// Of a screen's free area, in logical pixels at this pixel ratio, the part a
// window can be sure to cover: at a fractional scale the area's size is
// rounded to whole logical pixels, and a window that long may end a device
// pixel beyond the edge.
QRect Coverable(const QRect& area, qreal ratio);
// A frame in logical pixels, as a window's frame margins give it at this
// pixel ratio, grown to cover what rounding may have taken from its width
// and its height.
QMargins CoveringFrame(const QMargins& frame, qreal ratio);

// Placing top-level windows. A window is placed by its frame; before the
// desktop has drawn its frame, the frame is guessed from a window already on
// screen, and the window's top left is where the frame's top left goes. Once
// the desktop tells the window's own frame after its first show, the window
// is fitted and placed again with it, if it differs from the guess.

// Centres a top-level window on its screen's free area.
void CentreOnScreen(QWidget* window);
// Centres a top-level window over another one, kept inside the free area of
// that one's screen.
void CentreOver(QWidget* window, const QWidget* over);
// Puts a top-level window beside another one where that one's screen has
// room for it, narrowed down to its minimum width if need be; else it
// centres it over `otherwise`.
void PlaceBeside(QWidget* window, const QWidget* other, const QWidget* otherwise);
// Makes a resizable top-level window, frame included, no larger than the
// free area of a screen: on a small or magnified screen it opens whole.
void FitOnScreen(QWidget* window, const QScreen* screen);

// Makes a window about to be shown usable beside the application-modal
// window open now (the start-up wizard), as its transient; once that one has
// gone it stands on its own. Nothing when no modal window is open.
void StayUsableOverModal(QWidget* window);

// Shows a window of the program's own (the help, the journal) and brings it
// to the front. The first time, or once closed, it is fitted on the screen of
// `over`, made usable beside a modal window, and put beside `beside` where
// there is room, else centred over `over`; when still open it stays where the
// user left it.
void ShowOwnWindow(QWidget* window, QWidget* over, QWidget* beside);

// Runs once, when the window is first shown: its native window exists then,
// but it is not on screen yet, so it can be sized and placed without a jump.
void OnFirstShow(QWidget* window, std::function<void()> first);
