// SPDX-FileCopyrightText: 2026 ソラリム制作室
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include <memory>

class QApplication;
class QCoreApplication;

// What the program makes sure of before its first window: a display to show
// it on, Qt's own words in Japanese and a face that draws Japanese.
namespace StartupChecks {

// The application; or, where Qt can show no window (no display, a display
// that does not answer, a platform that will not load), one line on
// standard error and exit status 1 in place of Qt's abort.
std::unique_ptr<QApplication> OpenApplication(int& argc, char** argv);

// Installs Qt's Japanese translations from Qt's own folder, whatever the
// locale, so that Qt's context menus, buttons and dialogs speak the
// program's language. False where they are not installed.
bool LoadQtTranslations(QCoreApplication& app);

// The line to print when no installed face draws Japanese, naming the
// packages that bring the program's faces; empty when one does.
QString NoJapaneseFontWarning();
// Prints that line, if there is one, on standard error.
void WarnIfNoJapaneseFont();

}  // namespace StartupChecks
