// SPDX-FileCopyrightText: 2026 ソラリム制作室
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "commandline.h"
#include "form1.h"
#include "identity.h"
#include "qtdesktop.h"
#include "randomsource.h"
#include "startupchecks.h"
#include "title_frm.h"
#include "tray.h"

#include <QApplication>

#include <cstdio>
#include <memory>

int main(int argc, char* argv[])
{
    QApplication::setApplicationName(QLatin1String(Identity::Name));
    QApplication::setApplicationVersion(QLatin1String(Identity::Version));
    QGuiApplication::setDesktopFileName(QLatin1String(Identity::AppId));

    // Before the GUI: --help and --version answer without a display.
    const CommandLine::Outcome command = CommandLine::Read(CommandLine::FromArgv(argc, argv));
    if (!command.start) {
        std::fputs(command.out.toLocal8Bit().constData(), stdout);
        std::fputs(command.err.toLocal8Bit().constData(), stderr);
        return command.exitCode;
    }

    const std::unique_ptr<QApplication> app = StartupChecks::OpenApplication(argc, argv);
    StartupChecks::LoadQtTranslations(*app);

    // The lottery and the main window live as long as the program.
    SeededRandomSource random;
    QtDesktop desktop;
    Tray tray(desktop, random);
    std::unique_ptr<Form1> main;

    new title_frm([&]() -> Form1& {
        // Once the splash is on screen: the check asks about every family.
        StartupChecks::WarnIfNoJapaneseFont();
        main = std::make_unique<Form1>(tray, desktop);
        // What a wizard has written becomes the lottery on the tray.
        Form1* form = main.get();
        QObject::connect(form, &Form1::LotteryWritten, form,
                         [&tray](const QStringList& lotNames, std::int16_t decideCount) {
                             tray.StartLottery(lotNames, decideCount);
                         });
        QObject::connect(form, &Form1::WizardFinished, form, [&tray] { tray.WizardFinished(); });
        return *main;
    });
    return app->exec();
}
