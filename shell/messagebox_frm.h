// SPDX-FileCopyrightText: 2026 ソラリム制作室
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "desktop.h"

#include <QDialog>
#include <QString>
#include <Qt>

class PromptView;
class QLabel;
class QPushButton;
class QScrollArea;

// A prompt as a box shows it. CR (and CRLF) break the line; lines holding
// TABs become aligned columns, as tab stops would align them, however wide
// the text in front of a TAB is. Everything else shows literally.
// A prompt longer than LabelLength characters (a tally of lots thousands of
// characters long) is not laid out as a label: it shows as its plain lines
// in a scrolling text view, the TABs as tab stops.
struct BoxText {
    QString text;
    Qt::TextFormat format = Qt::PlainText;
    QString plain;  // the lines as plain text, for screen readers
    bool inView = false;
};
inline constexpr qsizetype LabelLength = 1000;
BoxText BoxDisplayText(const QString& prompt);

// The program's message box: an icon, the prompt and one OK button, as the
// desktop's message boxes look. It stays on the screen: a prompt too tall
// for it scrolls inside it, and one too long for a label shows in a view
// sized to the screen. Enter, Space and Esc close it. Screen readers hear
// it as a notice, or as a warning under the exclamation icon.
class messagebox_frm final : public QDialog {
    Q_OBJECT

public:
    messagebox_frm(const QString& prompt, MsgIcon icon, const QString& title,
                   QWidget* parent = nullptr);

    MsgIcon Icon() const { return m_icon; }
    // How wide a window must be for the desktop to show the whole title.
    static int TitleWidth(const QString& title);

    QLabel* Image1 = nullptr;         // the icon
    QLabel* Label1 = nullptr;         // a short prompt; none for a long one
    PromptView* View1 = nullptr;      // a long prompt; none for a short one
    QScrollArea* Scroll1 = nullptr;   // around Label1 once it is too tall
    QPushButton* Command1 = nullptr;  // OK

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FitToScreen();

    MsgIcon m_icon;
    bool m_resized = false;  // to most of the screen's height
};
