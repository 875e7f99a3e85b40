// SPDX-FileCopyrightText: 2026 ソラリム制作室
// SPDX-License-Identifier: GPL-3.0-or-later

#include "helpbook.h"

#include <QFile>
#include <QTextDocument>

#include <algorithm>

namespace {

// Marks that belong to the character before them: the halfwidth sound marks
// and combining marks fold together with it (ｶﾞ is ガ).
bool JoinsPrevious(char32_t c)
{
    return c == 0xFF9E || c == 0xFF9F || QChar::isMark(c);
}

qsizetype NextCodePoint(QStringView text, qsizetype i)
{
    if (QChar::isHighSurrogate(text[i].unicode()) && i + 1 < text.size()
        && QChar::isLowSurrogate(text[i + 1].unicode()))
        return i + 2;
    return i + 1;
}

char32_t CodePointAt(QStringView text, qsizetype i)
{
    if (NextCodePoint(text, i) == i + 2)
        return QChar::surrogateToUcs4(text[i], text[i + 1]);
    return text[i].unicode();
}

// Only for the plain text: a page's pictures and style sheet are not needed
// for it, and a document left to itself would look for them on disk.
class TextOnly final : public QTextDocument {
protected:
    QVariant loadResource(int, const QUrl&) override { return {}; }
};

QString ReadResource(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

}  // namespace

namespace HelpFind {

Folded Fold(QStringView text)
{
    Folded out;
    out.length = text.size();
    out.text.reserve(text.size());
    out.origin.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype start = i;
        i = NextCodePoint(text, i);
        while (i < text.size() && JoinsPrevious(CodePointAt(text, i)))
            i = NextCodePoint(text, i);
        const QString piece = text.sliced(start, i - start)
                                  .toString()
                                  .normalized(QString::NormalizationForm_KC)
                                  .toCaseFolded();
        out.text += piece;
        out.origin.insert(out.origin.size(), piece.size(), start);
    }
    return out;
}

QStringList Words(QStringView query)
{
    // NFKC has made every ideographic space an ASCII one.
    QStringList words;
    QString word;
    for (QChar c : Fold(query).text) {
        if (c.isSpace()) {
            if (!word.isEmpty())
                words << std::exchange(word, QString());
        } else
            word += c;
    }
    if (!word.isEmpty())
        words << word;
    return words;
}

QList<std::pair<qsizetype, qsizetype>> Occurrences(const Folded& text, const QStringList& words)
{
    QList<std::pair<qsizetype, qsizetype>> found;  // start, end
    for (const QString& word : words) {
        for (qsizetype at = text.text.indexOf(word); at >= 0;
             at = text.text.indexOf(word, at + 1)) {
            const qsizetype start = text.origin[at];
            // The end is where the next original character starts: a find
            // may end inside what one character folded to.
            const qsizetype last = text.origin[at + word.size() - 1];
            qsizetype end = text.length;
            for (qsizetype k = at + word.size(); k < text.origin.size(); ++k) {
                if (text.origin[k] > last) {
                    end = text.origin[k];
                    break;
                }
            }
            found.append({start, end});
        }
    }
    std::sort(found.begin(), found.end());
    QList<std::pair<qsizetype, qsizetype>> merged;
    for (const auto& [start, end] : found) {
        if (!merged.isEmpty() && start <= merged.last().first + merged.last().second)
            merged.last().second = std::max(merged.last().second, end - merged.last().first);
        else
            merged.append({start, end - start});
    }
    return merged;
}

}  // namespace HelpFind

HelpBook::HelpBook() : HelpBook(QStringLiteral(":/help"))
{
}

HelpBook::HelpBook(const QString& folder)
    : m_folder(folder), m_base(QStringLiteral("qrc") + folder + QLatin1Char('/'))
{
    // One line per page: its file, a blank, its title. # starts a comment.
    const QString contents = ReadResource(folder + QStringLiteral("/contents"));
    for (QString line : contents.split(QLatin1Char('\n'))) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const qsizetype blank = line.indexOf(QLatin1Char(' '));
        HelpTopic topic;
        topic.file = line.first(blank < 0 ? line.size() : blank);
        topic.title = blank < 0 ? QString() : line.sliced(blank + 1).trimmed();
        topic.html = Read(Url(topic.file));
        TextOnly document;
        document.setHtml(topic.html);
        topic.text = document.toPlainText();
        topic.foldedTitle = HelpFind::Fold(topic.title);
        topic.foldedText = HelpFind::Fold(topic.text);
        m_topics.append(std::move(topic));
    }
}

qsizetype HelpBook::IndexOf(const QUrl& url) const
{
    const QUrl page = url.adjusted(QUrl::RemoveFragment);
    for (qsizetype i = 0; i < m_topics.size(); ++i)
        if (Url(m_topics[i].file) == page)
            return i;
    return -1;
}

QList<qsizetype> HelpBook::Find(QStringView query) const
{
    const QStringList words = HelpFind::Words(query);
    QList<qsizetype> found;
    for (qsizetype i = 0; i < m_topics.size(); ++i) {
        const HelpTopic& topic = m_topics[i];
        const bool all = std::all_of(words.cbegin(), words.cend(), [&topic](const QString& w) {
            return topic.foldedTitle.text.contains(w) || topic.foldedText.text.contains(w);
        });
        if (all)
            found << i;
    }
    return found;
}

QString HelpBook::Read(const QUrl& url) const
{
    // Only what lies directly in the help's own folder.
    const QUrl resolved = m_base.resolved(url).adjusted(QUrl::RemoveFragment | QUrl::RemoveQuery);
    if (resolved.scheme() != QLatin1String("qrc"))
        return {};
    const QString path = resolved.path();
    const QString folder = m_base.path();
    if (!path.startsWith(folder) || path.sliced(folder.size()).contains(QLatin1Char('/')))
        return {};
    return ReadResource(QLatin1Char(':') + path);
}
