// SPDX-FileCopyrightText: 2026 ソラリム制作室
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "messageboxes.h"

// What the windows ask of the desktop: the boxes the tray uses too, the
// beep and ending the program. Tests record these calls instead of beeping,
// blocking on a box or ending the process.
class Desktop : public MessageBoxes {
public:
    virtual void Beep() = 0;
    // Ends the program at once: no window's close handler runs afterwards.
    virtual void EndProgram() = 0;
};
