// SPDX-FileCopyrightText: 2026 ソラリム制作室
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "commandline.h"
#include "form1.h"
#include "identity.h"
#include "journal.h"
#include "journalrecorder.h"
#include "lineeditaccess.h"
#include "qtdesktop.h"
#include "randomsource.h"
#include "startupchecks.h"
#include "title_frm.h"
#include "tray.h"

#include <QApplication>
#include <QSettings>

#include <chrono>
#include <cstdio>
#include <memory>

namespace {
// How long the exit command waits for the journal to take what it was told.
constexpr std::chrono::milliseconds EndingFlush{1000};
}  // namespace

int main(int argc, char* argv[])
{
    QApplication::setApplicationName(QLatin1String(Identity::Name));
    // The settings' file is ~/.config/solarim/solarim.conf.
    if (QApplication::organizationName().isEmpty())
        QApplication::setOrganizationName(QLatin1String(Identity::Name));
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
    // Before any field exists: a screen reader reads every field through it.
    InstallLineEditAccess();
    StartupChecks::LoadQtTranslations(*app);

    // The lottery and the main window live as long as the program; the
    // journal outlives them, to keep how the lottery ended.
    SeededRandomSource random;
    QtDesktop desktop;
    Journal journal(DefaultJournalPath());
    JournalRecorder recorder(journal);
    recorder.SetRecording(QSettings().value(QStringLiteral("journal/record"), true).toBool());
    Tray tray(desktop, random);
    tray.SetRecorder(&recorder);
    // The exit command and a wizard closed before Finish end the process
    // at once: the lottery's end is told first.
    desktop.BeforeEnd([&] {
        tray.ProgramEnding();
        journal.Flush(EndingFlush);
    });
    std::unique_ptr<Form1> main;

    new title_frm([&]() -> Form1& {
        // Once the splash is on screen: the check asks about every family.
        StartupChecks::WarnIfNoJapaneseFont();
        main = std::make_unique<Form1>(tray, desktop);
        // What a wizard has written becomes the lottery on the tray.
        Form1* form = main.get();
        // The journal's window, its faults told; 記録する goes to the recorder.
        form->SetJournal(&journal);
        QObject::connect(form, &Form1::RecordingChanged, form,
                         [&recorder](bool on) { recorder.SetRecording(on); });
        QObject::connect(form, &Form1::LotteryWritten, form,
                         [&tray](const QStringList& lotNames, std::int16_t decideCount,
                                 const QString& question) {
                             tray.StartLottery(lotNames, decideCount, question);
                         });
        QObject::connect(form, &Form1::WizardFinished, form, [&tray] { tray.WizardFinished(); });
        return *main;
    });
    const int exitCode = app->exec();
    // The last window has closed.
    tray.ProgramEnding();
    return exitCode;
}
