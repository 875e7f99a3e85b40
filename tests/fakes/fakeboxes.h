// SPDX-FileCopyrightText: 2026 ソラリム制作室
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "messageboxes.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

struct RecordedBox {
    QString prompt;
    MsgIcon icon;
    QString title;
};

// Records each box instead of showing it, for whichever interface shows
// boxes: the tray's or the windows' desktop.
template <typename Interface> class BoxRecorder : public Interface {
public:
    QList<RecordedBox> boxes;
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
};

// All the tray sees of the desktop.
using FakeBoxes = BoxRecorder<MessageBoxes>;
