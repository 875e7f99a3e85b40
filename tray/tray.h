// SPDX-FileCopyrightText: 2026 ソラリム制作室
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "lotteryrecorder.h"
#include "messageboxes.h"
#include "module1.h"
#include "randomsource.h"
#include "trayview.h"

#include <QList>
#include <QStringList>
#include <QTimer>

#include <cstdint>

// The lottery and its rules: rocking, falls, tally, decision and auto-rock,
// with the lottery's whole state, its 100 ms timer and the seeding of its
// random source. Boxes go to the desktop; a view, when there is one, is told
// what to draw; a recorder, when there is one, is told what happens. It also
// asks a lottery again and plays a kept one back.
class Tray {
public:
    Tray(MessageBoxes& boxes, RandomSource& random);
    Tray(const Tray&) = delete;
    Tray& operator=(const Tray&) = delete;

    // The window that draws the lottery, or none. A new view is told
    // everything at once.
    void SetView(TrayView* view);
    // Where each lottery from now on is told of, or nowhere.
    void SetRecorder(LotteryRecorder* recorder) { m_recorder = recorder; }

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
    // Finish with the question the wizard asked (it may be empty).
    void StartLottery(const QStringList& lotNames, std::int16_t decideCount,
                      const QString& question);
    // What the present lottery was seeded with, and the question it asks.
    std::uint64_t Seed() const { return m_seed; }
    const QString& Question() const { return m_question; }

    // The present lottery asked again at once, without the wizard: the same
    // question, lots and decide count; or the lots other than its answer, in
    // their order. Auto is off and play starts on "＜", as after Finish.
    enum class Again { SameLots, WithoutAnswer };
    // SameLots while there are lots on the tray (not once the wizard menu
    // command has cleared them); WithoutAnswer once one is chosen and two
    // or more would remain.
    bool CanAskAgain(Again how) const;
    void AskAgain(Again how);
    // A kept lottery asked again, journalId its number in the journal.
    void AskAgain(const QString& question, const QStringList& lotNames, std::int16_t decideCount,
                  qint64 journalId);

    // A kept lottery, enough to play it again exactly.
    struct Playback {
        QString question;
        QStringList lotNames;
        std::int16_t decideCount = 0;
        std::int16_t trayOffset = 0;  // where the tray stood as it began
        std::uint64_t seed = 0;
        QList<int> presses;  // 0 "＜", 1 "＞", in order
        qint64 journalId = 0;
    };
    // Plays it on the tray, one press every PlaybackInterval, told to no
    // recorder. The lottery in play ends unanswered. A box holds the
    // playback while it is open; the user's rock presses do nothing
    // meanwhile. Once the presses are done, or StopPlayback, the tray stays
    // as the playback left it, nothing to rock until a new lottery.
    void PlayBack(const Playback& playback);
    void StopPlayback();  // Esc, or the auto button
    bool PlayingBack() const { return m_playback == TrayView::Playback::Playing; }
    static constexpr int PlaybackInterval = 100;  // ms, the auto pace

    // The wizard closed after Finish: the auto button is enabled.
    void WizardFinished();
    // The wizard menu command: auto stops (its caption stays) and the
    // lottery is cleared for the wizard to fill again.
    void NewLottery();

    // The main window has closed: auto stops, so that no box shows over
    // what is left open. The lottery ends unanswered.
    void WindowClosed();
    // The program is ending: the lottery in play ends unanswered.
    void ProgramEnding();

    void Command1Click(int index);  // the user's press of rock left (0) or right (1)
    void Command2Click();           // auto on / off
    void Timer1Timer();             // one auto-rock tick

    // True while a rocking step runs, message boxes included.
    bool InStep() const { return m_inStep; }

private:
    // Tests look at the timers and deliver their ticks; none can start or stop them.
    friend class TrayTimerProbe;

    enum class Press { ByUser, ByTick };
    void Begin(const QStringList& lotNames, std::int16_t decideCount, std::uint64_t seed,
               const QString& question, LotteryRecorder::Origin origin, qint64 askedAgainFrom);
    void PutLotsOnTray(const QStringList& lotNames, std::int16_t decideCount, std::uint64_t seed);
    void EndTold(LotteryRecorder::Ending why);
    void StopAuto();
    void PlaybackTick();
    void EndPlayback();
    void LeavePlayback();
    bool Decided() const;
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
    void ShowAskAgain();
    void ShowPlayback();

    MessageBoxes& m_boxes;
    RandomSource& m_random;
    TrayView* m_view = nullptr;
    LotteryRecorder* m_recorder = nullptr;
    Module1 m_state;
    std::uint64_t m_seed = 0;
    QString m_question;
    QTimer m_timer;
    bool m_inStep = false;
    // The recorder is being told of the lottery in play.
    bool m_told = false;
    // There are lots on the tray to ask again.
    bool m_asked = false;
    // The journal's number of the kept lottery on the tray; 0 for one played here.
    qint64 m_keptId = 0;

    TrayView::Playback m_playback = TrayView::Playback::None;
    QList<int> m_playPresses;
    qsizetype m_playNext = 0;
    QTimer m_playTimer;
};
