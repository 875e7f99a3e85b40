// SPDX-FileCopyrightText: 2026 ソラリム制作室
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "desktop.h"

#include <QString>

// The main window's operations that the tray logic uses. Places are twips,
// from the top-left corner of the client area.
class TrayWindow {
public:
    virtual ~TrayWindow() = default;

    // Image1, the tray picture
    virtual int Image1Left() const = 0;
    virtual void SetImage1Left(int left) = 0;

    // Image2(i), the lot pictures
    virtual float Image2Left(int i) const = 0;
    virtual float Image2Top(int i) const = 0;
    virtual void SetImage2Left(int i, float left) = 0;
    virtual void SetImage2Top(int i, float top) = 0;
    virtual void SetImage2Visible(int i, bool visible) = 0;
    virtual void SetImage2ToolTip(int i, const QString& text) = 0;
    // Lot i drawn as the deity's answer, or as a plain lot again.
    virtual void SetImage2Answer(int i, bool answer) = 0;

    // Command1(0) "＜" and Command1(1) "＞"
    virtual bool Command1Enabled(int i) const = 0;
    virtual void SetCommand1Enabled(int i, bool enabled) = 0;
    virtual void FocusCommand1(int i) = 0;
    // Runs the button's click exactly as a user's click would.
    virtual void PressCommand1(int i) = 0;

    // Command2, the auto button
    virtual void SetCommand2Enabled(bool enabled) = 0;
    virtual void SetCommand2Caption(const QString& caption) = 0;

    // Timer1, the 100 ms auto-rock timer
    virtual void StartTimer1() = 0;
    virtual void StopTimer1() = 0;
    virtual bool Timer1Running() const = 0;

    virtual void MessageBox(const QString& prompt, MsgIcon icon, const QString& title) = 0;
};
