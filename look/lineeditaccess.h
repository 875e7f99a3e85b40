// SPDX-FileCopyrightText: 2026 ソラリム制作室
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Every one-line field (QLineEdit) reads to a screen reader through an
// accessible interface of the program's own: Qt 6.4's never returns from
// some of the word and sentence queries a screen reader sends (at the end of
// the text, or at the start of a text where no word starts, as in 大吉).
// Install it once the application exists and before any field is read;
// calling it again does nothing.
void InstallLineEditAccess();
