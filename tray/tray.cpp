// SPDX-FileCopyrightText: 2026 ソラリム制作室
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tray.h"

#include "traygeometry.h"
#include "words.h"

#include <algorithm>
#include <cmath>

using namespace TrayGeometry;

namespace {

// Whether play could ever lead to this state; a state made by hand may not.
bool CouldArise(const Module1& s)
{
    if (s.LastLot < -1 || s.LastLot >= Module1::MaxLots)
        return false;
    for (int i = 0; i < Module1::MaxLots; ++i) {
        // Falls are counted from 0 for the lots in play only, and play stops
        // once a count reaches a decide count of 1 or more.
        const int count = s.FallCounts[i];
        if (count < 0 || (i > s.LastLot && count != 0))
            return false;
        if (s.DecideCount >= 1 && count > s.DecideCount)
            return false;
        const Module1::Lot& lot = s.Lots[i];
        if (!std::isfinite(lot.Left) || !std::isfinite(lot.Top))
            return false;
        // Only a lot on the tray is chosen.
        if (lot.Answer && !lot.Visible)
            return false;
    }
    // The timer is started by the auto button, which then reads "手動" and
    // stays enabled for as long as it runs.
    if (s.Timer1Running
        && (s.Command2Caption != Module1::AutoCaption::Manual || !s.Command2Enabled))
        return false;
    return true;
}

}  // namespace

Tray::Tray(MessageBoxes& boxes, RandomSource& random) : m_boxes(boxes), m_random(random)
{
    m_timer.setObjectName(QStringLiteral("Timer1"));
    m_timer.setInterval(100);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { Timer1Timer(); });
}

void Tray::SetView(TrayView* view)
{
    m_view = view;
    ShowTray();
    for (int i = 0; i < Module1::MaxLots; ++i) {
        ShowLot(i);
        ShowLotPlace(i);
    }
    ShowButtons();
}

bool Tray::Restore(const Module1& state)
{
    if (!CouldArise(state))
        return false;
    m_state = state;
    SetTimer1(state.Timer1Running);
    SetView(m_view);
    return true;
}

void Tray::Command1Click(int index)
{
    Step(index, Press::ByUser);
}

void Tray::Step(int index, Press press)
{
    // A tick delivered while this step waits on a message box must not start
    // a second step: it could count the fallen lot again before the decision.
    if (m_inStep)
        return;
    m_inStep = true;
    Shift(index, press);
    Jostle();
    CheckFalls();
    m_inStep = false;
}

void Tray::Shift(int index, Press press)
{
    if (index != 0 && index != 1)
        return;
    // At the 16-bit bound the offset stops; the picture stops with it.
    m_state.TrayOffset = SaturatingAdd(m_state.TrayOffset, index == 0 ? -RockStep : RockStep);
    m_state.Command1Enabled = {index == 1, index == 0};
    ShowTray();
    ShowButtons();
    // A tick leaves the focus where the user put it, on the auto button
    // say, so that the next key reaches what the user meant.
    if (m_view && press == Press::ByUser)
        m_view->FocusCommand1(index == 0 ? 1 : 0);
}

void Tray::Jostle()
{
    const int last = m_state.LastLot;
    for (int i = 0; i <= last; ++i) {
        float dy = m_random() * JostleSpan;
        const int sy = int(m_random() * 10.0f);
        if (sy <= 4)
            dy = -dy;
        float dx = m_random() * JostleSpan;
        const int sx = int(m_random() * 10.0f);
        if (sx <= 4)
            dx = -dx;
        Module1::Lot& lot = m_state.Lots.at(i);
        lot.Left = lot.Left - dx;
        lot.Top = lot.Top - dy;
        ShowLotPlace(i);
    }
}

void Tray::CheckFalls()
{
    // A fall puts every lot back, so one step counts one fall at most. When
    // several lots are off the tray at once, the one farthest out falls:
    // taking the lowest number would favour the low numbers in every lottery.
    const int last = m_state.LastLot;
    int fallen = -1;
    double farthest = 0;
    for (int i = 0; i <= last; ++i) {
        const Module1::Lot& lot = m_state.Lots.at(i);
        if (!IsOffTray(lot.Left, lot.Top, m_state.TrayOffset))
            continue;
        const double d = DistanceFromCentre(lot.Left, lot.Top, m_state.TrayOffset);
        if (fallen < 0 || d > farthest) {
            fallen = i;
            farthest = d;
        }
    }
    if (fallen < 0)
        return;
    m_state.FallCounts[fallen] = SaturatingAdd(m_state.FallCounts[fallen], 1);
    ReportFall();
}

void Tray::ReportFall()
{
    const int last = m_state.LastLot;
    QString tally;
    for (int i = 0; i <= last; ++i) {
        tally += m_state.LotNames[i];
        tally += QLatin1Char('\t');
        tally += QString::number(m_state.FallCounts[i]);
        tally += QLatin1Char('\r');
    }
    m_boxes.MessageBox(tally, MsgIcon::Information, Words::TallyTitle());

    for (int i = 0; i <= last; ++i) {
        if (m_state.FallCounts[i] == m_state.DecideCount) {
            m_boxes.MessageBox(Words::AnswerPrompt(m_state.LotNames[i]), MsgIcon::Information,
                               Words::TallyTitle());
            m_state.Command1Enabled = {false, false};
            SetTimer1(false);
            m_state.Command2Enabled = false;
            m_state.Command2Caption = Module1::AutoCaption::Auto;
            ShowButtons();
            m_state.Lots.at(i).Answer = true;
            ShowLot(i);
        }
    }

    for (int i = 0; i <= last; ++i)
        Scatter(i);
}

void Tray::Scatter(int i)
{
    ScatterLot(m_state, m_random, i);
    ShowLotPlace(i);
}

void Tray::StartLottery(const QStringList& lotNames, std::int16_t decideCount)
{
    StartLottery(lotNames, decideCount, FreshSeed());
}

void Tray::StartLottery(const QStringList& lotNames, std::int16_t decideCount, std::uint64_t seed)
{
    m_seed = seed;
    m_random.Seed(seed);
    const int count = std::min<int>(int(lotNames.size()), Module1::MaxLots);
    m_state.LastLot = std::int16_t(count - 1);
    for (int i = 0; i < count; ++i)
        m_state.LotNames[i] = lotNames[i];
    m_state.DecideCount = decideCount;
    // Rocking while the wizard was open counted falls that belong to no
    // lottery; this one starts from nothing.
    m_state.FallCounts.fill(0);

    SettleTray();
    const int last = m_state.LastLot;
    for (int i = 0; i < Module1::MaxLots; ++i) {
        Module1::Lot& lot = m_state.Lots[i];
        // Lots of an earlier, larger lottery would otherwise stay on the
        // tray with their old texts.
        lot.Visible = i <= last;
        lot.Answer = false;
        ShowLot(i);
        if (i <= last)
            Scatter(i);
    }
    if (last >= 0) {
        m_state.Command1Enabled = {true, true};
        ShowButtons();
        // Play starts on "＜", however the wizard was reached.
        if (m_view)
            m_view->FocusCommand1(0);
    }
}

void Tray::SettleTray()
{
    // The tray carries its place over from one lottery to the next. Auto-rock
    // starts every lottery to the left, so over many lotteries it would wander
    // off the window, and its circle away from where the lots are scattered.
    if (TrayStaysInWindow(m_state.TrayOffset))
        return;
    m_state.TrayOffset = 0;
    ShowTray();
}

void Tray::WizardFinished()
{
    m_state.Command2Enabled = true;
    ShowButtons();
}

void Tray::NewLottery()
{
    // The auto button keeps its caption: it may still read "手動".
    SetTimer1(false);
    m_state.ResetLottery();
}

void Tray::Command2Click()
{
    const bool start = !m_state.Timer1Running;
    SetTimer1(start);
    m_state.Command2Caption = start ? Module1::AutoCaption::Manual : Module1::AutoCaption::Auto;
    ShowButtons();
}

void Tray::Timer1Timer()
{
    if (m_inStep)
        return;
    // Presses the enabled rock button; a disabled one does nothing.
    if (m_state.Command1Enabled[0])
        Step(0, Press::ByTick);
    else if (m_state.Command1Enabled[1])
        Step(1, Press::ByTick);
}

void Tray::WindowClosed()
{
    SetTimer1(false);
}

void Tray::SetTimer1(bool running)
{
    m_state.Timer1Running = running;
    if (running)
        m_timer.start();
    else
        m_timer.stop();
}

void Tray::ShowTray()
{
    if (m_view)
        m_view->ShowTray(TrayLeft + m_state.TrayOffset);
}

void Tray::ShowLotPlace(int i)
{
    if (m_view)
        m_view->ShowLotPlace(i, m_state.Lots[i].Left, m_state.Lots[i].Top);
}

void Tray::ShowLot(int i)
{
    if (m_view)
        m_view->ShowLot(i, m_state.Lots[i].Visible, m_state.LotNames[i], m_state.Lots[i].Answer);
}

void Tray::ShowButtons()
{
    if (m_view)
        m_view->ShowButtons(m_state.Command1Enabled, m_state.Command2Enabled,
                            m_state.Command2Caption);
}
