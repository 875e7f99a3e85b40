// SPDX-FileCopyrightText: 2026 ソラリム制作室
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "trayview.h"

#include <QStringList>

#include <array>

// Draws nothing: keeps what the tray last told it, and a log of what it was
// told in order, for tests of the order.
class RecordingView final : public TrayView {
public:
    struct Lot {
        float left = 0;
        float top = 0;
        bool visible = false;
        QString text;
        bool answer = false;
    };
    int trayLeft = 0;
    std::array<Lot, Module1::MaxLots> lots;
    std::array<bool, 2> rockEnabled{};
    bool autoEnabled = false;
    Module1::AutoCaption autoCaption = Module1::AutoCaption::Auto;
    int focused = -1;
    bool sameLots = false;
    bool withoutAnswer = false;
    Playback playback = Playback::None;
    // "tray", "buttons", "focus i", "lot i" and "answer i"; lots' places are
    // too many to log.
    QStringList log;

    void ShowTray(int left) override
    {
        trayLeft = left;
        log << QStringLiteral("tray");
    }
    void ShowLotPlace(int i, float left, float top) override
    {
        lots.at(i).left = left;
        lots.at(i).top = top;
    }
    void ShowLot(int i, bool visible, const QString& text, bool answer) override
    {
        Lot& lot = lots.at(i);
        if (answer && !lot.answer)
            log << QStringLiteral("answer %1").arg(i);
        lot.visible = visible;
        lot.text = text;
        lot.answer = answer;
    }
    void ShowButtons(const std::array<bool, 2>& rock, bool autoOn,
                     Module1::AutoCaption caption) override
    {
        rockEnabled = rock;
        autoEnabled = autoOn;
        autoCaption = caption;
        log << QStringLiteral("buttons");
    }
    void FocusCommand1(int i) override
    {
        focused = i;
        log << QStringLiteral("focus %1").arg(i);
    }
    void ShowAskAgain(bool same, bool without) override
    {
        sameLots = same;
        withoutAnswer = without;
    }
    void ShowPlayback(Playback mark) override { playback = mark; }
};
