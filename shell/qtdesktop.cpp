// SPDX-FileCopyrightText: 2026 ソラリム制作室
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "qtdesktop.h"

#include "messagebox_frm.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

void QtDesktop::MessageBox(const QString& prompt, MsgIcon icon, const QString& title)
{
    // Owned by the active window so that it opens centred over it.
    messagebox_frm box(prompt, icon, title, QApplication::activeWindow());
    box.exec();
}

void QtDesktop::Beep()
{
    QApplication::beep();
}

void QtDesktop::EndProgram()
{
    // Leaving the event loop would let every window's close handler run, and
    // code after a nested exec() go on; the program must stop here instead.
    if (m_beforeEnd)
        m_beforeEnd();
    std::fflush(nullptr);
    std::_Exit(0);
}
