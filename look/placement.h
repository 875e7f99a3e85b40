// SPDX-FileCopyrightText: 2026 ソラリム制作室
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include <functional>

class QScreen;
class QWidget;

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

// Makes a window about to be shown usable beside the application-modal
// window open now (the start-up wizard), as its transient; once that one has
// gone it stands on its own. Nothing when no modal window is open.
void StayUsableOverModal(QWidget* window);

// Runs once, when the window is first shown: its native window exists then,
// but it is not on screen yet, so it can be sized and placed without a jump.
void OnFirstShow(QWidget* window, std::function<void()> first);
