// SPDX-FileCopyrightText: 2026 ソラリム制作室
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "help.h"

#include "desktop.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

// Finds the help file in a list of folders and has an engine open it, telling the user in a
// message box when either step fails.
bool DesktopHelpEngine::Open(const QString& path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

namespace Help {

QStringList Folders()
{
    const QDir program(QCoreApplication::applicationDirPath());
    return {program.absolutePath(),
            QDir::cleanPath(program.absoluteFilePath(QStringLiteral(SOLARIM_DATA_FROM_BIN)))};
}

void Show(HelpEngine& engine, Desktop& desktop, const QStringList& folders)
{
    const QString title = QStringLiteral("ソラリム");
    for (const QString& folder : folders) {
        const QFileInfo file(QDir(folder).absoluteFilePath(FileName));
        if (!file.isFile())
            continue;
        // The first folder that holds the file ends the search, even when the engine cannot open
        // it: later folders are not tried, so the user sees one box at most.
        if (!engine.Open(file.absoluteFilePath()))
            desktop.MessageBox(QStringLiteral("ヘルプファイル「%1」を開けませんでした。").arg(FileName),
                               MsgIcon::Exclamation, title);
        return;
    }
    desktop.MessageBox(QStringLiteral("ヘルプファイル「%1」が見つかりません。").arg(FileName),
                       MsgIcon::Exclamation, title);
}

}  // namespace Help
