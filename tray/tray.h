// SPDX-FileCopyrightText: 2026 ソラリム制作室
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "messageboxes.h"
#include "module1.h"
#include "randomsource.h"
#include "trayview.h"

#include <QStringList>
#include <QTimer>

#include <cstdint>

// The lottery and its rules: rocking, falls, tally, decision and auto-rock,
// with the lottery's whole state, its 100 ms timer and the seeding of its
// random source. Boxes go to the desktop; a view, when there is one, is told
// what to draw.
class Tray {
public:
    Tray(MessageBoxes& boxes, RandomSource& random);
    Tray(const Tray&) = delete;
    Tray& operator=(const Tray&) = delete;

    // The window that draws the lottery, or none. A new view is told
    // everything at once.
    void SetView(TrayView* view);

    const Module1& State() const { return m_state; }
    // Puts a lottery back as it was, the view redrawn; auto runs if it was
    // on. A state that play could never lead to is refused and nothing
    // changes.
    [[nodiscard]] bool Restore(const Module1& state);

    // The wizard's Finish: writes the lottery, seeds the random source
    // afresh, puts the lots on the tray and opens play (each lot shown with
    // its text and scattered, the others hidden, earlier answers unmarked,
    // every count at 0, the rock buttons enabled when there is a lot to rock).
    void StartLottery(const QStringList& lotNames, std::int16_t decideCount);
    // The same from a given seed: with the same lots, decide count, offset
    // and presses, a lottery plays again exactly as it went.
    void StartLottery(const QStringList& lotNames, std::int16_t decideCount, std::uint64_t seed);
    // What the present lottery was seeded with.
    std::uint64_t Seed() const { return m_seed; }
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

private:
    // Tests look at the timer and deliver its ticks; none can start or stop it.
    friend class TrayTimerProbe;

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

    MessageBoxes& m_boxes;
    RandomSource& m_random;
    TrayView* m_view = nullptr;
    Module1 m_state;
    std::uint64_t m_seed = 0;
    QTimer m_timer;
    bool m_inStep = false;
};
