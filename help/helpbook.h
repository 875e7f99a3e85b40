// SPDX-FileCopyrightText: 2026 ソラリム制作室
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <utility>

// Finding words in the help. Text is folded before it is compared: NFKC, so
// that fullwidth and halfwidth forms are one, then case-folded.
namespace HelpFind {

// A text folded, with the place in the original of each folded character.
struct Folded {
    QString text;
    QList<qsizetype> origin;  // one per character of text
    qsizetype length = 0;     // of the original
};
Folded Fold(QStringView text);

// The folded words of what was typed, split at blanks of either width.
QStringList Words(QStringView query);

// Where the words occur, as (start, length) in the original text, in order
// of start; overlapping finds are merged.
QList<std::pair<qsizetype, qsizetype>> Occurrences(const Folded& text, const QStringList& words);

}  // namespace HelpFind

// One page of the help.
struct HelpTopic {
    QString file;   // "rocking.html"
    QString title;  // as the contents name it
    QString html;
    QString text;  // the page as plain text, as a browser holds it
    HelpFind::Folded foldedTitle;
    HelpFind::Folded foldedText;
};

// The help's pages in the order of their contents, read from the program's
// own resources: nothing is looked for on disk.
class HelpBook {
public:
    // The program's help, from :/help/.
    HelpBook();
    // A help kept in another folder of the resources, ":/name".
    explicit HelpBook(const QString& folder);

    const QList<HelpTopic>& Topics() const { return m_topics; }
    // The topic a page's address names (its fragment aside), or -1.
    qsizetype IndexOf(const QUrl& url) const;

    // The topics in which every word of the query occurs, in the title or
    // in the text, in the order of the contents. No words: every topic.
    QList<qsizetype> Find(QStringView query) const;

    // Where the pages live, "qrc:/help/": relative links resolve against it.
    QUrl Base() const { return m_base; }
    QUrl Url(const QString& file) const { return m_base.resolved(QUrl(file)); }
    // A file of the help's folder by its address (a page, the style sheet),
    // as text; empty if the address lies outside the folder.
    QString Read(const QUrl& url) const;

private:
    QString m_folder;
    QUrl m_base;
    QList<HelpTopic> m_topics;
};
