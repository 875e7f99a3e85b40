// SPDX-FileCopyrightText: 2026 ソラリム制作室
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

// A plain widget window reads as a pane to a screen reader; windows of the
// class named here are announced as the dialogs they are.
void AnnounceAsDialog(const QString& className);
// The same for a window that is neither a main window nor a dialog: it is
// announced as a window of its own.
void AnnounceAsWindow(const QString& className);
// A widget of the class named here is announced as a notification: a screen
// reader speaks it each time it appears. It is named by its accessible name.
void AnnounceAsNotification(const QString& className);
