// SPDX-FileCopyrightText: 2026 ソラリム制作室
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tray.h"

#include "traygeometry.h"

#include <algorithm>
#include <cmath>

using namespace TrayGeometry;

namespace {
const QString TallyTitle = QStringLiteral("神籤");
const QString AutoCaption = QStringLiteral("自動");
const QString ManualCaption = QStringLiteral("手動");
}  // namespace

double DistanceFromCentre(double left, double top, int trayOffset)
{
    const double ex = (trayOffset + CentreX) - (left + LotHalf);
    const double ey = CentreY - (top + LotHalf);
    return std::sqrt(ex * ex + ey * ey);
}

bool IsOffTray(double left, double top, int trayOffset)
{
    return DistanceFromCentre(left, top, trayOffset) >= Radius;
}

void ScatterLot(TrayWindow& window, RandomSource& random, int i)
{
    const float top = random() * ScatterSpan + ScatterBase;
    window.SetImage2Top(i, top);
    const float left = random() * ScatterSpan + ScatterBase;
    window.SetImage2Left(i, left);
}

Tray::Tray(TrayWindow& window, Module1& lottery, RandomSource& random)
    : m_window(window), m_lottery(lottery), m_random(random)
{
}

void Tray::Command1Click(int index)
{
    // A tick delivered while this step waits on a message box must not start
    // a second step: it could count the fallen lot again before the decision.
    if (m_inStep)
        return;
    m_inStep = true;
    Shift(index);
    Jostle();
    CheckFalls();
    m_inStep = false;
}

void Tray::Shift(int index)
{
    if (index != 0 && index != 1)
        return;
    const int step = index == 0 ? -RockStep : RockStep;
    // At the 16-bit bound the offset stops; the picture stops with it.
    const std::int16_t offset = SaturatingAdd(m_trayOffset, step);
    m_window.SetImage1Left(m_window.Image1Left() + (offset - m_trayOffset));
    m_window.SetCommand1Enabled(0, index == 1);
    m_window.SetCommand1Enabled(1, index == 0);
    m_window.FocusCommand1(index == 0 ? 1 : 0);
    m_trayOffset = offset;
}

void Tray::Jostle()
{
    const int last = m_lottery.LastLot;
    for (int i = 0; i <= last; ++i) {
        float dy = m_random() * JostleSpan;
        const int sy = int(m_random() * 10.0f);
        if (sy <= 4)
            dy = -dy;
        float dx = m_random() * JostleSpan;
        const int sx = int(m_random() * 10.0f);
        if (sx <= 4)
            dx = -dx;
        m_window.SetImage2Left(i, m_window.Image2Left(i) - dx);
        m_window.SetImage2Top(i, m_window.Image2Top(i) - dy);
    }
}

void Tray::CheckFalls()
{
    // A fall puts every lot back, so one step counts one fall at most. When
    // several lots are off the tray at once, the one farthest out falls:
    // taking the lowest number would favour the low numbers in every lottery.
    const int last = m_lottery.LastLot;
    int fallen = -1;
    double farthest = Radius;
    for (int i = 0; i <= last; ++i) {
        const double d = DistanceFromCentre(m_window.Image2Left(i), m_window.Image2Top(i), m_trayOffset);
        if (d >= Radius && (fallen < 0 || d > farthest)) {
            fallen = i;
            farthest = d;
        }
    }
    if (fallen < 0)
        return;
    m_lottery.FallCounts[fallen] = SaturatingAdd(m_lottery.FallCounts[fallen], 1);
    ReportFall();
}

void Tray::ReportFall()
{
    const int last = m_lottery.LastLot;
    QString tally;
    for (int i = 0; i <= last; ++i) {
        tally += m_lottery.LotNames[i];
        tally += QLatin1Char('\t');
        tally += QString::number(m_lottery.FallCounts[i]);
        tally += QLatin1Char('\r');
    }
    m_window.MessageBox(tally, MsgIcon::Information, TallyTitle);

    for (int i = 0; i <= last; ++i) {
        if (m_lottery.FallCounts[i] == m_lottery.DecideCount) {
            m_window.MessageBox(QStringLiteral("神の答えは") + m_lottery.LotNames[i]
                                    + QStringLiteral("に決定しました"),
                                MsgIcon::Information, TallyTitle);
            m_window.SetCommand1Enabled(0, false);
            m_window.SetCommand1Enabled(1, false);
            m_window.StopTimer1();
            m_window.SetCommand2Enabled(false);
            m_window.SetCommand2Caption(AutoCaption);
            m_window.SetImage2Answer(i, true);
        }
    }

    for (int i = 0; i <= last; ++i)
        ScatterLot(m_window, m_random, i);
}

void Tray::StartLottery()
{
    SettleTray();
    const int last = m_lottery.LastLot;
    for (int i = 0; i < Module1::MaxLots; ++i)
        m_window.SetImage2Answer(i, false);
    for (int i = 0; i <= last; ++i) {
        m_window.SetImage2Visible(i, true);
        m_window.SetImage2ToolTip(i, m_lottery.LotNames[i]);
        ScatterLot(m_window, m_random, i);
    }
    // Lots of an earlier, larger lottery would otherwise stay on the tray
    // with their old texts.
    for (int i = std::max(last + 1, 0); i < Module1::MaxLots; ++i)
        m_window.SetImage2Visible(i, false);
    if (last >= 0) {
        m_window.SetCommand1Enabled(0, true);
        m_window.SetCommand1Enabled(1, true);
    }
}

bool TrayStaysInWindow(int trayOffset)
{
    // A lottery takes the tray one step to one side of where it starts.
    const int left = TrayLeft + trayOffset;
    return left - RockStep >= 0 && left + TrayWidth + RockStep <= ClientWidth;
}

void Tray::SettleTray()
{
    // The tray carries its place over from one lottery to the next. Auto-rock
    // starts every lottery to the left, so over many lotteries it would wander
    // off the window, and its circle away from where the lots are scattered.
    if (TrayStaysInWindow(m_trayOffset))
        return;
    m_window.SetImage1Left(m_window.Image1Left() - m_trayOffset);
    m_trayOffset = 0;
}

void Tray::Command2Click()
{
    if (m_window.Timer1Running()) {
        m_window.StopTimer1();
        m_window.SetCommand2Caption(AutoCaption);
    } else {
        m_window.StartTimer1();
        m_window.SetCommand2Caption(ManualCaption);
    }
}

void Tray::Timer1Timer()
{
    if (m_inStep)
        return;
    if (m_window.Command1Enabled(0))
        m_window.PressCommand1(0);
    else
        m_window.PressCommand1(1);
}
