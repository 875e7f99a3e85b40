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
    m_playTimer.setObjectName(QStringLiteral("PlaybackTimer"));
    m_playTimer.setInterval(PlaybackInterval);
    QObject::connect(&m_playTimer, &QTimer::timeout, [this] { PlaybackTick(); });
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
    ShowAskAgain();
    ShowPlayback();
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
    // A playback presses as it was recorded; the user only watches.
    if (PlayingBack())
        return;
    Step(index, Press::ByUser);
}

void Tray::Step(int index, Press press)
{
    // A tick delivered while this step waits on a message box must not start
    // a second step: it could count the fallen lot again before the decision.
    if (m_inStep)
        return;
    m_inStep = true;
    if (m_told && (index == 0 || index == 1))
        m_recorder->Pressed(index, press == Press::ByTick);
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
    // Kept before its box shows: a program killed meanwhile loses nothing shown.
    if (m_told)
        m_recorder->Fell(fallen);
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
            // A decide count of 0 announces several; the first is the answer kept.
            if (m_told) {
                m_told = false;
                m_recorder->Answered(i);
            }
            m_boxes.MessageBox(Words::AnswerPrompt(m_state.LotNames[i]), MsgIcon::Information,
                               Words::TallyTitle());
            m_state.Command1Enabled = {false, false};
            SetTimer1(false);
            m_state.Command2Enabled = false;
            m_state.Command2Caption = Module1::AutoCaption::Auto;
            ShowButtons();
            m_state.Lots.at(i).Answer = true;
            ShowLot(i);
            ShowAskAgain();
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
    Begin(lotNames, decideCount, seed, QString(), LotteryRecorder::Origin::Wizard, 0);
}

void Tray::StartLottery(const QStringList& lotNames, std::int16_t decideCount,
                        const QString& question)
{
    Begin(lotNames, decideCount, FreshSeed(), question, LotteryRecorder::Origin::Wizard, 0);
}

void Tray::Begin(const QStringList& lotNames, std::int16_t decideCount, std::uint64_t seed,
                 const QString& question, LotteryRecorder::Origin origin, qint64 askedAgainFrom)
{
    EndTold(LotteryRecorder::Ending::NewLottery);
    LeavePlayback();
    SettleTray();
    PutLotsOnTray(lotNames, decideCount, seed);
    m_question = question;
    m_keptId = 0;
    if (m_recorder) {
        LotteryRecorder::Start start;
        start.question = question;
        for (int i = 0; i <= m_state.LastLot; ++i)
            start.lots << m_state.LotNames[i];
        start.decideCount = m_state.DecideCount;
        // After settling: the place the lottery is played from.
        start.trayOffset = m_state.TrayOffset;
        start.seed = seed;
        start.origin = origin;
        start.askedAgainFrom = askedAgainFrom;
        m_recorder->LotteryStarted(start);
        m_told = true;
    }
    ShowAskAgain();
}

void Tray::PutLotsOnTray(const QStringList& lotNames, std::int16_t decideCount, std::uint64_t seed)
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
    m_asked = count > 0;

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
        if (m_view && !PlayingBack())
            m_view->FocusCommand1(0);
    }
}

bool Tray::CanAskAgain(Again how) const
{
    if (!m_asked)
        return false;
    if (how == Again::SameLots)
        return true;
    int left = 0;
    bool answered = false;
    for (int i = 0; i <= m_state.LastLot; ++i) {
        if (m_state.Lots[i].Answer)
            answered = true;
        else
            ++left;
    }
    return answered && left >= 2;
}

void Tray::AskAgain(Again how)
{
    if (!CanAskAgain(how))
        return;
    QStringList lots;
    for (int i = 0; i <= m_state.LastLot; ++i)
        if (how == Again::SameLots || !m_state.Lots[i].Answer)
            lots << m_state.LotNames[i];
    StopAuto();
    // Asked again from a kept lottery just played back, or from the one
    // played here, which the recorder knows.
    Begin(lots, m_state.DecideCount, FreshSeed(), m_question,
          how == Again::SameLots ? LotteryRecorder::Origin::SameLots
                                 : LotteryRecorder::Origin::WithoutAnswer,
          m_keptId);
    WizardFinished();
}

void Tray::AskAgain(const QString& question, const QStringList& lotNames, std::int16_t decideCount,
                    qint64 journalId)
{
    StopAuto();
    Begin(lotNames, decideCount, FreshSeed(), question, LotteryRecorder::Origin::FromJournal,
          journalId);
    WizardFinished();
}

void Tray::StopAuto()
{
    SetTimer1(false);
    m_state.Command2Caption = Module1::AutoCaption::Auto;
    ShowButtons();
}

void Tray::PlayBack(const Playback& playback)
{
    EndTold(LotteryRecorder::Ending::NewLottery);
    StopAuto();
    m_playback = TrayView::Playback::Playing;
    ShowButtons();
    ShowPlayback();
    // From where it was played, not settled: the places depend on it.
    m_state.TrayOffset = playback.trayOffset;
    ShowTray();
    PutLotsOnTray(playback.lotNames, playback.decideCount, playback.seed);
    m_question = playback.question;
    m_keptId = playback.journalId;
    m_playPresses = playback.presses;
    m_playNext = 0;
    ShowButtons();
    ShowAskAgain();
    m_playTimer.start();
}

void Tray::PlaybackTick()
{
    // An open box holds the playback: no press is skipped meanwhile.
    if (!PlayingBack() || m_inStep)
        return;
    if (m_playNext < m_playPresses.size() && !Decided())
        Step(m_playPresses[m_playNext++], Press::ByTick);
    if (PlayingBack() && (m_playNext >= m_playPresses.size() || Decided()))
        EndPlayback();
}

void Tray::StopPlayback()
{
    if (PlayingBack())
        EndPlayback();
}

void Tray::EndPlayback()
{
    m_playTimer.stop();
    m_playback = TrayView::Playback::Ended;
    // What was played stays to be seen; rocking it on would make a lottery
    // that was never asked.
    m_state.Command1Enabled = {false, false};
    m_state.Command2Enabled = false;
    m_state.Command2Caption = Module1::AutoCaption::Auto;
    ShowButtons();
    ShowPlayback();
    ShowAskAgain();
}

void Tray::LeavePlayback()
{
    StopPlayback();
    if (m_playback == TrayView::Playback::None)
        return;
    m_playback = TrayView::Playback::None;
    ShowPlayback();
}

bool Tray::Decided() const
{
    for (int i = 0; i <= m_state.LastLot; ++i)
        if (m_state.Lots[i].Answer)
            return true;
    return false;
}

void Tray::EndTold(LotteryRecorder::Ending why)
{
    if (!m_told)
        return;
    m_told = false;
    m_recorder->Ended(why);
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
    EndTold(LotteryRecorder::Ending::NewLottery);
    LeavePlayback();
    // The auto button keeps its caption: it may still read "手動".
    SetTimer1(false);
    m_state.ResetLottery();
    m_question.clear();
    m_asked = false;
    m_keptId = 0;
    ShowAskAgain();
}

void Tray::Command2Click()
{
    if (PlayingBack()) {
        StopPlayback();
        return;
    }
    const bool start = !m_state.Timer1Running;
    SetTimer1(start);
    m_state.Command2Caption = start ? Module1::AutoCaption::Manual : Module1::AutoCaption::Auto;
    ShowButtons();
}

void Tray::Timer1Timer()
{
    if (m_inStep || PlayingBack())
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
    StopPlayback();
    EndTold(LotteryRecorder::Ending::WindowClosed);
}

void Tray::ProgramEnding()
{
    EndTold(LotteryRecorder::Ending::ProgramEnded);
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
    if (!m_view)
        return;
    // While a playback presses them the rock buttons are not the user's,
    // and the auto button stops it.
    if (PlayingBack())
        m_view->ShowButtons({false, false}, true, m_state.Command2Caption);
    else
        m_view->ShowButtons(m_state.Command1Enabled, m_state.Command2Enabled,
                            m_state.Command2Caption);
}

void Tray::ShowAskAgain()
{
    if (m_view)
        m_view->ShowAskAgain(CanAskAgain(Again::SameLots), CanAskAgain(Again::WithoutAnswer));
}

void Tray::ShowPlayback()
{
    if (m_view)
        m_view->ShowPlayback(m_playback);
}
