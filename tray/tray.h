// SPDX-FileCopyrightText: 2026 ソラリム制作室
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "desktop.h"
#include "module1.h"
#include "randomsource.h"
#include "trayview.h"

#include <QStringList>
#include <QTimer>

#include <cstdint>

// How far the centre of a lot at this place lies from the tray circle's
// centre, in twips; the circle moves with the tray.
double DistanceFromCentre(double left, double top, int trayOffset);

// The fall test: a lot has fallen when its centre lies on the tray circle or
// beyond it.
bool IsOffTray(double left, double top, int trayOffset);

// Puts lot i at a random spot well inside the tray: top drawn first, then left.
void ScatterLot(Module1& state, RandomSource& random, int i);

// Whether a lottery started at this offset keeps the whole tray picture
// inside the main window, whichever way it is rocked first.
bool TrayStaysInWindow(int trayOffset);

// The lottery and its rules: rocking, falls, tally, decision and auto-rock,
// with the lottery's whole state and its 100 ms timer. Boxes and beeps go to
// the desktop; a view, when there is one, is told what to draw.
class Tray {
public:
    Tray(Desktop& desktop, RandomSource& random);
    Tray(const Tray&) = delete;
    Tray& operator=(const Tray&) = delete;

    // The window that draws the lottery, or none. A new view is told
    // everything at once.
    void SetView(TrayView* view);

    const Module1& State() const { return m_state; }
    // Puts a lottery back as it was, the view redrawn; auto runs if it was on.
    void Restore(const Module1& state);

    // The wizard's Finish: writes the lottery, puts its lots on the tray and
    // opens play (each lot shown with its text and scattered, the others
    // hidden, earlier answers unmarked, the rock buttons enabled when there
    // is a lot to rock).
    void StartLottery(const QStringList& lotNames, std::int16_t decideCount);
    // The wizard closed after Finish: the auto button is enabled.
    void WizardFinished();
    // The wizard menu command: auto stops (its caption stays) and the
    // lottery is cleared for the wizard to fill again.
    void NewLottery();

    // The main window has closed: auto stops, so that no box shows over
    // what is left open.
    void WindowClosed();

    void Command1Click(int index);  // the user's press of rock left (0) or right (1)
    void Command2Click();           // auto on / off
    void Timer1Timer();             // one auto-rock tick

    // True while a rocking step runs, message boxes included.
    bool InStep() const { return m_inStep; }
    // Tests deliver a tick through it as the event loop would.
    QTimer& Timer1() { return m_timer; }

private:
    enum class Press { ByUser, ByTick };
    void Step(int index, Press press);
    void SettleTray();
    void Shift(int index, Press press);
    void Jostle();
    void CheckFalls();
    void ReportFall();
    void Scatter(int i);
    void SetTimer1(bool running);

    void ShowTray();
    void ShowLotPlace(int i);
    void ShowLot(int i);
    void ShowButtons();

    Desktop& m_desktop;
    RandomSource& m_random;
    TrayView* m_view = nullptr;
    Module1 m_state;
    QTimer m_timer;
    bool m_inStep = false;
};
