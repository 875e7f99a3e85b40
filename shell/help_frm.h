// SPDX-FileCopyrightText: 2026 ソラリム制作室
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "helpbook.h"

#include <QStringList>
#include <QWidget>

class QLabel;
class QLineEdit;
class QListWidget;
class QSplitter;
class QTextBrowser;
class QUrl;

// The program's help: the contents (目次) with a find field on one side, the
// chosen topic on the other. Modeless, and usable beside the start-up wizard
// although that one is modal. It deletes itself when it closes.
class help_frm : public QWidget {
    Q_OBJECT

public:
    explicit help_frm(QWidget* parent = nullptr);

    // Shows the window in front, the first time beside `beside` where its
    // screen has room, else centred over `over`; an open one keeps its place
    // and the topic it shows.
    void ShowOver(QWidget* over, QWidget* beside = nullptr);

    // The topic on show, by its page's file name ("rocking.html").
    QString Topic() const;
    void ShowTopic(const QString& file);

    QLineEdit* Text1 = nullptr;        // find
    QLabel* Label1 = nullptr;          // what the find found
    QLabel* Label4 = nullptr;          // the link the keyboard has reached
    QListWidget* List1 = nullptr;      // contents
    QTextBrowser* Browser1 = nullptr;  // the topic
    QSplitter* Splitter1 = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
    void Text1Change();
    void Text1Enter();
    void ListFound();
    void TellCurrentTopic();
    void List1Change();
    void Browser1SourceChange(const QUrl& url);
    void Browser1LinkReached();
    void Highlight(bool scrollToFirst);

    HelpBook m_book;
    QStringList m_words;
    QList<qsizetype> m_found;  // the topics listed, in order
    qsizetype m_shown = -1;    // the topic on show
};
