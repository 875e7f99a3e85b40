// SPDX-FileCopyrightText: 2026 ソラリム制作室
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "lotteryrecorder.h"

#include <QList>
#include <QStringList>

// Keeps what the tray tells of its lotteries; each call also goes, as
// "told <call>", into a log shared with the boxes and the view when given.
class FakeRecorder final : public LotteryRecorder {
public:
    QList<Start> starts;
    QStringList calls;  // "start", "press 0", "tick 1", "fall 2", "answer 2", "end new"...
    QStringList* log = nullptr;

    void LotteryStarted(const Start& start) override
    {
        starts << start;
        Say(QStringLiteral("start"));
    }
    void Pressed(int index, bool byTick) override
    {
        Say(QStringLiteral("%1 %2").arg(byTick ? u"tick" : u"press").arg(index));
    }
    void Fell(int lot) override { Say(QStringLiteral("fall %1").arg(lot)); }
    void Answered(int lot) override { Say(QStringLiteral("answer %1").arg(lot)); }
    void Ended(Ending why) override
    {
        const char* said = why == Ending::NewLottery     ? "end new"
                           : why == Ending::WindowClosed ? "end window"
                                                         : "end program";
        Say(QString::fromLatin1(said));
    }

private:
    void Say(const QString& call)
    {
        calls << call;
        if (log)
            *log << QStringLiteral("told ") + call;
    }
};
