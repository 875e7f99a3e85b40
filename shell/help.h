// SPDX-FileCopyrightText: 2026 ソラリム制作室
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringList>

class Desktop;

// Opens a found help file. Tests replace it; the program uses the desktop's
// default application for the file's type.
class HelpEngine {
public:
    virtual ~HelpEngine() = default;
    virtual bool Open(const QString& path) = 0;
};

class DesktopHelpEngine final : public HelpEngine {
public:
    bool Open(const QString& path) override;
};

namespace Help {
inline const QString FileName = QStringLiteral("ソラリム.hlp");

// Where the help file may lie: the program's own folder, then its installed
// data folder. Never the working folder, where anyone could plant a file.
QStringList Folders();

// Looks for the help file in the folders in order and opens the first found;
// when there is none, or it cannot be opened, a box says so.
void Show(HelpEngine& engine, Desktop& desktop, const QStringList& folders);
}  // namespace Help
