// SPDX-FileCopyrightText: 2026 ソラリム制作室
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QElapsedTimer>
#include <QWidget>

#include <functional>

class Form1;
class QFrame;
class QLabel;
class QTimer;

// The splash: shows the title while the main window loads behind it, then
// hands over to the main window and the wizard.
class title_frm : public QWidget {
    Q_OBJECT

public:
    // Loads the main window (hidden) and returns it; it outlives the splash.
    using MainLoader = std::function<Form1&()>;

    explicit title_frm(MainLoader loadMain);

    static constexpr int ShowMilliseconds = 600;

    QFrame* Frame1;
    QLabel* Image1;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QTimer* Timer1;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void CreateControls();
    void WaitForFirstPaint();
    void Timer1Timer();

    QElapsedTimer m_created;
    bool m_painted = false;
    Form1* m_main = nullptr;
};
