// SPDX-FileCopyrightText: 2026 ソラリム制作室
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The tray and the lots on the main window, in twips.
namespace TrayGeometry {
// The main window's client area, which the tray picture should not leave.
inline constexpr int ClientWidth = 4680;
inline constexpr int ClientHeight = 4650;

inline constexpr int TrayLeft = 240;  // Image1 left when TrayOffset is 0
inline constexpr int TrayTop = 120;
inline constexpr int TrayWidth = 4170;
inline constexpr int TrayHeight = 4245;

// The circle is centred at the picture's load-time left plus the radius, not
// at its horizontal centre: the fall test has always measured it so.
inline constexpr double CentreX = 2362.5;  // plus TrayOffset
inline constexpr double CentreY = 2242.5;
inline constexpr double Radius = 2122.5;

inline constexpr int LotSize = 270;
inline constexpr int LotHalf = 135;

inline constexpr float ScatterBase = 1680.0f;
inline constexpr float ScatterSpan = 1215.0f;

inline constexpr int RockStep = 50;
inline constexpr float JostleSpan = 200.0f;
}  // namespace TrayGeometry

// How far the centre of a lot at this place lies from the tray circle's
// centre, in twips; the circle moves with the tray.
double DistanceFromCentre(double left, double top, int trayOffset);

// The fall test: a lot has fallen when its centre lies on the tray circle or
// beyond it.
bool IsOffTray(double left, double top, int trayOffset);

// Whether a lottery started at this offset keeps the whole tray picture
// inside the main window, whichever way it is rocked first.
bool TrayStaysInWindow(int trayOffset);
