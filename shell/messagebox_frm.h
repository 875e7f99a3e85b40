// SPDX-FileCopyrightText: 2026 ソラリム制作室
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "desktop.h"

#include <QDialog>
#include <QString>

class QLabel;
class QTextEdit;
class QPushButton;

// A prompt's lines as a box shows them: each CR, or CR LF, breaks the line.
QString BoxLines(const QString& prompt);

// The program's message box: an icon, the prompt and one OK button, laid out
// as the desktop's message boxes are. The prompt is a label; where its lines
// hold TABs (the tally), or where a label would not fit on the screen, it is
// a read-only text instead, whose tab stops align the columns however wide
// the text before a TAB, and which scrolls. Enter, Space and Esc close the
// box. Screen readers hear it as a notice, or as a warning under the
// exclamation icon.
class messagebox_frm final : public QDialog {
    Q_OBJECT

public:
    messagebox_frm(const QString& prompt, MsgIcon icon, const QString& title,
                   QWidget* parent = nullptr);

    MsgIcon Icon() const { return m_icon; }
    // How wide a window must be for the desktop to show the whole title.
    static int TitleWidth(const QString& title);
    // Room between a column and the next, wider than a space so that the
    // columns read as columns.
    static constexpr int ColumnGap = 24;

    QLabel* Image1 = nullptr;         // the icon
    QLabel* Label1 = nullptr;         // the prompt as a label, or none
    QTextEdit* View1 = nullptr;       // the prompt as a text, or none
    QPushButton* Command1 = nullptr;  // OK

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ShowAsText(const QString& lines, const QString& title);
    void FitToScreen(const QString& lines, const QString& title);

    MsgIcon m_icon;
};
