// SPDX-FileCopyrightText: 2026 ソラリム制作室
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "scriptedrandom.h"
#include "tray.h"

#include <QStringList>
#include <QTest>

// Changes the tray's lottery as a test needs it, then puts it back on the
// tray, which tells its view. A change to a state that play could not lead
// to fails the test.
template <typename Change> void EditLottery(Tray& tray, Change change)
{
    Module1 state = tray.State();
    change(state);
    QVERIFY2(tray.Restore(state), "the tray refused the edited lottery");
}

// A lottery with the given texts as Finish leaves it, every lot shown and
// parked at the circle's centre.
inline void PlayAtCentre(Tray& tray, const QStringList& names, int decide)
{
    EditLottery(tray, [&](Module1& m) {
        m.LastLot = std::int16_t(names.size() - 1);
        for (int i = 0; i < names.size(); ++i) {
            m.LotNames[i] = names[i];
            m.Lots[i].Left = MidLeft;
            m.Lots[i].Top = MidTop;
            m.Lots[i].Visible = true;
        }
        m.DecideCount = std::int16_t(decide);
    });
}
