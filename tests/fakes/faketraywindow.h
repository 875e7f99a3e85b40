// SPDX-FileCopyrightText: 2026 ソラリム制作室
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "fakedesktop.h"
#include "traywindow.h"

#include <QStringList>

#include <array>
#include <functional>

// Records what the tray logic does to the main window. Starts in the state
// the real window has when it loads.
class FakeTrayWindow final : public TrayWindow {
public:
    int image1Left = 240;
    std::array<float, 10> lotLeft{};
    std::array<float, 10> lotTop{};
    std::array<bool, 10> lotVisible{};
    std::array<QString, 10> lotToolTip;
    std::array<bool, 10> lotAnswer{};
    std::array<bool, 2> rockEnabled{true, true};
    // -1 until FocusCommand1 is first called, so a test can tell "no focus given" from button 0.
    int focused = -1;
    bool autoEnabled = true;
    QString autoCaption = QStringLiteral("自動");
    bool timerRunning = false;
    // Presses, answers switched on, timer starts and stops, and boxes go in; moves, visibility,
    // captions and focus leave no entry.
    QStringList log;  // the order of calls that matter for ordering tests
    QList<RecordedBox> boxes;
    // May stay empty: a press is then logged and nothing more happens.
    std::function<void(int)> onPress;  // wired to the tray's click handler
    std::function<void(const RecordedBox&)> whileBoxOpen;

    FakeTrayWindow()
    {
        for (int i = 0; i < 10; ++i) {
            // A row 240 apart at one height: lot 0 at 2520, lot 1 at 2760, lot 9 at 4680.
            lotLeft[i] = float(2520 + 240 * i);
            lotTop[i] = 4440.0f;
        }
    }

    int Image1Left() const override { return image1Left; }
    void SetImage1Left(int left) override { image1Left = left; }
    // at() throws on an index outside 0 to 9, so a bad lot number from the logic under test can't
    // quietly touch other memory.
    float Image2Left(int i) const override { return lotLeft.at(i); }
    float Image2Top(int i) const override { return lotTop.at(i); }
    void SetImage2Left(int i, float left) override { lotLeft.at(i) = left; }
    void SetImage2Top(int i, float top) override { lotTop.at(i) = top; }
    void SetImage2Visible(int i, bool v) override { lotVisible.at(i) = v; }
    void SetImage2ToolTip(int i, const QString& t) override { lotToolTip.at(i) = t; }
    void SetImage2Answer(int i, bool a) override
    {
        // Clearing a mark is silent, while setting one already set logs again.
        lotAnswer.at(i) = a;
        if (a)
            log << QStringLiteral("answer %1").arg(i);
    }
    bool Command1Enabled(int i) const override { return rockEnabled.at(i); }
    void SetCommand1Enabled(int i, bool e) override { rockEnabled.at(i) = e; }
    void FocusCommand1(int i) override { focused = i; }
    void PressCommand1(int i) override
    {
        // Logged ahead of the enabled check, so a refused press shows too, and whatever the
        // handler logs comes after its press.
        log << QStringLiteral("press %1").arg(i);
        // A disabled button ignores a press, as the real one does.
        if (rockEnabled.at(i) && onPress)
            onPress(i);
    }
    void SetCommand2Enabled(bool e) override { autoEnabled = e; }
    void SetCommand2Caption(const QString& c) override { autoCaption = c; }
    // Only the flag changes; no tick ever comes from here. A second start logs a second entry.
    void StartTimer1() override { timerRunning = true; log << QStringLiteral("start"); }
    void StopTimer1() override { timerRunning = false; log << QStringLiteral("stop"); }
    bool Timer1Running() const override { return timerRunning; }
    void MessageBox(const QString& prompt, MsgIcon icon, const QString& title) override
    {
        // Stored and logged before the callback runs, so a test acting while the box is "open"
        // already finds it as the last one.
        boxes.append({prompt, icon, title});
        log << QStringLiteral("box ") + prompt;
        if (whileBoxOpen)
            whileBoxOpen(boxes.last());
    }
};
