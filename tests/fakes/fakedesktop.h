// SPDX-FileCopyrightText: 2026 ソラリム制作室
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "desktop.h"
#include "fakeboxes.h"

// The windows' desktop: boxes recorded, beeps and endings counted.
class FakeDesktop final : public BoxRecorder<Desktop> {
public:
    int beeps = 0;
    int ends = 0;

    void Beep() override { ++beeps; }
    void EndProgram() override { ++ends; }
};
