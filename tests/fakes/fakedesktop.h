// SPDX-FileCopyrightText: 2026 ソラリム制作室
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "desktop.h"

#include <QString>
#include <QStringList>

#include <functional>

struct RecordedBox {
    QString prompt;
    MsgIcon icon;
    QString title;
};

class FakeDesktop final : public Desktop {
public:
    QList<RecordedBox> boxes;
    int beeps = 0;
    int ends = 0;
    // Runs while a box is "open", as a nested event would.
    std::function<void(const RecordedBox&)> whileBoxOpen;
    // Where each box is also logged, as "box <prompt>", beside other calls.
    QStringList* log = nullptr;

    void MessageBox(const QString& prompt, MsgIcon icon, const QString& title) override
    {
        boxes.append({prompt, icon, title});
        if (log)
            *log << QStringLiteral("box ") + prompt;
        if (whileBoxOpen)
            whileBoxOpen(boxes.last());
    }
    void Beep() override { ++beeps; }
    void EndProgram() override { ++ends; }
};
