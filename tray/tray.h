// SPDX-FileCopyrightText: 2026 ソラリム制作室
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "module1.h"
#include "randomsource.h"
#include "traywindow.h"

#include <cstdint>

// How far the centre of a lot at this place lies from the tray circle's
// centre, in twips; the circle moves with the tray.
double DistanceFromCentre(double left, double top, int trayOffset);

// The fall test: a lot has fallen when its centre lies on the tray circle or
// beyond it.
bool IsOffTray(double left, double top, int trayOffset);

// Whether a lottery started at this offset keeps the whole tray picture
// inside the main window, whichever way it is rocked first.
bool TrayStaysInWindow(int trayOffset);

// Puts lot picture i at a random spot well inside the tray: top first, then left.
void ScatterLot(TrayWindow& window, RandomSource& random, int i);

// The main window's tray logic: rocking, falls, tally, decision, auto-rock.
class Tray {
public:
    Tray(TrayWindow& window, Module1& lottery, RandomSource& random);

    std::int16_t TrayOffset() const { return m_trayOffset; }
    TrayWindow& Window() { return m_window; }

    // Puts the lots of a finished set-up on the tray and opens play: each lot
    // in play shown with its text and scattered, the others hidden, earlier
    // answers unmarked, the rock buttons enabled when there is a lot to rock.
    void StartLottery();

    void Command1Click(int index);  // rock left (0) or right (1)
    void Command2Click();           // auto on / off
    void Timer1Timer();             // one auto-rock tick

    // True while a rocking step runs, message boxes included.
    bool InStep() const { return m_inStep; }

private:
    void SettleTray();
    void Shift(int index);
    void Jostle();
    void CheckFalls();
    void ReportFall();

    TrayWindow& m_window;
    Module1& m_lottery;
    RandomSource& m_random;
    std::int16_t m_trayOffset = 0;
    bool m_inStep = false;
};
