// SPDX-FileCopyrightText: 2026 ソラリム制作室
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "form2.h"

#include <QLineEdit>
#include <QPushButton>
#include <QStringList>

// Walks an open wizard from page 1 to Finish as a user would with the mouse:
// the number of lots from the entry, the texts, the falls left at 2, the
// question if there is one.
inline void FinishWizard(Form2* wizard, const QStringList& names,
                         const QString& question = QString())
{
    auto button = [wizard](const char* name) {
        return wizard->findChild<QPushButton*>(QString::fromLatin1(name));
    };
    button("Command3")->click();  // to page 2
    wizard->findChild<QLineEdit*>(QStringLiteral("Text1"))->setText(QString::number(names.size()));
    button("Command3")->click();  // to page 3
    for (int i = 0; i < names.size(); ++i)
        wizard->findChild<QLineEdit*>(QStringLiteral("Text2_%1").arg(i))->setText(names[i]);
    button("Command3")->click();  // to page 4
    button("Command3")->click();  // to page 5
    if (!question.isEmpty())
        wizard->findChild<QLineEdit*>(QStringLiteral("Text3"))->setText(question);
    button("Command4")->click();  // Finish
}
