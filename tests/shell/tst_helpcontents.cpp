// SPDX-FileCopyrightText: 2026 ソラリム制作室
// SPDX-License-Identifier: GPL-3.0-or-later

#include "fakedesktop.h"
#include "form1.h"
#include "form2.h"
#include "help_frm.h"
#include "journal.h"
#include "journal_frm.h"
#include "numbertext.h"
#include "programrig.h"
#include "scriptedrandom.h"
#include "version_frm.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>

// What the help says, checked against the program: every topic of the
// contents opens, every link and picture resolves, and every caption the
// help quotes is one that the program's windows and boxes really show.
class TstHelpContents : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void everyTopicOpens();
    void everyPageIsListed();
    void everyLinkResolves();
    void picturesAtScreenRatio();
    void everyQuotedCaptionIsReal();
    void numberTablesAreTrue();

private:
    QStringList m_warnings;
};

namespace {

QStringList* Warnings = nullptr;

void Record(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    // The offscreen platform's own notes aside.
    if (type != QtDebugMsg && type != QtInfoMsg && Warnings
        && !message.startsWith(QStringLiteral("This plugin does not support")))
        *Warnings << message;
}

using Rig = ProgramRig;

// The links and the pictures of the page the browser shows.
struct Refs {
    QStringList links;
    QStringList pictures;
    QStringList anchors;  // named places in the page
};

Refs RefsOf(const QTextDocument* document)
{
    Refs refs;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (format.isImageFormat())
                refs.pictures << format.toImageFormat().name();
            else if (format.isAnchor() && !format.anchorHref().isEmpty())
                refs.links << format.anchorHref();
            refs.anchors << format.anchorNames();
        }
    }
    return refs;
}

// The texts a window shows: title, menus, buttons, labels, hints.
QStringList ShownIn(const QWidget* window)
{
    QStringList shown{window->windowTitle()};
    for (const QAction* action : window->findChildren<QAction*>())
        shown << action->text();
    for (const QMenu* menu : window->findChildren<QMenu*>())
        shown << menu->title();
    for (const QAbstractButton* button : window->findChildren<QAbstractButton*>())
        shown << button->text();
    for (const QLabel* label : window->findChildren<QLabel*>())
        shown << label->text();
    for (const QLineEdit* entry : window->findChildren<QLineEdit*>())
        shown << entry->placeholderText();
    // The tips of the lots: the answer's begins with its mark.
    for (const QLabel* label : window->findChildren<QLabel*>()) {
        QTextDocument tip;
        tip.setHtml(label->toolTip());
        shown << tip.toPlainText().split(QLatin1Char('\n'));
    }
    shown.removeAll(QString());
    return shown;
}

QString Unescape(QString html)
{
    html.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    html.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    html.replace(QStringLiteral("&nbsp;"), QString(QChar::Nbsp));
    html.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    html.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return html;
}

// A caption as it may be quoted: without its "&", with or without its
// "(K)"-style access key.
QStringList QuotableForms(const QString& caption)
{
    QString bare = caption;
    bare.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    bare.remove(QLatin1Char('&'));
    bare.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    QString keyless = bare;
    keyless.remove(QRegularExpression(QStringLiteral("\\([A-Z]\\)")));
    return {bare, keyless};
}

// A quote matches a caption; "…" in it stands for the part that varies (the
// lot's text in the answer).
bool Matches(const QString& quote, const QStringList& captions)
{
    QStringList parts = quote.split(QChar(0x2026));
    for (QString& part : parts)
        part = QRegularExpression::escape(part);
    const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(parts.join(QStringLiteral(".+"))),
        QRegularExpression::DotMatchesEverythingOption);
    for (const QString& caption : captions)
        for (const QString& form : QuotableForms(caption))
            if (pattern.match(form).hasMatch())
                return true;
    return false;
}

QPushButton* Button(QWidget* window, const char* name)
{
    return window->findChild<QPushButton*>(QString::fromLatin1(name));
}

}  // namespace

void TstHelpContents::init()
{
    m_warnings.clear();
    Warnings = &m_warnings;
    qInstallMessageHandler(Record);
}

void TstHelpContents::cleanup()
{
    qInstallMessageHandler(nullptr);
    Warnings = nullptr;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TstHelpContents::everyTopicOpens()
{
    Rig rig;
    help_frm* help = rig.openHelp();
    const HelpBook book;
    QVERIFY(book.Topics().size() >= 10);
    for (qsizetype i = 0; i < book.Topics().size(); ++i) {
        const HelpTopic& topic = book.Topics()[i];
        // As a reader opens it: from the contents.
        help->List1->setCurrentRow(int(i));
        QCOMPARE(help->Topic(), topic.file);
        const QTextDocument* page = help->Browser1->document();
        // The heading is the title the contents give (after a picture, if any).
        QCOMPARE(page->begin().text().remove(QChar::ObjectReplacementCharacter).trimmed(),
                 topic.title);
        QVERIFY2(page->characterCount() > 200, qPrintable(topic.file));
        QVERIFY2(topic.text.contains(topic.title), qPrintable(topic.file));
    }
    QVERIFY2(m_warnings.isEmpty(), qPrintable(m_warnings.join(QLatin1Char('\n'))));
}

void TstHelpContents::everyPageIsListed()
{
    const HelpBook book;
    QStringList listed;
    for (const HelpTopic& topic : book.Topics())
        listed << topic.file;
    QStringList embedded;
    for (QDirIterator it(QStringLiteral(":/help"), {QStringLiteral("*.html")}); it.hasNext();)
        embedded << it.nextFileInfo().fileName();
    listed.sort();
    embedded.sort();
    QCOMPARE(listed, embedded);
    QCOMPARE(QSet<QString>(listed.cbegin(), listed.cend()).size(), listed.size());
}

void TstHelpContents::everyLinkResolves()
{
    Rig rig;
    help_frm* help = rig.openHelp();
    const HelpBook book;
    QHash<QString, QStringList> anchors;
    QHash<QString, Refs> refs;
    for (const HelpTopic& topic : book.Topics()) {
        help->ShowTopic(topic.file);
        refs[topic.file] = RefsOf(help->Browser1->document());
        anchors[topic.file] = refs[topic.file].anchors;
    }
    const QRegularExpression styleLink(QStringLiteral("<link[^>]*href=\"([^\"]+)\""));
    for (const HelpTopic& topic : book.Topics()) {
        const QString where = topic.file + QStringLiteral(": ");
        // Each page links its style sheet, from the help's own folder.
        const auto style = styleLink.match(topic.html);
        QVERIFY2(style.hasMatch(), qPrintable(where + "no style sheet"));
        QVERIFY2(!book.Read(QUrl(style.captured(1))).isEmpty(),
                 qPrintable(where + style.captured(1)));
        // Each link leads to a topic of the contents, and to a place in it.
        QVERIFY2(!refs[topic.file].links.isEmpty(), qPrintable(where + "leads nowhere"));
        for (const QString& href : refs[topic.file].links) {
            const QUrl url = book.Base().resolved(QUrl(href));
            const qsizetype target = book.IndexOf(url);
            QVERIFY2(target >= 0, qPrintable(where + href));
            if (url.hasFragment())
                QVERIFY2(anchors[book.Topics()[target].file].contains(url.fragment()),
                         qPrintable(where + href));
        }
        // Each picture is one of the program's own.
        for (const QString& name : refs[topic.file].pictures) {
            QVERIFY2(name.startsWith(QStringLiteral("qrc:/art/")), qPrintable(where + name));
            QVERIFY2(QFile::exists(name.sliced(3)), qPrintable(where + name));
        }
    }
    // Each link followed in the browser as a keyboard user follows it, Tab
    // after Tab, then Enter, lands on its topic.
    help->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(help));
    for (const HelpTopic& topic : book.Topics()) {
        const QStringList& links = refs[topic.file].links;
        for (qsizetype k = 0; k < links.size(); ++k) {
            help->ShowTopic(topic.file);
            help->Browser1->moveCursor(QTextCursor::Start);
            help->Browser1->setFocus();
            for (qsizetype tab = 0; tab <= k; ++tab)
                QTest::keyClick(help->Browser1, Qt::Key_Tab);
            QCOMPARE(help->Browser1->textCursor().charFormat().anchorHref(), links[k]);
            QTest::keyClick(help->Browser1, Qt::Key_Return);
            const qsizetype target = book.IndexOf(book.Base().resolved(QUrl(links[k])));
            QCOMPARE(help->Topic(), book.Topics()[target].file);
        }
    }
    QVERIFY2(m_warnings.isEmpty(), qPrintable(m_warnings.join(QLatin1Char('\n'))));
}

void TstHelpContents::picturesAtScreenRatio()
{
    // Run at scale 1 and at QT_SCALE_FACTOR=2: the pictures are drawn from
    // the files for the screen's ratio, so that they are crisp at 2x.
    Rig rig;
    help_frm* help = rig.openHelp();
    const qreal ratio = help->Browser1->devicePixelRatioF();
    const HelpBook book;
    int seen = 0;
    for (const HelpTopic& topic : book.Topics()) {
        help->ShowTopic(topic.file);
        QTextDocument* page = help->Browser1->document();
        for (const QString& name : RefsOf(page).pictures) {
            const QVariant resource = page->resource(QTextDocument::ImageResource, QUrl(name));
            QCOMPARE(resource.typeId(), QMetaType::QPixmap);
            const QPixmap picture = resource.value<QPixmap>();
            const QSize logical = QPixmap(name.sliced(3)).size();
            QCOMPARE(picture.devicePixelRatio(), ratio);
            QCOMPARE(picture.size(), logical * ratio);
            ++seen;
        }
    }
    QVERIFY(seen >= 5);
}

void TstHelpContents::everyQuotedCaptionIsReal()
{
    Rig rig;
    QStringList captions = ShownIn(&rig.form);
    // Auto on and off again: both captions of the auto button.
    Button(&rig.form, "Command2")->click();
    captions << ShownIn(&rig.form);
    Button(&rig.form, "Command2")->click();

    // The wizard page by page, with the refusal of page 3.
    rig.form.ShowWizard(Form1::WizardMode::Modeless);
    Form2* wizard = rig.form.Wizard();
    for (int page = 1; page <= 5; ++page) {
        QCOMPARE(wizard->Page(), page);
        captions << ShownIn(wizard);
        if (page == 2)
            wizard->findChild<QLineEdit*>(QStringLiteral("Text1"))->setText(QStringLiteral("2"));
        if (page == 3) {
            Button(wizard, "Command3")->click();  // every field empty
            QCOMPARE(wizard->Page(), 3);
            for (int i = 0; i < 2; ++i)
                wizard->findChild<QLineEdit*>(QStringLiteral("Text2_%1").arg(i))
                    ->setText(QStringLiteral("AB").mid(i, 1));
        }
        if (page < 5)
            Button(wizard, "Command3")->click();
    }
    rig.random.pushScatter(2);
    Button(wizard, "Command4")->click();

    // A fall that decides: the tally and the answer.
    EditLottery(rig.tray, [](Module1& m) {
        m.DecideCount = 1;
        m.Lots[1].Left = -1000;
    });
    rig.random.pushStill(2);
    rig.random.pushScatter(2);
    Button(&rig.form, "Command1_1")->click();
    QCOMPARE(rig.desktop.boxes.size(), 3);
    for (const RecordedBox& box : rig.desktop.boxes)
        captions << box.title << box.prompt;
    captions << ShownIn(&rig.form);  // the answer marked on the tray

    rig.form.findChild<QAction*>(QStringLiteral("menuversion"))->trigger();
    captions << ShownIn(rig.form.About());
    help_frm* help = rig.openHelp();
    captions << ShownIn(help);
    // A find that finds nothing: its note.
    help->Text1->setText(QStringLiteral("ｚｚｚ"));
    captions << ShownIn(help);
    // The journal's window.
    QTemporaryDir folder;
    Journal journal(folder.filePath(QStringLiteral("journal.sqlite")));
    journal.Flush();
    rig.form.SetJournal(&journal);
    rig.trigger("menujournal");
    QVERIFY(rig.form.JournalWindow());
    captions << ShownIn(rig.form.JournalWindow());

    const QRegularExpression quoted(QStringLiteral("(.)<span class=\"ui\">(.*?)</span>(.)"));
    const HelpBook book;
    int checked = 0;
    for (const HelpTopic& topic : book.Topics()) {
        for (auto it = quoted.globalMatch(topic.html); it.hasNext();) {
            const auto found = it.next();
            const QString quote = Unescape(found.captured(2));
            const QString where =
                topic.file + QStringLiteral(": 「") + quote + QStringLiteral("」");
            QVERIFY2(found.captured(1) == QStringLiteral("「")
                         && found.captured(3) == QStringLiteral("」"),
                     qPrintable(where + " is not in corner brackets"));
            QVERIFY2(!quote.contains(QLatin1Char('<')) || quote.startsWith(QStringLiteral("<<")),
                     qPrintable(where + " holds markup"));
            QVERIFY2(Matches(quote, captions), qPrintable(where + " is shown nowhere"));
            ++checked;
        }
    }
    QVERIFY(checked >= 30);
    rig.form.SetJournal(nullptr);
}

void TstHelpContents::numberTablesAreTrue()
{
    // The two tables of the page on the number entry, played on the wizard's
    // entry: what a whole content does when it comes at once, pasted, and
    // what keys typed one by one leave. Each claim of the page is checked:
    // the number read, whether the content stays, and the beeps.
    const HelpBook book;
    const qsizetype page = book.IndexOf(book.Url(QStringLiteral("numbers.html")));
    QVERIFY(page >= 0);
    const QString html = book.Topics()[page].html;
    const qsizetype typedAt = html.indexOf(QStringLiteral("name=\"typed\""));
    QVERIFY(typedAt > 0);
    const QRegularExpression row(
        QStringLiteral("<tr><td>(.*?)</td><td>(.*?)</td><td>(.*?)</td></tr>"));
    const QRegularExpression beeps(QStringLiteral("ビープ音[^。]*?(\\d+)回"));
    const auto beepsSaid = [&](const QString& outcome) {
        const auto said = beeps.match(outcome);
        return said.hasMatch() ? said.captured(1).toInt() : 0;
    };

    Rig rig;
    rig.form.ShowWizard(Form1::WizardMode::Modeless);
    Form2* wizard = rig.form.Wizard();
    Button(wizard, "Command3")->click();
    QCOMPARE(wizard->Page(), 2);
    QLineEdit* entry = wizard->findChild<QLineEdit*>(QStringLiteral("Text1"));
    const auto fresh = [&] {
        entry->setText(QStringLiteral("5"));
        entry->selectAll();
        return rig.desktop.beeps;
    };

    int whole = 0;
    int typed = 0;
    for (auto it = row.globalMatch(html); it.hasNext();) {
        const auto found = it.next();
        const QString first = Unescape(found.captured(1));
        const QString second = Unescape(found.captured(2));
        const QString outcome = Unescape(found.captured(3));
        if (found.capturedStart() < typedAt) {
            // 欄の中身 | 読まれる数 | どうなるか
            const QStringList contents = first.split(QStringLiteral("、"));
            const QStringList read = second.split(QStringLiteral("、"));
            QCOMPARE(contents.size(), read.size());
            for (qsizetype i = 0; i < contents.size(); ++i) {
                const QString where = QStringLiteral("pasted %1: ").arg(contents[i]);
                QCOMPARE(NumericValue(contents[i]), read[i].toDouble());
                const int before = fresh();
                entry->insert(contents[i]);  // as a paste replaces the selection
                const bool emptied = outcome.contains(QStringLiteral("空になり"));
                QVERIFY2(emptied || outcome.contains(QStringLiteral("そのまま")),
                         qPrintable(where + outcome));
                QCOMPARE(entry->text(), emptied ? QString() : contents[i]);
                QCOMPARE(rig.desktop.beeps - before, beepsSaid(outcome));
                ++whole;
            }
        } else {
            // 打つキー | どうなるか | 残る中身
            const QStringList keys = first.split(QLatin1Char(' '));
            const QString left = outcome;
            const int before = fresh();
            for (const QString& key : keys) {
                QCOMPARE(key.size(), 1);
                QTest::keyClick(entry, key[0].toLatin1());
            }
            QCOMPARE(entry->text(), left == QStringLiteral("（空）") ? QString() : left);
            QCOMPARE(rig.desktop.beeps - before, beepsSaid(second));
            ++typed;
        }
    }
    QVERIFY(whole >= 7);
    QVERIFY(typed >= 3);
}

QTEST_MAIN(TstHelpContents)
#include "tst_helpcontents.moc"
