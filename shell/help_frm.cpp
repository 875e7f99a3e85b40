// SPDX-FileCopyrightText: 2026 ソラリム制作室
// SPDX-License-Identifier: GPL-3.0-or-later

#include "help_frm.h"

#include "fonts.h"
#include "pictures.h"
#include "placement.h"
#include "roles.h"
#include "twips.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QShortcut>
#include <QSplitter>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <QWindow>

#include <functional>

namespace {

const QString FirstTopic = QStringLiteral("intro.html");
const QString UsingHelp = QStringLiteral("helpwindow.html");
// Found words, marked as a highlighter would.
const QColor Marker(255, 230, 120);

}  // namespace

// The line under the find field that says what was found.
class FoundNote final : public QLabel {
    Q_OBJECT

public:
    explicit FoundNote(QWidget* parent) : QLabel(parent)
    {
        AnnounceAsNotification(QStringLiteral("FoundNote"));
    }
};

// The line under the topic that names the link the keyboard has reached.
class LinkNote final : public QLabel {
    Q_OBJECT

public:
    explicit LinkNote(QWidget* parent) : QLabel(parent)
    {
        AnnounceAsNotification(QStringLiteral("LinkNote"));
    }
};

namespace {

// The contents. The row chosen in them changes as a find narrows them and
// as topics are followed; Qt's list tells a screen reader of each such row
// as the focus, wherever the focus is, and it would leave the find field
// for the list. The row is told only while the list has the focus.
class ContentsList final : public QListWidget {
public:
    using QListWidget::QListWidget;

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override
    {
        if (hasFocus())
            QListWidget::currentChanged(current, previous);
        else
            QAbstractItemView::currentChanged(current, previous);
    }
};

// The browser serves the help's own pages and the program's own pictures,
// and nothing else: no file from disk, no address from outside. A refusal is
// an empty text or an empty picture, never "nothing": given nothing, the
// document would look for the address on disk itself.
class HelpBrowser final : public QTextBrowser {
public:
    HelpBrowser(const HelpBook& book, QWidget* parent) : QTextBrowser(parent), m_book(book) {}

    // Runs each time Tab or Shift+Tab has reached a link in the text.
    std::function<void()> LinkReached;

protected:
    bool focusNextPrevChild(bool next) override
    {
        // A link reached this way is only selected: the text tells no one.
        if (!QTextBrowser::focusNextPrevChild(next))
            return false;
        if (hasFocus() && textCursor().hasSelection() && LinkReached)
            LinkReached();
        return true;
    }

    QVariant loadResource(int type, const QUrl& name) override
    {
        const QUrl url = m_book.Base().resolved(name);
        if (type != QTextDocument::ImageResource)
            return m_book.Read(url);
        // ":/art/tray.png" is drawn from the program's pictures at the
        // screen's pixel ratio: a document alone would take the 1x file.
        const QString path = url.path();
        const QString folder = QStringLiteral("/art/");
        const QString png = QStringLiteral(".png");
        QPixmap pixmap;
        if (url.scheme() == QLatin1String("qrc") && path.startsWith(folder) && path.endsWith(png)) {
            const QString picture =
                path.sliced(folder.size(), path.size() - folder.size() - png.size());
            if (!picture.contains(QLatin1Char('/')) && !picture.contains(QLatin1Char('@')))
                pixmap = Art::Picture(picture, devicePixelRatioF());
        }
        if (pixmap.isNull()) {
            // A null picture, too, would send the document to the disk.
            pixmap = QPixmap(1, 1);
            pixmap.fill(Qt::transparent);
        }
        return pixmap;
    }

private:
    const HelpBook& m_book;
};

}  // namespace

help_frm::help_frm(QWidget* parent) : QWidget(parent, Qt::Window)
{
    AnnounceAsWindow(QStringLiteral("help_frm"));
    setObjectName(QStringLiteral("help_frm"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr("ソラリムのヘルプ"));
    setWindowIcon(Art::AppIcon());
    // The program's Gothic face, a size larger than its buttons': for reading.
    setFont(UiFont(Face::Gothic, 10.5));
    resize(Twips::Size(10800, 7500));
    setMinimumSize(Twips::Size(6000, 4200));
    CreateControls();

    auto* close = new QShortcut(Qt::Key_Escape, this);
    connect(close, &QShortcut::activated, this, &QWidget::close);
    auto* back = new QShortcut(QKeySequence::Back, this);
    connect(back, &QShortcut::activated, Browser1, &QTextBrowser::backward);
    auto* forward = new QShortcut(QKeySequence::Forward, this);
    connect(forward, &QShortcut::activated, Browser1, &QTextBrowser::forward);
    auto* usage = new QShortcut(Qt::Key_F1, this);
    connect(usage, &QShortcut::activated, this, [this] { ShowTopic(UsingHelp); });

    for (qsizetype i = 0; i < m_book.Topics().size(); ++i)
        m_found << i;
    ListFound();
    ShowTopic(FirstTopic);
    Text1->setFocus();
    // Pictures drawn again for the pixel ratio of a new screen.
    OnFirstShow(this, [this] {
        connect(windowHandle(), &QWindow::screenChanged, Browser1, &QTextBrowser::reload);
    });
}

void help_frm::CreateControls()
{
    auto* side = new QWidget;
    side->setObjectName(QStringLiteral("side"));
    auto* column = new QVBoxLayout(side);
    column->setContentsMargins(0, 0, 0, 0);

    auto* findLabel = new QLabel(tr("検索(&S)"), side);
    findLabel->setObjectName(QStringLiteral("Label2"));
    Text1 = new QLineEdit(side);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setPlaceholderText(tr("探す言葉"));
    Text1->setAccessibleName(tr("検索"));
    Text1->setAccessibleDescription(tr("入力した語をすべて含む項目だけを目次に示します"));
    Text1->setClearButtonEnabled(true);
    Text1->installEventFilter(this);

    Label1 = new FoundNote(side);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    Label1->hide();

    auto* contentsLabel = new QLabel(tr("目次(&C)"), side);
    contentsLabel->setObjectName(QStringLiteral("Label3"));
    List1 = new ContentsList(side);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setAccessibleName(tr("目次"));
    List1->installEventFilter(this);
    // A long title wraps rather than losing its end.
    List1->setWordWrap(true);
    List1->setSpacing(1);
    List1->verticalScrollBar()->setAccessibleName(tr("目次の送り"));
    List1->horizontalScrollBar()->setAccessibleName(tr("目次の横送り"));

    findLabel->setBuddy(Text1);
    contentsLabel->setBuddy(List1);
    column->addWidget(findLabel);
    column->addWidget(Text1);
    column->addWidget(Label1);
    column->addSpacing(Twips::Px(60));
    column->addWidget(contentsLabel);
    column->addWidget(List1, 1);

    Browser1 = new HelpBrowser(m_book, this);
    Browser1->setObjectName(QStringLiteral("Browser1"));
    Browser1->setAccessibleName(tr("本文"));
    Browser1->setOpenExternalLinks(false);
    // A caret that reads but never writes: the arrow keys go through the text
    // line by line, and a screen reader follows them.
    Browser1->setTextInteractionFlags(Qt::TextBrowserInteraction | Qt::TextSelectableByKeyboard);
    Browser1->verticalScrollBar()->setAccessibleName(tr("本文の送り"));
    Browser1->horizontalScrollBar()->setAccessibleName(tr("本文の横送り"));

    auto* reading = new QWidget;
    reading->setObjectName(QStringLiteral("reading"));
    auto* under = new QVBoxLayout(reading);
    under->setContentsMargins(0, 0, 0, 0);
    Label4 = new LinkNote(reading);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->setTextFormat(Qt::PlainText);
    // Its line stays when it is gone, as high as it is with a link in it, so
    // the text does not jump at each link; a long link does not widen it.
    Label4->setText(tr("リンク：%1").arg(tr("目次")));
    QSizePolicy kept(QSizePolicy::Ignored, QSizePolicy::Fixed);
    kept.setRetainSizeWhenHidden(true);
    Label4->setSizePolicy(kept);
    Label4->hide();
    under->addWidget(Browser1, 1);
    under->addWidget(Label4);

    Splitter1 = new QSplitter(Qt::Horizontal, this);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->setAccessibleName(tr("目次と本文"));
    Splitter1->setChildrenCollapsible(false);
    Splitter1->addWidget(side);
    Splitter1->addWidget(reading);
    Splitter1->setStretchFactor(1, 1);
    Splitter1->setSizes({Twips::Px(3300), Twips::Px(7500)});
    Splitter1->handle(1)->setAccessibleName(tr("目次と本文の境"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Splitter1);

    setTabOrder(Text1, List1);
    setTabOrder(List1, Browser1);

    connect(Text1, &QLineEdit::textChanged, this, &help_frm::Text1Change);
    connect(Text1, &QLineEdit::returnPressed, this, &help_frm::Text1Enter);
    connect(List1, &QListWidget::currentItemChanged, this, &help_frm::List1Change);
    connect(Browser1, &QTextBrowser::sourceChanged, this, &help_frm::Browser1SourceChange);
    static_cast<HelpBrowser*>(Browser1)->LinkReached = [this] { Browser1LinkReached(); };
    // The caret moved by other keys, or by the mouse, has left the link.
    connect(Browser1, &QTextBrowser::cursorPositionChanged, Label4, &QWidget::hide);
    Browser1->installEventFilter(this);
}

void help_frm::ShowOver(QWidget* over, QWidget* beside)
{
    ShowOwnWindow(this, over, beside);
}

QString help_frm::Topic() const
{
    return m_shown < 0 ? QString() : m_book.Topics()[m_shown].file;
}

void help_frm::ShowTopic(const QString& file)
{
    const QUrl url = m_book.Url(file);
    if (Browser1->source() != url)
        Browser1->setSource(url);
}

void help_frm::Text1Change()
{
    m_words = HelpFind::Words(Text1->text());
    const QList<qsizetype> found = m_book.Find(Text1->text());
    if (found != m_found) {
        m_found = found;
        ListFound();
    }
    QString said;
    if (m_found.isEmpty())
        said = tr("該当する項目はありません。");
    else if (!m_words.isEmpty())
        said = tr("%1 件の項目が見つかりました。").arg(m_found.size());
    if (said != Label1->text()) {
        // A screen reader speaks a note as it appears, whatever has the
        // focus: one that says something new appears anew.
        Label1->hide();
        Label1->setText(said);
        Label1->setAccessibleName(said);
        Label1->setVisible(!said.isEmpty());
    }
    // Said again with the contents when they take the focus.
    List1->setAccessibleDescription(said);
    Highlight(false);
}

void help_frm::ListFound()
{
    // The list holds the topics found and nothing else: a hidden row would
    // still be counted, and named, by a screen reader.
    const QSignalBlocker quiet(List1);
    List1->clear();
    for (qsizetype i : std::as_const(m_found)) {
        auto* item = new QListWidgetItem(m_book.Topics()[i].title, List1);
        item->setData(Qt::UserRole, QVariant::fromValue(i));
    }
    // The topic on show stays; it is chosen in the list only while listed.
    List1->setCurrentRow(int(m_found.indexOf(m_shown)));
}

void help_frm::Text1Enter()
{
    if (List1->count() == 0)
        return;
    if (List1->currentRow() == 0)
        List1Change();
    else
        List1->setCurrentRow(0);
    List1->setFocus(Qt::TabFocusReason);
}

bool help_frm::eventFilter(QObject* watched, QEvent* event)
{
    // Down from the find field goes on into the topics it found.
    if (watched == Text1 && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Down) {
        if (!List1->currentItem())
            Text1Enter();
        else
            List1->setFocus(Qt::TabFocusReason);
        return true;
    }
    if (watched == Browser1 && event->type() == QEvent::FocusOut)
        Label4->hide();
    // A screen reader told only that the list has the focus names the list
    // and not the topic chosen in it: once the list is told, so is the topic.
    if (watched == List1 && event->type() == QEvent::FocusIn)
        QMetaObject::invokeMethod(this, &help_frm::TellCurrentTopic, Qt::QueuedConnection);
    return QWidget::eventFilter(watched, event);
}

void help_frm::TellCurrentTopic()
{
    const int row = List1->currentRow();
    if (!List1->hasFocus() || row < 0)
        return;
    QAccessibleEvent focus(List1, QAccessible::Focus);
    focus.setChild(row);
    QAccessible::updateAccessibility(&focus);
}

void help_frm::List1Change()
{
    QListWidgetItem* item = List1->currentItem();
    if (!item)
        return;
    ShowTopic(m_book.Topics()[item->data(Qt::UserRole).value<qsizetype>()].file);
    // Chosen while words are sought: shown where they first occur.
    Highlight(true);
}

void help_frm::Browser1LinkReached()
{
    // A screen reader speaks a note as it appears, whatever has the focus:
    // each link reached makes it appear anew.
    const QString link = Browser1->textCursor().selectedText().simplified();
    const QString said = tr("リンク：%1").arg(link);
    Label4->hide();
    Label4->setText(said);
    Label4->setAccessibleName(said);
    Label4->show();
}

void help_frm::Browser1SourceChange(const QUrl& url)
{
    Label4->hide();
    // The browser tells its new page here before its source() has caught up.
    m_shown = m_book.IndexOf(url);
    {
        const QSignalBlocker quiet(List1);
        List1->setCurrentRow(int(m_found.indexOf(m_shown)));
    }
    Browser1->setAccessibleDescription(m_shown >= 0 ? m_book.Topics()[m_shown].title : QString());
    Highlight(false);
}

void help_frm::Highlight(bool scrollToFirst)
{
    // Marked only in a topic the find has listed: one that holds every word.
    QList<QTextEdit::ExtraSelection> marks;
    if (!m_words.isEmpty() && m_found.contains(m_shown)) {
        QTextDocument* document = Browser1->document();
        const HelpFind::Folded text = HelpFind::Fold(document->toPlainText());
        for (const auto& [start, length] : HelpFind::Occurrences(text, m_words)) {
            QTextEdit::ExtraSelection mark;
            mark.cursor = QTextCursor(document);
            mark.cursor.setPosition(int(start));
            mark.cursor.setPosition(int(start + length), QTextCursor::KeepAnchor);
            mark.format.setBackground(Marker);
            mark.format.setForeground(Qt::black);
            marks << mark;
        }
    }
    Browser1->setExtraSelections(marks);
    if (scrollToFirst && !marks.isEmpty()) {
        QTextCursor first = marks.first().cursor;
        first.setPosition(first.selectionStart());
        Browser1->setTextCursor(first);
        Browser1->ensureCursorVisible();
    }
}

#include "help_frm.moc"
