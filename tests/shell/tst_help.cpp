// SPDX-FileCopyrightText: 2026 ソラリム制作室
// SPDX-License-Identifier: GPL-3.0-or-later

#include "fakedesktop.h"
#include "form1.h"
#include "form2.h"
#include "help_frm.h"
#include "pictures.h"
#include "programrig.h"
#include "scriptedrandom.h"
#include "title_frm.h"
#include "wizarddriver.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QRegularExpression>
#include <QScreen>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextLayout>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <memory>

namespace {

using Rig = ProgramRig;

// The titles the contents list shows, in order.
QStringList Listed(const help_frm* help)
{
    QStringList titles;
    for (int i = 0; i < help->List1->count(); ++i)
        if (!help->List1->item(i)->isHidden())
            titles << help->List1->item(i)->text();
    return titles;
}

// The rows of the contents as a screen reader reads them, in order. Read
// afresh, as a screen reader does once told that the list has changed.
QStringList HeardListed(const help_frm* help)
{
    QAccessible::deleteAccessibleInterface(
        QAccessible::uniqueId(QAccessible::queryAccessibleInterface(help->List1)));
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(help->List1);
    QStringList titles;
    for (int i = 0; i < list->childCount(); ++i)
        if (list->child(i)->role() == QAccessible::ListItem)
            titles << list->child(i)->text(QAccessible::Name);
    return titles;
}

QStringList Titles(const HelpBook& book, const QList<qsizetype>& indices)
{
    QStringList titles;
    for (qsizetype i : indices)
        titles << book.Topics()[i].title;
    return titles;
}

QString Description(const QWidget* widget)
{
    return QAccessible::queryAccessibleInterface(const_cast<QWidget*>(widget))
        ->text(QAccessible::Description);
}

// Counts the times a widget appeared.
class ShowCount final : public QObject {
public:
    int shown = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        shown += event->type() == QEvent::Show;
        return false;
    }
};

// Counts the times a modal window blocked the help window.
class BlockWatch final : public QObject {
public:
    int blocked = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::WindowBlocked && qobject_cast<help_frm*>(watched))
            ++blocked;
        return false;
    }
};

// Types into a window the way the desktop delivers keys: through its native
// window, where a window blocked by a modal one drops them.
void TypeInto(QWindow* window, const char* text)
{
    for (const char* c = text; *c; ++c)
        QTest::keyClick(window, *c);
}

// Types any text, Japanese included, one character at a time as an input
// method commits it.
void TypeText(QWidget* widget, const QString& text)
{
    for (QChar c : text) {
        QTest::sendKeyEvent(QTest::Press, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

bool Contains(const QRect& outer, const QRect& inner)
{
    return outer.contains(inner.topLeft()) && outer.contains(inner.bottomRight());
}

}  // namespace

class TstHelp : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { Rig::settle(); }
    void window();
    void placedOverMainWindow_data();
    void placedOverMainWindow();
    void opens_data();
    void opens();
    void secondCommandKeepsWindowAndTopic();
    void usableBesideModalStartupWizard();
    void find_data();
    void find();
    void findIsAnnounced();
    void caretReadsLineByLine();
    void foundTopicShowsWords();
    void enterInFindOpensFirstFound();
    void followLinkByKeyboard();
    void escapeCloses();
    void readsNothingFromDisk();
};

void TstHelp::window()
{
    Rig rig;
    QPointer<help_frm> help = rig.openHelp();
    QVERIFY(help);
    QVERIFY(help->isVisible());
    QVERIFY(help->isWindow());
    QCOMPARE(help->windowModality(), Qt::NonModal);
    QCOMPARE(help->windowTitle(), QStringLiteral("ソラリムのヘルプ"));
    QCOMPARE(help->windowIcon().cacheKey(), Art::AppIcon().cacheKey());
    QCOMPARE(help->font().families().first(), QStringLiteral("ＭＳ Ｐゴシック"));
    QVERIFY(help->font().pointSizeF() > rig.form.font().pointSizeF());
    // It opens on the first topic, ready for a word to be typed.
    QCOMPARE(help->Topic(), QStringLiteral("intro.html"));
    QCOMPARE(help->List1->currentRow(), 0);
    QCOMPARE(help->focusWidget(), help->Text1);
    QCOMPARE(help->List1->count(), HelpBook().Topics().size());

    // A screen reader announces a window with its title, and names each part.
    QAccessibleInterface* access = QAccessible::queryAccessibleInterface(help.data());
    QCOMPARE(access->role(), QAccessible::Window);
    QCOMPARE(access->text(QAccessible::Name), QStringLiteral("ソラリムのヘルプ"));
    const QList<std::pair<QWidget*, QString>> named{{help->Text1, QStringLiteral("検索")},
                                                    {help->List1, QStringLiteral("目次")},
                                                    {help->Browser1, QStringLiteral("本文")}};
    for (const auto& [widget, name] : named)
        QCOMPARE(QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name), name);
    QCOMPARE(help->Browser1->accessibleDescription(), QStringLiteral("ソラリムとは"));
}

void TstHelp::placedOverMainWindow_data()
{
    QTest::addColumn<bool>("atCorner");
    QTest::newRow("centred over it") << false;
    QTest::newRow("kept on the screen") << true;
}

void TstHelp::placedOverMainWindow()
{
    QFETCH(bool, atCorner);
    Rig rig;
    const QRect area = rig.form.screen()->availableGeometry();
    if (atCorner)
        rig.form.move(area.topLeft());
    help_frm* help = rig.openHelp();
    QVERIFY(Contains(area, help->frameGeometry()));
    const QPoint off = help->frameGeometry().center() - rig.form.frameGeometry().center();
    if (atCorner)
        QCOMPARE(help->frameGeometry().topLeft(), area.topLeft());
    else
        QVERIFY2(off.manhattanLength() <= 2, qPrintable(QString::number(off.manhattanLength())));
}

void TstHelp::opens_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("from the menu") << "menu";
    QTest::newRow("F1 in the main window") << "main";
    QTest::newRow("F1 in the wizard") << "wizard";
}

void TstHelp::opens()
{
    QFETCH(QString, how);
    Rig rig;
    if (how == QLatin1String("menu")) {
        rig.trigger("menuhelp");
    } else {
        QWidget* target = &rig.form;
        if (how == QLatin1String("wizard")) {
            rig.trigger("menukamikuzi");
            target = rig.form.Wizard();
        }
        target->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(target));
        QTest::keyClick(target, Qt::Key_F1);
    }
    QVERIFY(rig.form.HelpWindow());
    QVERIFY(rig.form.HelpWindow()->isVisible());
    if (how == QLatin1String("wizard"))
        QCOMPARE(rig.form.Wizard()->Page(), 1);  // the wizard as it was
    QVERIFY(rig.desktop.boxes.isEmpty());
}

void TstHelp::secondCommandKeepsWindowAndTopic()
{
    Rig rig;
    QPointer<help_frm> help = rig.openHelp();
    help->ShowTopic(QStringLiteral("falls.html"));
    help->Text1->setText(QStringLiteral("籤"));
    const QList<int> sizes = help->Splitter1->sizes();

    rig.trigger("menuhelp");
    QCOMPARE(rig.form.HelpWindow(), help.data());
    rig.form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&rig.form));
    QTest::keyClick(&rig.form, Qt::Key_F1);
    QCOMPARE(rig.form.HelpWindow(), help.data());
    QVERIFY(QTest::qWaitForWindowActive(help));  // brought to the front
    QCOMPARE(help->Topic(), QStringLiteral("falls.html"));
    QCOMPARE(help->Text1->text(), QStringLiteral("籤"));
    QCOMPARE(help->Splitter1->sizes(), sizes);

    // A closed one is gone; the next command starts afresh.
    help->close();
    Rig::settle();
    QVERIFY(!help);
    help = rig.openHelp();
    QCOMPARE(help->Topic(), QStringLiteral("intro.html"));
    QVERIFY(help->Text1->text().isEmpty());
}

void TstHelp::usableBesideModalStartupWizard()
{
    // The program's own start: splash, main window, the wizard modal over it.
    ScriptedRandom random;
    FakeDesktop desktop;
    Tray tray(desktop, random);
    std::unique_ptr<Form1> main;
    BlockWatch watch;
    qApp->installEventFilter(&watch);
    QPointer<help_frm> help;
    QPointer<Form2> modal;

    auto* splash = new title_frm([&]() -> Form1& {
        main = std::make_unique<Form1>(tray, desktop);
        WireToTray(*main, tray);
        return *main;
    });
    // Runs inside the wizard's modal loop, once the tick has opened it.
    QTimer::singleShot(0, qApp, [&] {
        Form2* wizard = main->Wizard();
        modal = wizard;
        [&] {
            QCOMPARE(QApplication::activeModalWidget(), wizard);
            wizard->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(wizard));
            QTest::keyClick(wizard, Qt::Key_F1);
            help = main->HelpWindow();
            QVERIFY(help);
            QVERIFY(QTest::qWaitForWindowExposed(help));
            // Readable and usable, while the wizard stays modal over the main window.
            TypeInto(help->windowHandle(), "ab");
            QCOMPARE(help->Text1->text(), QStringLiteral("ab"));
            QCOMPARE(QApplication::activeModalWidget(), wizard);
            QCOMPARE(wizard->windowModality(), Qt::ApplicationModal);
            QCOMPARE(wizard->Page(), 1);
        }();
        // Finished whatever the checks found, so the modal loop ends.
        random.pushScatter(3);
        FinishWizard(wizard, {QStringLiteral("梅"), QStringLiteral("桜"), QStringLiteral("松")});
    });
    QVERIFY(QMetaObject::invokeMethod(splash->Timer1, "timeout"));
    qApp->removeEventFilter(&watch);
    if (QTest::currentTestFailed())
        return;

    // The wizard has finished; the help stays open, on its own, and usable.
    Rig::settle();
    QVERIFY(!modal);
    QCOMPARE(tray.State().LastLot, 2);
    QVERIFY(help);
    QVERIFY(help->isVisible());
    QVERIFY(!help->windowHandle()->transientParent());
    TypeInto(help->windowHandle(), "c");
    QCOMPARE(help->Text1->text(), QStringLiteral("abc"));
    QCOMPARE(watch.blocked, 0);
    QCOMPARE(desktop.ends, 0);
    delete help;
}

void TstHelp::find_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("oneFound");  // a title that must be listed, if any
    QTest::newRow("empty: every topic") << ""
                                        << "ソラリムとは";
    QTest::newRow("Japanese") << "公平"
                              << "抽選の公平さ";
    QTest::newRow("two words, ideographic space") << "番号\u3000同時"
                                                  << "籤が落ちたとき：集計と神の答え";
    QTest::newRow("fullwidth for ASCII") << "ＥＳＣ"
                                         << "キーボードでの操作";
    QTest::newRow("halfwidth katakana") << "ｳｲｻﾞｰﾄﾞ"
                                        << "神籤ウイザードで籤を用意する";
    QTest::newRow("nowhere") << "ｚｚｚ 盆"
                             << "";
}

void TstHelp::find()
{
    QFETCH(QString, query);
    QFETCH(QString, oneFound);
    Rig rig;
    help_frm* help = rig.openHelp();
    const HelpBook book;
    help->ShowTopic(QStringLiteral("menu.html"));
    QCOMPARE(HeardListed(help).size(), book.Topics().size());
    TypeText(help->Text1, query);

    const QStringList listed = Listed(help);
    QCOMPARE(listed, Titles(book, book.Find(query)));
    if (query.isEmpty())
        QCOMPARE(listed.size(), book.Topics().size());
    QCOMPARE(listed.isEmpty(), oneFound.isEmpty());
    if (!oneFound.isEmpty())
        QVERIFY2(listed.contains(oneFound), qPrintable(listed.join(QLatin1Char(' '))));
    // A screen reader reads the same rows, named as shown: no row it does
    // not show stands in.
    QCOMPARE(HeardListed(help), listed);
    QCOMPARE(help->List1->count(), listed.size());
    // Under the field: how many were found, or the note that none were.
    QCOMPARE(help->Label1->isVisible(), !query.isEmpty());
    if (listed.isEmpty())
        QCOMPARE(help->Label1->text(), QStringLiteral("該当する項目はありません。"));
    else if (!query.isEmpty())
        QCOMPARE(help->Label1->text(),
                 QStringLiteral("%1 件の項目が見つかりました。").arg(listed.size()));
    // The topic on show stays, chosen in the list only while it is listed.
    QCOMPARE(help->Topic(), QStringLiteral("menu.html"));
    const bool menuListed = listed.contains(QStringLiteral("メニューのコマンド"));
    QCOMPARE(help->List1->currentItem() != nullptr, menuListed);
    if (menuListed)
        QCOMPARE(help->List1->currentItem()->text(), QStringLiteral("メニューのコマンド"));

    // Emptied again, every topic is back.
    help->Text1->clear();
    QCOMPARE(Listed(help).size(), book.Topics().size());
    QCOMPARE(HeardListed(help), Listed(help));
    QVERIFY(!help->Label1->isVisible());
    QCOMPARE(help->List1->currentItem()->text(), QStringLiteral("メニューのコマンド"));
}

void TstHelp::findIsAnnounced()
{
    Rig rig;
    help_frm* help = rig.openHelp();
    const HelpBook book;
    const QString hint = Description(help->Text1);
    QVERIFY(!hint.isEmpty());
    QAccessibleInterface* note = QAccessible::queryAccessibleInterface(help->Label1);
    QCOMPARE(note->role(), QAccessible::Notification);
    ShowCount appeared;
    help->Label1->installEventFilter(&appeared);
    const auto said = [&](const QString& query) {
        const qsizetype found = book.Find(query).size();
        return found ? QStringLiteral("%1 件の項目が見つかりました。").arg(found)
                     : QStringLiteral("該当する項目はありません。");
    };
    // Typed key by key. A screen reader speaks a notification as it
    // appears, while the focus stays in the field: the note under the field
    // appears anew each time it has something new to say, and only then.
    const QString typed = QStringLiteral("盆を揺ｚ");
    QString last;
    int changes = 0;
    for (QChar c : typed) {
        TypeText(help->Text1, QString(c));
        const QString expected = said(help->Text1->text());
        changes += expected != last;
        last = expected;
        QVERIFY(help->Label1->isVisible());
        QCOMPARE(help->Label1->text(), expected);
        QCOMPARE(note->text(QAccessible::Name), expected);
        QCOMPARE(appeared.shown, changes);
        // The contents say it too when they take the focus.
        QCOMPARE(Description(help->List1), expected);
        QCOMPARE(Description(help->Text1), hint);
    }
    QVERIFY(changes >= 3);
    QCOMPARE(last, QStringLiteral("該当する項目はありません。"));

    // Emptied: every topic back, and the note gone.
    help->Text1->clear();
    QVERIFY(!help->Label1->isVisible());
    QCOMPARE(Description(help->List1), QString());
    QCOMPARE(HeardListed(help).size(), book.Topics().size());
}

void TstHelp::caretReadsLineByLine()
{
    Rig rig;
    help_frm* help = rig.openHelp();
    help->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(help));
    help->ShowTopic(QStringLiteral("numbers.html"));
    QTextBrowser* text = help->Browser1;
    text->setFocus(Qt::TabFocusReason);
    text->moveCursor(QTextCursor::Start);
    QAccessibleTextInterface* access = QAccessible::queryAccessibleInterface(text)->textInterface();
    QVERIFY(access);

    // The line the caret is on, counted through the text in reading order.
    const auto line = [text] {
        const QTextCursor caret = text->textCursor();
        int count = 0;
        for (QTextBlock block = text->document()->begin(); block != caret.block();
             block = block.next())
            count += block.layout()->lineCount();
        return count
               + caret.block().layout()->lineForTextPosition(caret.positionInBlock()).lineNumber();
    };
    const QString before = text->toPlainText();
    for (int down = 1; down <= 6; ++down) {
        QTest::keyClick(help->windowHandle(), Qt::Key_Down);
        QCOMPARE(line(), down);
        // A screen reader finds the caret there, on a line of its own.
        QCOMPARE(access->cursorPosition(), text->textCursor().position());
        int start = 0;
        int end = 0;
        const QString heard =
            access->textAtOffset(access->cursorPosition(), QAccessible::LineBoundary, &start, &end);
        QVERIFY2(start <= access->cursorPosition() && access->cursorPosition() <= end,
                 qPrintable(heard));
        QVERIFY(!heard.trimmed().isEmpty() || text->textCursor().block().text().isEmpty());
    }
    QTest::keyClick(help->windowHandle(), Qt::Key_Up);
    QCOMPARE(line(), 5);
    // It reads; it never writes.
    QTest::keyClick(help->windowHandle(), Qt::Key_X);
    QTest::keyClick(help->windowHandle(), Qt::Key_Delete);
    QCOMPARE(text->toPlainText(), before);
    QVERIFY(!text->textCursor().hasSelection());
    // Tab still goes from link to link.
    QTest::keyClick(help->windowHandle(), Qt::Key_Tab);
    QCOMPARE(help->focusWidget(), text);
    QVERIFY(!text->textCursor().charFormat().anchorHref().isEmpty());
}

void TstHelp::foundTopicShowsWords()
{
    Rig rig;
    help_frm* help = rig.openHelp();
    help->Text1->setText(QStringLiteral("ＴＡＢ キー"));
    // The topic on show does not hold both words: nothing marked in it.
    QCOMPARE(help->Topic(), QStringLiteral("intro.html"));
    QVERIFY(help->Browser1->extraSelections().isEmpty());

    const QList<QListWidgetItem*> found =
        help->List1->findItems(QStringLiteral("キーボードでの操作"), Qt::MatchExactly);
    QCOMPARE(found.size(), 1);
    QVERIFY(!found[0]->isHidden());
    help->List1->setCurrentItem(found[0]);
    QCOMPARE(help->Topic(), QStringLiteral("keyboard.html"));

    const QList<QTextEdit::ExtraSelection> marks = help->Browser1->extraSelections();
    QVERIFY(marks.size() >= 2);
    QSet<QString> marked;
    for (const QTextEdit::ExtraSelection& mark : marks)
        marked << HelpFind::Fold(mark.cursor.selectedText()).text;
    QCOMPARE(marked, (QSet<QString>{QStringLiteral("tab"), QStringLiteral("キー")}));
    // Shown from where the words first occur.
    QCOMPARE(help->Browser1->textCursor().position(), marks.first().cursor.selectionStart());

    // Followed to another topic holding the words, it is marked there too;
    // in one that does not hold them all, nothing is.
    help->ShowTopic(QStringLiteral("helpwindow.html"));
    QVERIFY(!help->Browser1->extraSelections().isEmpty());
    const HelpBook book;
    help->Browser1->setSource(book.Url(QStringLiteral("rocking.html")));  // as a link does
    QCOMPARE(help->Topic(), QStringLiteral("rocking.html"));
    QVERIFY(help->Browser1->extraSelections().isEmpty());
    help->Browser1->backward();
    QCOMPARE(help->Topic(), QStringLiteral("helpwindow.html"));
    QVERIFY(!help->Browser1->extraSelections().isEmpty());
    help->Text1->clear();
    QVERIFY(help->Browser1->extraSelections().isEmpty());
}

void TstHelp::enterInFindOpensFirstFound()
{
    Rig rig;
    help_frm* help = rig.openHelp();
    help->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(help));
    TypeText(help->Text1, QStringLiteral("公平"));
    QTest::keyClick(help->Text1, Qt::Key_Return);
    const HelpBook book;
    QCOMPARE(help->Topic(), book.Topics()[book.Find(QStringLiteral("公平")).first()].file);
    QCOMPARE(help->focusWidget(), help->List1);
    // Down from the field goes into the list on the same found topic.
    help->Text1->setFocus();
    QTest::keyClick(help->Text1, Qt::Key_Down);
    QCOMPARE(help->focusWidget(), help->List1);
    QCOMPARE(help->Topic(), book.Topics()[book.Find(QStringLiteral("公平")).first()].file);
}

void TstHelp::followLinkByKeyboard()
{
    // As a keyboard user does: Tab into the text, Tab to a link, Enter.
    Rig rig;
    help_frm* help = rig.openHelp();
    help->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(help));
    QTest::keyClick(help, Qt::Key_Tab);  // the find field to the contents
    QCOMPARE(help->focusWidget(), help->List1);
    QTest::keyClick(help, Qt::Key_Tab);
    QCOMPARE(help->focusWidget(), help->Browser1);
    QTest::keyClick(help->Browser1, Qt::Key_Tab);
    const QTextCursor link = help->Browser1->textCursor();
    QVERIFY(link.hasSelection());
    const QString href = link.charFormat().anchorHref();
    QVERIFY(!href.isEmpty());
    QTest::keyClick(help->Browser1, Qt::Key_Return);

    const HelpBook book;
    const qsizetype target = book.IndexOf(book.Base().resolved(QUrl(href)));
    QVERIFY(target >= 0);
    QCOMPARE(help->Topic(), book.Topics()[target].file);
    QCOMPARE(help->List1->currentRow(), int(target));  // the contents follow
    QCOMPARE(help->Browser1->accessibleDescription(), book.Topics()[target].title);
    // And back where it came from.
    QTest::keyClick(help, Qt::Key_Left, Qt::AltModifier);
    QCOMPARE(help->Topic(), QStringLiteral("intro.html"));
    QCOMPARE(help->List1->currentRow(), 0);
    // F1 in the help: how to use it.
    QTest::keyClick(help, Qt::Key_F1);
    QCOMPARE(help->Topic(), QStringLiteral("helpwindow.html"));
}

void TstHelp::escapeCloses()
{
    Rig rig;
    QPointer<help_frm> help = rig.openHelp();
    help->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(help));
    TypeText(help->Text1, QStringLiteral("盆"));
    QTest::keyClick(help->Text1, Qt::Key_Escape);
    QVERIFY(!help || !help->isVisible());
    Rig::settle();
    QVERIFY(!help);
    QVERIFY(rig.form.isVisible());
    QCOMPARE(rig.desktop.ends, 0);
}

void TstHelp::readsNothingFromDisk()
{
    // Files planted in the working folder, and addresses of files on disk,
    // are never read: the pages and pictures come from the program itself.
    QTemporaryDir folder;
    const QString saved = QDir::currentPath();
    QDir::setCurrent(folder.path());
    QImage(4, 4, QImage::Format_RGB32).save(QStringLiteral("planted.png"));
    for (const char* page : {"planted.html", "intro.html"}) {
        QFile file(QString::fromLatin1(page));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<html><body><h1>planted</h1></body></html>");
    }
    Rig rig;
    help_frm* help = rig.openHelp();
    QTextDocument* page = help->Browser1->document();
    QVERIFY(!page->toPlainText().contains(QStringLiteral("planted")));
    const QList<QUrl> planted{QUrl(QStringLiteral("planted.png")),
                              QUrl::fromLocalFile(folder.filePath(QStringLiteral("planted.png"))),
                              QUrl(QStringLiteral("qrc:/art/../../planted.png"))};
    for (const QUrl& url : planted) {
        const QPixmap picture = page->resource(QTextDocument::ImageResource, url).value<QPixmap>();
        QVERIFY2(picture.width() <= 1, qPrintable(url.toString()));
    }
    QCOMPARE(page->resource(QTextDocument::StyleSheetResource,
                            QUrl::fromLocalFile(folder.filePath(QStringLiteral("planted.html"))))
                 .toString(),
             QString());
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("No document for")));
    help->Browser1->setSource(QUrl::fromLocalFile(folder.filePath(QStringLiteral("planted.html"))));
    QVERIFY(!help->Browser1->toPlainText().contains(QStringLiteral("planted")));
    QDir::setCurrent(saved);
}

QTEST_MAIN(TstHelp)
#include "tst_help.moc"
