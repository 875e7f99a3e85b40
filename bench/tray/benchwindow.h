// SPDX-FileCopyrightText: 2026 ソラリム制作室
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "traywindow.h"

#include <array>
#include <functional>

// A main window with nothing behind it, so that measurements see the tray
// logic alone. Boxes only call the hook.
class BenchWindow final : public TrayWindow {
public:
    int image1Left = 240;
    // Ten slots for indexes 0 to 9, all starting at zero; the accessors index them unchecked, so a
    // larger index is undefined behaviour.
    std::array<float, 10> left{};
    std::array<float, 10> top{};
    std::array<bool, 2> rock{true, true};
    bool timer = false;
    // Both hooks may stay empty: each is tested before its call, since calling an empty
    // std::function throws.
    std::function<void(const QString&)> onBox;
    std::function<void(int)> onPress;

    int Image1Left() const override { return image1Left; }
    void SetImage1Left(int l) override { image1Left = l; }
    float Image2Left(int i) const override { return left[i]; }
    float Image2Top(int i) const override { return top[i]; }
    void SetImage2Left(int i, float l) override { left[i] = l; }
    void SetImage2Top(int i, float t) override { top[i] = t; }
    // The setters with empty bodies drop their values, so nothing of them can be read back here.
    void SetImage2Visible(int, bool) override {}
    void SetImage2ToolTip(int, const QString&) override {}
    void SetImage2Answer(int, bool) override {}
    bool Command1Enabled(int i) const override { return rock[i]; }
    void SetCommand1Enabled(int i, bool e) override { rock[i] = e; }
    void FocusCommand1(int) override {}
    // The hook runs before this returns, and only for an enabled index: after
    // SetCommand1Enabled(0, false), pressing 0 does nothing while pressing 1 still calls
    // onPress(1).
    void PressCommand1(int i) override
    {
        if (rock[i] && onPress)
            onPress(i);
    }
    void SetCommand2Enabled(bool) override {}
    void SetCommand2Caption(const QString&) override {}
    // Only sets a flag; no tick ever comes from it.
    void StartTimer1() override { timer = true; }
    void StopTimer1() override { timer = false; }
    bool Timer1Running() const override { return timer; }
    void MessageBox(const QString& prompt, MsgIcon, const QString&) override
    {
        if (onBox)
            onBox(prompt);
    }
};
