// SPDX-FileCopyrightText: 2026 ソラリム制作室
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>

// What the tray tells of each lottery as it is played, for a journal to
// keep: the start, every press, every fall, the answer or why it ended
// without one. A lottery is told of from its start to its end, one at a
// time; a playback is never told of.
class LotteryRecorder {
public:
    // How a lottery came about.
    enum class Origin {
        Wizard,         // the wizard's Finish
        SameLots,       // 同じ籤でもう一度
        WithoutAnswer,  // 答えを除いてもう一度
        FromJournal,    // この籤でもう一度, a lottery kept in the journal
    };
    // Why a lottery ended without an answer.
    enum class Ending {
        ProgramEnded,
        NewLottery,    // another lottery (or a playback) began first
        WindowClosed,  // the main window closed first
    };

    struct Start {
        QString question;  // may be empty
        QStringList lots;
        int decideCount = 0;
        int trayOffset = 0;  // where the tray stands as play begins
        std::uint64_t seed = 0;
        Origin origin = Origin::Wizard;
        // The journal's number of the lottery this one is asked again from,
        // when it is a kept one (FromJournal, or after its playback); 0 for
        // SameLots and WithoutAnswer asked again from the lottery told last.
        qint64 askedAgainFrom = 0;
    };

    virtual ~LotteryRecorder() = default;
    virtual void LotteryStarted(const Start& start) = 0;
    // Rock button index (0 "＜", 1 "＞") pressed by the user or by a tick.
    virtual void Pressed(int index, bool byTick) = 0;
    // Told before the fall's tally box shows.
    virtual void Fell(int lot) = 0;
    // Told before the answer box shows; the lottery has ended.
    virtual void Answered(int lot) = 0;
    virtual void Ended(Ending why) = 0;
};
