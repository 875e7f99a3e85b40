// SPDX-FileCopyrightText: 2026 ソラリム制作室
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "tray.h"

#include <QTimer>

// The tray's auto timer as tests see it: to look at, not to start or stop,
// so that it keeps in step with Timer1Running; and its tick, delivered
// through the timer's own signal as the event loop delivers it. The same
// for the timer that paces a playback.
class TrayTimerProbe {
public:
    static const QTimer& Timer(const Tray& tray) { return tray.m_timer; }
    static bool Tick(Tray& tray) { return QMetaObject::invokeMethod(&tray.m_timer, "timeout"); }
    static const QTimer& PlaybackTimer(const Tray& tray) { return tray.m_playTimer; }
    static bool PlaybackTick(Tray& tray)
    {
        return QMetaObject::invokeMethod(&tray.m_playTimer, "timeout");
    }
};
