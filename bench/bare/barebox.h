// SPDX-FileCopyrightText: 2026 ソラリム制作室
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QMessageBox>
#include <QString>
#include <QWidget>

// The bare program's box: Qt's own message box as it comes, the floor the
// program's boxes are measured against (bench/shell/boxtime.cpp times it
// beside them).
inline void ShowBareBox(const QString& prompt, QWidget* parent)
{
    QMessageBox box(QMessageBox::Information, QStringLiteral("神籤"), prompt, QMessageBox::Ok,
                    parent);
    box.exec();
}
