// SPDX-FileCopyrightText: 2026 ソラリム制作室
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "journalrecorder.h"

#include <algorithm>
#include <limits>

namespace {

// Hands what the tray reports to the Journal under the number the Journal gave the lottery, and
// turns a kept lottery back into a Playback for the tray. That number stays in m_playing from the
// start until the answer or another end; while it is 0, presses, falls and endings are dropped.
// The small helpers translate the tray's enums into the journal's and fit numbers to the tray's
// range.
Origin Stored(LotteryRecorder::Origin origin)
{
    switch (origin) {
    case LotteryRecorder::Origin::SameLots:
        return Origin::SameLots;
    case LotteryRecorder::Origin::WithoutAnswer:
        return Origin::WithoutAnswer;
    case LotteryRecorder::Origin::FromJournal:
        return Origin::FromJournal;
    case LotteryRecorder::Origin::Wizard:
        break;
    }
    return Origin::Wizard;
}

// Clamps before narrowing: 40000 becomes 32767, where a bare cast would wrap it to -25536.
std::int16_t Whole(int n)
{
    return std::int16_t(std::clamp(n, int(std::numeric_limits<std::int16_t>::min()),
                                   int(std::numeric_limits<std::int16_t>::max())));
}

Ending Stored(LotteryRecorder::Ending why)
{
    switch (why) {
    case LotteryRecorder::Ending::NewLottery:
        return Ending::NewLottery;
    case LotteryRecorder::Ending::WindowClosed:
        return Ending::WindowClosed;
    case LotteryRecorder::Ending::ProgramEnded:
        break;
    }
    return Ending::ProgramEnded;
}

}  // namespace

JournalRecorder::JournalRecorder(Journal& journal, QObject* parent)
    : QObject(parent), m_journal(journal)
{
}

void JournalRecorder::LotteryStarted(const Start& start)
{
    // The tray ends one lottery before it starts the next; should it not,
    // the open one is not left looking as if it were still being played.
    Ended(Ending::NewLottery);
    if (!m_recording) {
        // Nothing to link a later asking again to.
        m_last = 0;
        return;
    }
    LotteryStart told;
    told.question = start.question;
    told.lots = start.lots;
    told.decideCount = start.decideCount;
    told.trayOffset = start.trayOffset;
    told.seed = start.seed;
    told.origin = Stored(start.origin);
    // A number given with the start wins. Without one, only the two origins that repeat the
    // previous lottery are linked to m_last.
    if (start.askedAgainFrom > 0)
        told.storedAskedAgainFrom = start.askedAgainFrom;
    else if (start.origin == Origin::SameLots || start.origin == Origin::WithoutAnswer)
        told.askedAgainFrom = m_last;
    m_playing = m_journal.LotteryStarted(told);
    // Kept apart from m_playing, which the answer clears, so that asking again afterwards can
    // still name this lottery.
    m_last = m_playing;
}

void JournalRecorder::Pressed(int index, bool byTick)
{
    if (m_playing)
        m_journal.Pressed(m_playing, index, byTick);
}

void JournalRecorder::Fell(int lot)
{
    if (m_playing)
        m_journal.Fell(m_playing, lot);
}

void JournalRecorder::Answered(int lot)
{
    if (!m_playing)
        return;
    m_journal.Answered(m_playing, lot);
    // With this cleared, a later Ended, as when the window closes, writes nothing over the answer.
    m_playing = 0;
}

void JournalRecorder::Ended(Ending why)
{
    if (!m_playing)
        return;
    m_journal.Ended(m_playing, Stored(why));
    m_playing = 0;
}

Tray::Playback PlaybackOf(const LotteryRecord& lottery)
{
    Tray::Playback playback;
    playback.question = lottery.question;
    playback.lotNames = lottery.lots;
    playback.decideCount = Whole(lottery.decideCount);
    playback.trayOffset = Whole(lottery.trayOffset);
    playback.seed = lottery.seed;
    playback.presses.reserve(lottery.presses.size());
    // Only the button goes along; byTick has no place in a Playback's presses.
    for (const Press& press : lottery.presses)
        playback.presses << press.index;
    playback.journalId = lottery.id;
    return playback;
}
