// SPDX-FileCopyrightText: 2026 ソラリム制作室
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

// The about window: title, version, series logo and the maker's notice.
class version_frm : public QWidget {
    Q_OBJECT

public:
    explicit version_frm(QWidget* parent = nullptr);

    QLabel* Picture1;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label4;
    QLabel* Label3;
    QWidget* Line1;
    QWidget* Line2;
    QPushButton* Command1;
};
