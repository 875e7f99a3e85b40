// SPDX-FileCopyrightText: 2026 ソラリム制作室
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "form2.h"

#include "colours.h"
#include "fonts.h"
#include "numbertext.h"
#include "pictures.h"
#include "placement.h"
#include "roles.h"
#include "spinbar.h"
#include "twips.h"

#include <QAccessible>
#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QShortcut>
#include <QTextBoundaryFinder>
#include <QValidator>
#include <QWindow>

#include <algorithm>
#include <functional>
#include <utility>

namespace {

bool InCountRange(int n)
{
    return n >= 2 && n <= 10;
}

// The characters a one-line field shows as blanks: the controls (TAB and
// the line breaks among them, DEL and the C1 controls with NEL) and the line
// and paragraph separators.
bool ShownAsBlank(char16_t c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029 || c == 0xFFFC;
}

// Each TAB or line break one blank (CR LF being one break), the cursor kept
// where it was in the text.
void Flatten(QString& input, int& pos)
{
    if (std::none_of(input.cbegin(), input.cend(),
                     [](QChar c) { return ShownAsBlank(c.unicode()); }))
        return;
    QString flat;
    flat.reserve(input.size());
    int newPos = -1;
    for (qsizetype i = 0; i < input.size(); ++i) {
        if (i == pos)
            newPos = int(flat.size());
        const char16_t c = input.at(i).unicode();
        if (c == u'\r' && i + 1 < input.size() && input.at(i + 1) == u'\n') {
            if (i + 1 == pos)
                newPos = int(flat.size()) + 1;
            ++i;
        }
        flat += ShownAsBlank(c) ? QChar(u' ') : input.at(i);
    }
    input = flat;
    pos = newPos < 0 ? int(flat.size()) : newPos;
}

// Keeps a text within length characters and 8 * length UTF-16 units. What
// goes is the end of the text before the cursor, the end of what was just
// typed or pasted: the text after the cursor was there before. It goes whole
// characters at a time, a character being what the cursor steps over (a
// surrogate pair, a letter with its marks, an emoji sequence). False if
// everything fits.
bool FitText(QString& input, int& pos, int length)
{
    const qsizetype limit = 8 * qsizetype(length);
    if (input.size() <= length)
        return false;  // short enough in any count
    pos = std::clamp(pos, 0, int(input.size()));
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, input);
    // The characters that end in (from, to].
    const auto count = [&finder](qsizetype from, qsizetype to) {
        int n = 0;
        finder.setPosition(from);
        for (qsizetype next = finder.toNextBoundary(); next >= 0 && next <= to;
             next = finder.toNextBoundary())
            ++n;
        return n;
    };
    if (input.size() <= limit && count(0, input.size()) <= length)
        return false;
    const int characters = length - count(pos, input.size());
    const qsizetype units = limit - (input.size() - pos);
    finder.toStart();
    int kept = 0;
    qsizetype end = 0;
    for (qsizetype next = finder.toNextBoundary();
         next >= 0 && next <= pos && next <= units && kept < characters;
         next = finder.toNextBoundary()) {
        end = next;
        ++kept;
    }
    if (end == pos)
        return false;
    input.remove(end, pos - end);
    pos = int(end);
    return true;
}

// A lot, or the question, is one line of at most `length` characters. What
// a paste brings in is kept as the field shows it, each TAB or line break one
// blank, so the lot is stored as it is seen and stays one row of the tally;
// what goes past the bound is dropped, and `cut` is told.
class LotText final : public QValidator {
public:
    LotText(int length, std::function<void()> cut, QObject* parent)
        : QValidator(parent), m_length(length), m_cut(std::move(cut))
    {
    }

    State validate(QString& input, int& pos) const override
    {
        Flatten(input, pos);
        if (FitText(input, pos, m_length))
            m_cut();
        return Acceptable;
    }

private:
    int m_length;
    std::function<void()> m_cut;
};

}  // namespace

// The number entry lets its change rule wait while an input method composes
// in it. A composition begins by taking away the selection, and refusing the
// entry then would empty it and cancel what is being typed; the rule reads
// what the composition commits instead. A composition cancelled (Esc) gives
// back what it took away: nothing was typed.
class NumberEntry final : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

    // Inside an input method's event that leaves a composition showing.
    bool Composing() const { return m_composing; }
    // Runs after each input method's event that leaves none.
    std::function<void()> CompositionDone;

protected:
    void inputMethodEvent(QInputMethodEvent* event) override
    {
        const bool composing = !event->preeditString().isEmpty();
        const bool committing = !event->commitString().isEmpty() || event->replacementLength() > 0;
        if (composing && !m_shown)
            m_before = {text(), selectionStart(), int(selectedText().size())};
        {
            const QScopedValueRollback<bool> during(m_composing, composing);
            QLineEdit::inputMethodEvent(event);
        }
        // What is committed stays; a cancel goes back to here at the most.
        if (committing)
            m_before = {text(), -1, 0};
        const bool cancelled = m_shown && !composing && !committing;
        m_shown = composing;
        if (cancelled)
            GiveBackSelection();
        if (!composing && CompositionDone)
            CompositionDone();
    }

private:
    struct Before {
        QString text;
        int selectionStart = -1;
        int selectionLength = 0;
    };

    void GiveBackSelection()
    {
        const Before& b = m_before;
        // Only the selection the composition took may come back; the text
        // changed in any other way stays as it is.
        if (b.selectionStart < 0 || b.selectionLength == 0
            || text() != QString(b.text).remove(b.selectionStart, b.selectionLength))
            return;
        // Undone, so that the entry's own undo goes on from where it was.
        undo();
        if (text() != b.text) {
            setText(b.text);
            setSelection(b.selectionStart, b.selectionLength);
        }
    }

    bool m_composing = false;
    bool m_shown = false;  // a composition shows in the entry
    Before m_before;
};

Form2::Form2(Desktop& desktop, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint),
      m_desktop(desktop)
{
    AnnounceAsDialog(QStringLiteral("Form2"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(UiFont());
    setFixedSize(Twips::Size(6315, 5010));
    setWindowIcon(Art::AppIcon());
    CreateControls();

    CentreOnScreen(this);
    OnFirstShow(this, [this] {
        connect(windowHandle(), &QWindow::screenChanged, this, [this] {
            LoadPictures();
            Refresh();
        });
    });
    Load();
}

void Form2::CreateControls()
{
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(Twips::Rect(120, 120, 1200, 4140));
    Image1->setFrameStyle(QFrame::Box | QFrame::Plain);
    Image1->setLineWidth(1);
    Image1->setAlignment(Qt::AlignCenter);

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(Twips::Rect(1440, 120, 4695, 1455));
    Label1->setFont(UiFont(Face::Gothic, 11.25));
    Label1->setTextFormat(Qt::PlainText);
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_titleLabel = new QLabel(this);
    m_titleLabel->setObjectName(QStringLiteral("TitleLabel"));
    m_titleLabel->setTextFormat(Qt::PlainText);
    m_titleLabel->setBuddy(Label1);
    m_titleLabel->hide();

    Text1 = new NumberEntry(QStringLiteral("2"), this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setGeometry(Twips::Rect(2760, 2520, 1695, 375));
    Text1->setFont(UiFont(Face::Gothic, 11.25, true));
    Text1->setAlignment(Qt::AlignCenter);
    Text1->setAccessibleName(LotsEntryName());
    Text1->hide();

    VScroll1 = new SpinBar(this);
    VScroll1->setObjectName(QStringLiteral("VScroll1"));
    VScroll1->setGeometry(Twips::Rect(4440, 2520, 255, 375));
    // The range before any connection: a new bar reports its first value.
    VScroll1->setRange(2, 10);
    VScroll1->setSingleStep(1);
    VScroll1->setPageStep(1);
    VScroll1->setValue(2);
    VScroll1->setFocusPolicy(Qt::StrongFocus);
    VScroll1->setAccessibleName(tr("数の増減"));
    VScroll1->hide();

    for (int i = 0; i < Module1::MaxLots; ++i) {
        QLineEdit* field = new QLineEdit(this);
        field->setObjectName(QStringLiteral("Text2_%1").arg(i));
        const int k = i / 2;
        field->setGeometry(Twips::Rect(i % 2 == 0 ? 1680 : 3960, 960 + 600 * k, 1935, 375));
        field->setFont(UiFont(Face::Gothic, 11.25, true));
        field->setAccessibleName(tr("籤 %1").arg(i + 1));
        // The entry cuts a paste of any size down to a unit past what a lot
        // may hold before anything else looks at it; the validator then
        // keeps whole characters and says that it cut.
        field->setMaxLength(LotUnits + 1);
        field->setValidator(new LotText(
            LotLength, [this] { m_desktop.Beep(); }, field));
        field->hide();
        Text2[i] = field;
    }

    // The question is asked on the last page, where it may also stay unwritten.
    Label2 = new QLabel(tr("お伺い（書かなくてもかまいません）"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(Twips::Rect(1440, 2160, 4695, 300));
    Label2->setFont(UiFont(Face::Gothic, 9));
    Label2->setTextFormat(Qt::PlainText);
    Label2->hide();
    Text3 = new QLineEdit(this);
    Text3->setObjectName(QStringLiteral("Text3"));
    Text3->setGeometry(Twips::Rect(1440, 2520, 4695, 375));
    Text3->setFont(UiFont(Face::Gothic, 11.25, true));
    Text3->setAccessibleName(tr("お伺いの言葉"));
    Text3->setAccessibleDescription(Label2->text());
    // One line, bounded as a lot is.
    Text3->setMaxLength(8 * QuestionLength + 1);
    Text3->setValidator(new LotText(
        QuestionLength, [this] { m_desktop.Beep(); }, Text3));
    Label2->setBuddy(Text3);
    Text3->hide();

    // Line2 lies over the lower row of Line1: a dark line with a light one below.
    Line1 = new RuleLine(QPalette::WindowText, this);
    Line1->setObjectName(QStringLiteral("Line1"));
    Line1->setGeometry(0, Twips::Px(4440) - 1, Twips::Px(6360), 2);
    Line2 = new RuleLine(QPalette::Base, this);
    Line2->setObjectName(QStringLiteral("Line2"));
    Line2->setGeometry(0, Twips::Px(4440), Twips::Px(6360), 1);

    const auto button = [this](const QString& name, const QString& text, int left) {
        QPushButton* b = new QPushButton(text, this);
        b->setObjectName(name);
        b->setGeometry(Twips::Rect(left, 4560, 1335, 375));
        // Outside a dialog this makes Enter press the focused button and
        // nothing else: no default button, no Esc.
        b->setAutoDefault(true);
        return b;
    };
    Command2 = button(QStringLiteral("Command2"), tr("<<　戻る(&B)"), 1560);
    Command3 = button(QStringLiteral("Command3"), tr("次へ(&N)  >>"), 3120);
    Command4 = button(QStringLiteral("Command4"), tr("完了(&F)"), 4920);
    Command2->setEnabled(false);
    Command4->setEnabled(false);
    // The journal is reachable from the first page, where the modal wizard
    // at start-up would otherwise keep it out of reach.
    Command5 = new QPushButton(tr("伺い帳...(&J)"), this);
    Command5->setObjectName(QStringLiteral("Command5"));
    Command5->setGeometry(Twips::Rect(4440, 3840, 1695, 375));
    Command5->setAutoDefault(true);
    Command5->setAccessibleDescription(tr("これまでに行った神籤の記録を開きます"));
    // An access key clicks its button at once; the focus goes with it, as a
    // mouse press takes it.
    for (QPushButton* b : {Command2, Command3, Command4, Command5})
        b->installEventFilter(this);

    for (int k = 0; k < int(Image2.size()); ++k) {
        QLabel* store = new QLabel(this);
        store->setObjectName(QStringLiteral("Image2_%1").arg(k));
        store->setGeometry(Twips::Rect(120 + 1200 * k, 5160, 1170, 4110));
        store->hide();
        Image2[k] = store;
    }
    LoadPictures();

    QWidget* previous = Command2;
    const auto chain = [&previous](QWidget* next) {
        setTabOrder(previous, next);
        previous = next;
    };
    chain(Command3);
    chain(Command4);
    chain(Command5);
    chain(Text1);
    for (QLineEdit* field : Text2)
        chain(field);
    chain(VScroll1);
    chain(Text3);

    connect(Command2, &QPushButton::clicked, this, &Form2::Command2Click);
    connect(Command3, &QPushButton::clicked, this, &Form2::Command3Click);
    connect(Command4, &QPushButton::clicked, this, &Form2::Command4Click);
    connect(Command5, &QPushButton::clicked, this, &Form2::JournalRequested);
    // textChanged, not textEdited: the handler must also see the program's changes.
    connect(Text1, &QLineEdit::textChanged, this, &Form2::Text1Change);
    Text1->CompositionDone = [this] {
        if (m_text1ChangeHeld)
            Text1Change();
    };
    connect(VScroll1, &QScrollBar::valueChanged, this, &Form2::VScroll1Change);
    auto* help = new QShortcut(Qt::Key_F1, this);
    connect(help, &QShortcut::activated, this, &Form2::HelpRequested);
}

void Form2::LoadPictures()
{
    const qreal ratio = devicePixelRatio();
    for (int k = 0; k < int(Image2.size()); ++k)
        Image2[k]->setPixmap(Art::Picture(QStringLiteral("wizard%1").arg(k + 1), ratio));
}

void Form2::Load()
{
    m_page = 0;
    PageCaptions = {
        tr("神籤ウイザード　－ はじめに"), tr("神籤ウイザード　－ 籤の数の決定"),
        tr("神籤ウイザード　－ 籤を書く"), tr("神籤ウイザード　－ 決定までの回数の指定"),
        tr("神籤ウイザード　－ 完了"),
    };
    PageMessages = {
        QStringLiteral(
            "神籤ウイザードにようこそ！！このウイザードでは簡単に神籤を設定することができます。"
            "指示に従い次に進んで下さい。"),
        QStringLiteral("籤の数を決定します。審議したい事項の数を入力してください。"
                       "ただし２～１０までの数の間です。"),
        tr("籤に事項を入力してください"),
        tr("籤が盆から何回落ちたら決定か決めてください。"),
        tr("神籤の準備が整いました！！「完了」を押すと神籤が行えます。"),
    };
    Image1->setPixmap(Image2[0]->pixmap());
    setWindowTitle(PageCaptions[0]);
    Label1->setText(PageMessages[0]);
    setAccessibleDescription(PageMessages[0]);
    Image1->setAccessibleDescription(PageMessages[0]);
    TitleAlsoOn(0);
    m_page = 1;
    // The first focusable control in the chain would be Back, were it enabled.
    Command3->setFocus();
    Command3->setAccessibleDescription(PageMessages[0]);
}

void Form2::Refresh()
{
    if (m_page < 1 || m_page > 5)
        return;
    const int k = m_page - 1;
    Command5->setVisible(m_page == 1);
    Image1->setPixmap(Image2[k]->pixmap());
    setWindowTitle(PageCaptions[k]);
    Label1->setText(PageMessages[k]);
    setAccessibleDescription(PageMessages[k]);
    Image1->setAccessibleDescription(PageMessages[k]);
    TitleAlsoOn(k);
    // What a screen reader calls the entry on the pages that use it.
    if (m_page == 2)
        Text1->setAccessibleName(LotsEntryName());
    else if (m_page == 4)
        Text1->setAccessibleName(tr("決定までの回数（２～１０）"));
}

void Form2::TitleAlsoOn(int k)
{
    // The instruction and the illustration, each told in turn as the focus
    // when a page turns (AnnouncePage), carry the page's title as the window
    // does: the illustration as its name, the instruction as its label (a
    // screen reader speaks no description of a label).
    Image1->setAccessibleName(PageCaptions[k]);
    m_titleLabel->setText(PageCaptions[k]);
}

int Form2::LotFieldCount() const
{
    return std::clamp<int>(m_lotCount, 0, Module1::MaxLots);
}

void Form2::SetNumberEntryVisible(bool visible)
{
    Text1->setVisible(visible);
    VScroll1->setVisible(visible);
}

void Form2::SetQuestionVisible(bool visible)
{
    Label2->setVisible(visible);
    Text3->setVisible(visible);
}

void Form2::SetLotFieldsVisible(bool visible)
{
    for (int i = 0; i < LotFieldCount(); ++i)
        Text2[i]->setVisible(visible);
}

bool Form2::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Shortcut) {
        if (auto* button = qobject_cast<QPushButton*>(watched)) {
            button->setFocus(Qt::ShortcutFocusReason);
            if (!static_cast<QShortcutEvent*>(event)->isAmbiguous()) {
                // Now, not in the 100 ms of an animated click: keys typed
                // right after the access key belong to the page it leads to.
                button->click();
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void Form2::KeepFocusOn(QPushButton* pressed)
{
    // Hiding the inputs of a page would hand the focus along the Tab chain,
    // to Back. The pressed button keeps it; one that the step has just
    // disabled hands it to the button that carries on from here.
    QPushButton* keeper = pressed;
    if (!pressed->isEnabled())
        keeper = pressed == Command3 ? Command4 : Command3;
    // The page's instruction goes with the focus, as the description of the
    // button that holds it.
    for (QPushButton* b : {Command2, Command3, Command4})
        b->setAccessibleDescription(b == keeper ? Label1->text() : QString());
    keeper->setFocus();
    if (keeper->hasFocus())
        AnnouncePage();
}

void Form2::AnnouncePage()
{
    // A screen reader reads no Japanese label of a dialog, nor a description
    // changed under the focus, and it passes over news of the focus it
    // presents already: the button, which it may take up by itself at a key,
    // or whatever it was told of last, even the time before when steps come
    // faster than it reads. So it is told of the focus on the window, the
    // instruction or the illustration, the one it was told of least lately;
    // each brings the instruction. The keyboard focus stays on the button.
    QWidget* const places[] = {this, Label1, Image1};
    QWidget* told = *std::find_if(std::begin(places), std::end(places), [this](QWidget* w) {
        return w != m_announced[0] && w != m_announced[1];
    });
    QAccessibleEvent event(told, QAccessible::Focus);
    QAccessible::updateAccessibility(&event);
    m_announced = {told, m_announced[0]};
}

void Form2::Command3Click()
{
    if ((m_page == 2 || m_page == 4) && !InCountRange(WholeValue(Text1->text()))) {
        // An empty entry would make a lottery without lots or a count that
        // no lot can meet. The beep is the entry's one signal, as in typing.
        m_desktop.Beep();
        Text1->setFocus();
        return;
    }
    TurnPage(Command3, [this] { return NextPage(); });
}

bool Form2::NextPage()
{
    switch (m_page) {
    case 1:
        Command2->setEnabled(true);
        m_page = 2;
        SetNumberEntryVisible(true);
        break;
    case 2:
        m_page = 3;
        m_lotCount = WholeValue(Text1->text());
        SetNumberEntryVisible(false);
        SetLotFieldsVisible(true);
        break;
    case 3:
        for (int i = 0; i < LotFieldCount(); ++i) {
            // A blank is text; only a field with nothing in it is refused.
            if (Text2[i]->text().isEmpty()) {
                m_desktop.MessageBox(tr("籤は全て記入してください！"), MsgIcon::Exclamation,
                                     tr("注意"));
                Text2[i]->setFocus();
                return false;
            }
        }
        SetLotFieldsVisible(false);
        m_page = 4;
        VScroll1->setValue(2);
        Text1->setText(QStringLiteral("2"));
        SetNumberEntryVisible(true);
        break;
    case 4:
        m_page = 5;
        SetNumberEntryVisible(false);
        SetQuestionVisible(true);
        Command4->setEnabled(true);
        Command3->setEnabled(false);
        break;
    default:
        break;
    }
    return true;
}

void Form2::Command2Click()
{
    TurnPage(Command2, [this] {
        PreviousPage();
        return true;
    });
}

void Form2::PreviousPage()
{
    switch (m_page) {
    case 2:
        Command2->setEnabled(false);
        m_page = 1;
        SetNumberEntryVisible(false);
        break;
    case 3:
        m_page = 2;
        SetNumberEntryVisible(true);
        for (int i = 0; i < LotFieldCount(); ++i) {
            Text2[i]->hide();
            Text2[i]->clear();
        }
        break;
    case 4:
        SetLotFieldsVisible(true);
        m_page = 3;
        SetNumberEntryVisible(false);
        break;
    case 5:
        m_page = 4;
        SetQuestionVisible(false);
        SetNumberEntryVisible(true);
        Command4->setEnabled(false);
        Command3->setEnabled(true);
        break;
    default:
        break;
    }
}

void Form2::TurnPage(QPushButton* pressed, const std::function<bool()>& turn)
{
    // Taken first, so that nothing hidden on the way passes it along.
    pressed->setFocus();
    if (!turn())
        return;
    Refresh();
    KeepFocusOn(pressed);
}

void Form2::Command4Click()
{
    QStringList lotNames;
    for (int i = 0; i < LotFieldCount(); ++i)
        lotNames << Text2[i]->text();
    // Text1 is hidden here but still holds the count chosen on page 4.
    emit LotteryWritten(lotNames, WholeValue(Text1->text()), Text3->text());
    ++m_page;
    close();
}

void Form2::CloseAsFinished()
{
    m_page = 6;
    close();
}

void Form2::Text1Change()
{
    if (Text1->Composing()) {
        m_text1ChangeHeld = true;
        return;
    }
    m_text1ChangeHeld = false;
    // Read the entry itself: emptying it below re-enters this handler at once.
    const double value = NumericValue(Text1->text());
    if (value < 2 || value > 10) {
        Text1->setText(QString());
        m_desktop.Beep();
    }
}

void Form2::VScroll1Change()
{
    Text1->setText(QString::number(VScroll1->value()));
}

void Form2::Unload()
{
    if (m_page != 6)
        m_desktop.EndProgram();
    else
        emit Finished();
}

void Form2::closeEvent(QCloseEvent* event)
{
    Unload();
    event->accept();
    if (m_modalLoop) {
        m_modalLoop->quit();
        m_modalLoop = nullptr;
    }
}

void Form2::ShowModal()
{
    setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    m_modalLoop = &loop;
    // Should the window go without closing, the loop must not wait for ever.
    connect(this, &QObject::destroyed, &loop, &QEventLoop::quit);
    show();
    loop.exec();
}
