// SPDX-FileCopyrightText: 2026 ソラリム制作室
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "journal.h"
#include "lotteryrecorder.h"
#include "tray.h"

#include <QObject>

// What the tray tells, written into the journal: the tray's side of it.
// Recording can be turned off (the setting journal/record); a lottery
// already being recorded is then recorded to its end, and no new one is.
class JournalRecorder : public QObject, public LotteryRecorder {
    Q_OBJECT

public:
    explicit JournalRecorder(Journal& journal, QObject* parent = nullptr);

    bool Recording() const { return m_recording; }

    void LotteryStarted(const Start& start) override;
    void Pressed(int index, bool byTick) override;
    void Fell(int lot) override;
    void Answered(int lot) override;
    void Ended(Ending why) override;

public slots:
    void SetRecording(bool on) { m_recording = on; }

private:
    Journal& m_journal;
    bool m_recording = true;
    LotteryId m_playing = 0;  // the lottery being recorded, or 0
    LotteryId m_last = 0;     // the lottery recorded last, ended or not
};

// A kept lottery as the tray plays it back. Numbers outside what the tray
// holds are brought to its bounds.
Tray::Playback PlaybackOf(const LotteryRecord& lottery);
