// SPDX-FileCopyrightText: 2026 ソラリム制作室
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringList>

// The few options every desktop program answers: read before the GUI
// starts, so that --help and --version need no display.
namespace CommandLine {

struct Outcome {
    bool start = true;  // false: print what is below and end with exitCode
    int exitCode = 0;
    QString out;
    QString err;
};

// arguments: the whole command line, the program's name first. Qt's own
// GUI options (-platform, -style, ...) are accepted and left to Qt.
Outcome Read(const QStringList& arguments);

QStringList FromArgv(int argc, char** argv);

}  // namespace CommandLine
