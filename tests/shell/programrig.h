// SPDX-FileCopyrightText: 2026 ソラリム制作室
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "fakedesktop.h"
#include "form1.h"
#include "lineeditaccess.h"
#include "lotteryedit.h"
#include "scriptedrandom.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>

// What a wizard of the main window writes goes to the tray, as main() has it.
inline void WireToTray(Form1& form, Tray& tray)
{
    QObject::connect(
        &form, &Form1::LotteryWritten, &form,
        [&tray](const QStringList& lotNames, std::int16_t decideCount, const QString& question) {
            tray.StartLottery(lotNames, decideCount, question);
        });
    QObject::connect(&form, &Form1::WizardFinished, &form, [&tray] { tray.WizardFinished(); });
}

// The main window as the program holds it, shown, over a recording desktop
// and scripted draws. Every other window it opened goes with the rig.
struct ProgramRig {
    // The fields read as main() has them read.
    const bool readable = [] {
        InstallLineEditAccess();
        return true;
    }();
    ScriptedRandom random;
    FakeDesktop desktop;
    Tray tray{desktop, random};
    Form1 form{tray, desktop};

    ProgramRig()
    {
        WireToTray(form, tray);
        form.show();
    }
    ~ProgramRig()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != &form)
                delete w;
    }
    QAction* action(const char* name)
    {
        return form.findChild<QAction*>(QString::fromLatin1(name));
    }
    QPushButton* button(const char* name)
    {
        return form.findChild<QPushButton*>(QString::fromLatin1(name));
    }
    void trigger(const char* name) { action(name)->trigger(); }
    help_frm* openHelp()
    {
        trigger("menuhelp");
        return form.HelpWindow();
    }
    // Windows closed a moment ago are deleted only when the loop comes round.
    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};
