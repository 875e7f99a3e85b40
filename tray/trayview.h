// SPDX-FileCopyrightText: 2026 ソラリム制作室
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "module1.h"

#include <QString>

// What the tray tells the window that draws it, as each thing changes and
// before any box of the same step shows. The window asks nothing back.
// Places are twips from the top-left corner of the main window's client area.
class TrayView {
public:
    virtual ~TrayView() = default;

    // Image1: the tray picture's left edge.
    virtual void ShowTray(int left) = 0;
    // Image2(i): where the lot lies.
    virtual void ShowLotPlace(int i, float left, float top) = 0;
    // Image2(i): whether it shows, its text, and whether it is the answer.
    virtual void ShowLot(int i, bool visible, const QString& text, bool answer) = 0;
    // Command1(0), Command1(1) and Command2.
    virtual void ShowButtons(const std::array<bool, 2>& rockEnabled, bool autoEnabled,
                             Module1::AutoCaption autoCaption) = 0;
    // The keyboard focus to Command1(i): the user's press on a rock button
    // passes it to the other one, and play starts on "＜".
    virtual void FocusCommand1(int i) = 0;
    // Whether the present lottery can be asked again with the same lots, and
    // without its answer.
    virtual void ShowAskAgain(bool sameLots, bool withoutAnswer) = 0;
    // Whether the tray shows a playback of a kept lottery: playing, or
    // stopped at its end until a new lottery begins.
    enum class Playback { None, Playing, Ended };
    virtual void ShowPlayback(Playback mark) = 0;
};
