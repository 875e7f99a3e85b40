// SPDX-FileCopyrightText: 2026 ソラリム制作室
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "form1.h"

#include "fonts.h"
#include "form2.h"
#include "help_frm.h"
#include "journal_frm.h"
#include "journalnotices.h"
#include "journalrecorder.h"
#include "pictures.h"
#include "placement.h"
#include "pushbutton.h"
#include "roles.h"
#include "traygeometry.h"
#include "twips.h"
#include "version_frm.h"
#include "words.h"

#include <QAccessible>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QToolTip>
#include <QWindow>

using namespace TrayGeometry;

namespace {
// A lot's text longer than a line of its tooltip wraps; the tip shows this
// many characters at the most.
constexpr qsizetype ToolTipLine = 40;
constexpr qsizetype ToolTipLength = 200;

// The key that closes a message box must not go on to rock the tray.
QPushButton* MakeButton(QWidget* client, const QString& name, const QString& caption,
                        const QRect& place)
{
    auto* button = new PushButton(caption, client);
    button->setObjectName(name);
    button->setGeometry(place);
    return button;
}
}  // namespace

// A lot on the tray. The answer takes the keyboard focus, and shows it.
class LotPicture final : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QLabel::paintEvent(event);
        if (!hasFocus())
            return;
        // A ring in the selection colour, plain to see on the woven tray.
        QPainter painter(this);
        painter.setPen(QPen(palette().color(QPalette::Highlight), 1));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
};

// Says what the auto button has just switched to. Its caption names the next
// mode, and a changed caption is not spoken: a screen reader speaks a
// notification as it appears. It takes no room on the window.
class AutoNote final : public QLabel {
    Q_OBJECT

public:
    explicit AutoNote(QWidget* parent) : QLabel(parent)
    {
        AnnounceAsNotification(QStringLiteral("AutoNote"));
        setGeometry(0, 0, 0, 0);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        hide();
    }

    void Tell(const QString& said)
    {
        hide();
        setAccessibleName(said);
        show();
    }
};

Form1::Form1(Tray& tray, Desktop& desktop, QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                              | Qt::WindowCloseButtonHint),
      m_tray(tray), m_desktop(desktop)
{
    setWindowTitle(tr("ソラリム"));
    setWindowIcon(Art::AppIcon());
    setFont(UiFont());
    // The lots' tips in the program's face, emoji in colour included.
    QToolTip::setFont(UiFont());
    CreateMenu();

    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    client->setFixedSize(Twips::Size(ClientWidth, ClientHeight));
    client->setBackgroundRole(QPalette::HighlightedText);
    client->setAutoFillBackground(true);
    setCentralWidget(client);
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    CreateControls(client);
    LoadPictures();
    // F1 helps without the menu showing a shortcut key.
    auto* help = new QShortcut(Qt::Key_F1, this);
    connect(help, &QShortcut::activated, this, &Form1::MenuhelpClick);
    m_stopPlayback = new QShortcut(Qt::Key_Escape, this);
    m_stopPlayback->setEnabled(false);
    connect(m_stopPlayback, &QShortcut::activated, this, [this] { m_tray.StopPlayback(); });

    // Where a screen reader was last told the focus is: the window itself
    // when Tab could not move it.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now && now->window() == this)
            m_toldFocus = now;
    });

    OnFirstShow(this, [this] {
        adjustSize();
        CentreOnScreen(this);
        // Pictures drawn for the pixel ratio of the screen the window is on.
        connect(windowHandle(), &QWindow::screenChanged, this, [this] { LoadPictures(); });
    });

    m_tray.SetView(this);
}

Form1::~Form1()
{
    m_tray.SetView(nullptr);
    // The help and the journal are the main window's; they go with it.
    delete m_help;
    delete m_journalWindow;
}

void Form1::CreateMenu()
{
    QMenu* menustart = menuBar()->addMenu(tr("開始(&S)"));
    menustart->setObjectName(QStringLiteral("menustart"));
    menukamikuzi = menustart->addAction(tr("神籤ウイザード...(&K)"));
    menukamikuzi->setObjectName(QStringLiteral("menukamikuzi"));
    menuonaji = menustart->addAction(tr("同じ籤でもう一度(&A)"));
    menuonaji->setObjectName(QStringLiteral("menuonaji"));
    menuonaji->setEnabled(false);
    menunozoite = menustart->addAction(tr("答えを除いてもう一度(&R)"));
    menunozoite->setObjectName(QStringLiteral("menunozoite"));
    menunozoite->setEnabled(false);
    menujournal = menustart->addAction(tr("伺い帳...(&J)"));
    menujournal->setObjectName(QStringLiteral("menujournal"));
    menujournal->setEnabled(false);
    menustart->addSeparator()->setObjectName(QStringLiteral("line"));
    menuend = menustart->addAction(tr("終了(&E)"));
    menuend->setObjectName(QStringLiteral("menuend"));

    QMenu* menuhell = menuBar()->addMenu(tr("ヘルプ(&H)"));
    menuhell->setObjectName(QStringLiteral("menuhell"));
    menuhelp = menuhell->addAction(tr("ヘルプの表示(&H)"));
    menuhelp->setObjectName(QStringLiteral("menuhelp"));
    menuhell->addSeparator()->setObjectName(QStringLiteral("line2"));
    menuversion = menuhell->addAction(tr("ソラリムについて"));
    menuversion->setObjectName(QStringLiteral("menuversion"));

    connect(menukamikuzi, &QAction::triggered, this, &Form1::MenukamikuziClick);
    connect(menuonaji, &QAction::triggered, this, &Form1::MenuonajiClick);
    connect(menunozoite, &QAction::triggered, this, &Form1::MenunozoiteClick);
    connect(menujournal, &QAction::triggered, this, &Form1::MenujournalClick);
    connect(menuend, &QAction::triggered, this, &Form1::MenuendClick);
    connect(menuhelp, &QAction::triggered, this, &Form1::MenuhelpClick);
    connect(menuversion, &QAction::triggered, this, &Form1::MenuversionClick);
}

void Form1::ShowWizard(WizardMode mode)
{
    // A closed window may linger until its deferred deletion runs; it is gone
    // all the same, and showing it again would let that deletion take it.
    if (!m_wizard || m_wizard->isHidden()) {
        m_wizard = new Form2(m_desktop);
        connect(m_wizard, &Form2::LotteryWritten, this, &Form1::LotteryWritten);
        connect(m_wizard, &Form2::Finished, this, &Form1::WizardFinished);
        // Asked for from the wizard, the help opens beside it where there is
        // room, to be read along with it; so does the journal.
        connect(m_wizard, &Form2::HelpRequested, this, [this] { ShowHelp(m_wizard); });
        connect(m_wizard, &Form2::JournalRequested, this, [this] { ShowJournal(m_wizard); });
        // Closed by Finish (any other close ends the program): play goes on
        // here, with the keys.
        connect(m_wizard, &QObject::destroyed, this, [this] {
            if (isVisible())
                activateWindow();
        });
    }
    if (mode == WizardMode::Modal) {
        m_wizard->ShowModal();
        return;
    }
    m_wizard->show();
    m_wizard->raise();
    m_wizard->activateWindow();
}

Form2* Form1::Wizard() const
{
    return m_wizard;
}

version_frm* Form1::About() const
{
    return m_about;
}

help_frm* Form1::HelpWindow() const
{
    return m_help;
}

journal_frm* Form1::JournalWindow() const
{
    return m_journalWindow;
}

void Form1::SetJournal(Journal* journal)
{
    delete m_journalWindow;
    delete m_notices;
    m_notices = nullptr;
    m_journal = journal;
    menujournal->setEnabled(journal != nullptr);
    if (!journal)
        return;
    // A box waits for the main window and for any rocking step to finish.
    m_notices = new JournalNotices(
        *journal, m_desktop, [this] { return isVisible() && !m_tray.InStep(); }, this);
}

void Form1::MenujournalClick()
{
    ShowJournal(nullptr);
}

void Form1::ShowJournal(QWidget* beside)
{
    if (!m_journal)
        return;
    if (!m_journalWindow || m_journalWindow->isHidden()) {
        m_journalWindow = new journal_frm(*m_journal, m_desktop);
        connect(m_journalWindow, &journal_frm::RecordingChanged, this, &Form1::RecordingChanged);
        connect(m_journalWindow, &journal_frm::AskAgainRequested, this, &Form1::AskAgain);
        connect(m_journalWindow, &journal_frm::PlaybackRequested, this, &Form1::PlayBack);
    }
    m_journalWindow->ShowOver(this, beside);
}

void Form1::MenukamikuziClick()
{
    m_tray.NewLottery();
    ShowWizard(WizardMode::Modeless);
}

void Form1::MenuonajiClick()
{
    m_tray.AskAgain(Tray::Again::SameLots);
}

void Form1::MenunozoiteClick()
{
    m_tray.AskAgain(Tray::Again::WithoutAnswer);
}

void Form1::TakeOverFromWizard()
{
    // The lottery comes from elsewhere: the wizard ends as Finish would,
    // without ending the program, and play goes on here.
    if (m_wizard && !m_wizard->isHidden())
        m_wizard->CloseAsFinished();
    raise();
    activateWindow();
}

void Form1::AskAgain(const LotteryRecord& lottery)
{
    TakeOverFromWizard();
    const Tray::Playback kept = PlaybackOf(lottery);
    m_tray.AskAgain(kept.question, kept.lotNames, kept.decideCount, kept.journalId);
}

void Form1::PlayBack(const LotteryRecord& lottery)
{
    TakeOverFromWizard();
    m_tray.PlayBack(PlaybackOf(lottery));
}

void Form1::MenuendClick()
{
    m_desktop.EndProgram();
}

void Form1::MenuhelpClick()
{
    ShowHelp(nullptr);
}

void Form1::ShowHelp(QWidget* beside)
{
    if (!m_help || m_help->isHidden())
        m_help = new help_frm;
    m_help->ShowOver(this, beside);
}

void Form1::MenuversionClick()
{
    if (!m_about || m_about->isHidden())
        m_about = new version_frm;
    m_about->show();
    m_about->raise();
    m_about->activateWindow();
}

void Form1::CreateControls(QWidget* client)
{
    // Created back to front: a later sibling is drawn over an earlier one.
    Image1 = new QLabel(client);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAccessibleName(tr("盆"));
    // The tray's picture covers its whole rectangle and has no transparency,
    // so what lies under it is not drawn each time it moves.
    Image1->setAttribute(Qt::WA_OpaquePaintEvent);

    // Placed and shown as the tray tells them.
    for (int i = 0; i < Module1::MaxLots; ++i) {
        Image2[i] = new LotPicture(client);
        Image2[i]->setObjectName(QStringLiteral("Image2_%1").arg(i));
        Image2[i]->hide();
        Image2[i]->installEventFilter(this);
    }

    Command1[0] = MakeButton(client, QStringLiteral("Command1_0"), tr("＜"),
                             Twips::Rect(120, 3960, 495, 495));
    Command1[0]->setAccessibleName(tr("盆を左に揺らす"));
    Command1[1] = MakeButton(client, QStringLiteral("Command1_1"), tr("＞"),
                             Twips::Rect(4080, 3960, 495, 495));
    Command1[1]->setAccessibleName(tr("盆を右に揺らす"));
    Command2 = MakeButton(client, QStringLiteral("Command2"), tr("自動"),
                          Twips::Rect(3960, 120, 615, 495));
    DescribeCommand2();
    m_autoNote = new AutoNote(client);
    m_autoNote->setObjectName(QStringLiteral("autoNote"));
    setTabOrder(Command1[0], Command1[1]);
    setTabOrder(Command1[1], Command2);

    for (int i = 0; i < 2; ++i)
        connect(Command1[i], &QPushButton::clicked, this, [this, i] { m_tray.Command1Click(i); });
    connect(Command2, &QPushButton::clicked, this, [this] {
        // In a playback it stops the playback, which says so itself.
        const bool playing = m_tray.PlayingBack();
        m_tray.Command2Click();
        if (!playing)
            m_autoNote->Tell(m_tray.State().Timer1Running ? tr("自動で揺らしています")
                                                          : tr("自動を止めました"));
    });
}

void Form1::LoadPictures()
{
    const qreal ratio = devicePixelRatio();
    Image1->setPixmap(Art::Picture(QStringLiteral("tray"), ratio));
    for (int i = 0; i < Module1::MaxLots; ++i)
        DrawLot(i);
}

void Form1::closeEvent(QCloseEvent* event)
{
    // The help or the about window may keep the program going; the lottery
    // ends with this window.
    m_tray.WindowClosed();
    QMainWindow::closeEvent(event);
}

void Form1::ShowTray(int left)
{
    Image1->setGeometry(Twips::Rect(left, TrayTop, TrayWidth, TrayHeight));
}

void Form1::ShowLotPlace(int i, float left, float top)
{
    Image2.at(i)->setGeometry(Twips::Px(left), Twips::Px(top), Twips::Px(LotSize),
                              Twips::Px(LotSize));
}

void Form1::ShowLot(int i, bool visible, const QString& text, bool answer)
{
    Image2.at(i)->setVisible(visible);
    if (text == m_lotText.at(i) && answer == m_lotAnswer.at(i))
        return;
    const bool chosen = answer && !m_lotAnswer.at(i);
    m_lotText[i] = text;
    m_lotAnswer[i] = answer;
    DrawLot(i);
    DescribeAnswer();
    if (chosen)
        FocusAnswer(i);
}

QString Form1::AnswerSaid(const QString& lots)
{
    return tr("神の答え：") + lots;
}

void Form1::DescribeAnswer()
{
    // Where a screen reader asks where it is, it hears the answer; and
    // first, that what it sees is a playback.
    QStringList answers;
    for (int i = 0; i < Module1::MaxLots; ++i)
        if (m_lotAnswer[i])
            answers << m_lotText[i];
    QStringList said;
    if (m_playback == Playback::Playing)
        said << tr("再現中です。伺い帳の籤を記録どおりに揺らしています。"
                   "Esc キーか「自動」で止まります。");
    else if (m_playback == Playback::Ended)
        said << tr("伺い帳の籤の再現です。新しい神籤を始めるまで盆は揺らせません。");
    if (!answers.isEmpty())
        said << AnswerSaid(answers.join(tr("、")));
    setAccessibleDescription(said.join(QLatin1Char(' ')));
}

void Form1::DescribeCommand2()
{
    // During a playback it stops the playback, whatever its caption says.
    if (m_playback == Playback::Playing) {
        Command2->setAccessibleDescription(tr("再現を止める"));
        Command2->setToolTip(tr("再現を止めます（Esc キーでも止まります）"));
    } else {
        Command2->setAccessibleDescription(tr("盆をひとりでに揺らすかどうかを切り替える"));
        Command2->setToolTip(QString());
    }
}

void Form1::ShowTitle()
{
    switch (m_playback) {
    case Playback::None:
        setWindowTitle(tr("ソラリム"));
        break;
    case Playback::Playing:
        setWindowTitle(tr("ソラリム　－ 再現中"));
        break;
    case Playback::Ended:
        setWindowTitle(tr("ソラリム　－ 再現終了"));
        break;
    }
}

void Form1::FocusAnswer(int i)
{
    // Play is over and every button is off: the keyboard comes to the answer,
    // so that a screen reader can say it again when asked. Of several answers
    // the first keeps it.
    const QWidget* focus = focusWidget();
    if (focus && focus->focusPolicy() != Qt::NoFocus && focus->isEnabled()
        && focus->isVisibleTo(this))
        return;
    Image2.at(i)->setFocus(Qt::OtherFocusReason);
}

bool Form1::IsAnswer(const QObject* object) const
{
    for (int i = 0; i < Module1::MaxLots; ++i)
        if (Image2[i] == object)
            return m_lotAnswer[i];
    return false;
}

bool Form1::eventFilter(QObject* watched, QEvent* event)
{
    // With the answer as the one place the focus can be, Tab leaves it there;
    // a screen reader is told of it again, by turns with the window, which
    // describes it too: news of the focus it presents already it passes over.
    if (event->type() == QEvent::KeyPress && IsAnswer(watched)) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
        if (tab && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            const bool next = key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier);
            if (!focusNextPrevChild(next)) {
                auto* answer = static_cast<QWidget*>(watched);
                QWidget* told = m_toldFocus == answer ? static_cast<QWidget*>(this) : answer;
                QAccessibleEvent focus(told, QAccessible::Focus);
                QAccessible::updateAccessibility(&focus);
                m_toldFocus = told;
            }
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void Form1::StackLots()
{
    // A higher index lies over a lower one, and the answer over all the lots
    // so that its seal shows; the buttons stay on top. The whole order is set
    // each time: moving one lot alone leaves the others out of order once an
    // answer has been lifted, and screen readers list the lots in this order.
    if (!Command1[0])
        return;
    for (const bool answers : {false, true})
        for (int i = 0; i < Module1::MaxLots; ++i)
            if (m_lotAnswer.at(i) == answers)
                Image2.at(i)->stackUnder(Command1[0]);
}

void Form1::DrawLot(int i)
{
    QLabel* image = Image2.at(i);
    const QString& text = m_lotText.at(i);
    const bool answer = m_lotAnswer.at(i);
    image->setPixmap(Art::Picture(answer ? QStringLiteral("lot-answer") : QStringLiteral("lot"),
                                  devicePixelRatio()));
    StackLots();

    // The tip shows the lot's text as typed, even when it looks like markup.
    // A long text wraps, and beyond a few lines the tip shows only its start:
    // a tip wider than the screen shows nothing readable. Screen readers and
    // the tally still get all of it.
    QString tip;
    if (answer || text.size() > ToolTipLine) {
        const bool cut = text.size() > ToolTipLength;
        tip = QStringLiteral("<p style=\"white-space:pre-wrap\">");
        if (answer)
            tip += QStringLiteral("<b>") + Words::AnswerMark() + QStringLiteral("</b><br>");
        tip += (cut ? text.first(ToolTipLength) : text).toHtmlEscaped()
               + (cut ? tr("…") : QString()) + QStringLiteral("</p>");
    } else
        tip = Qt::mightBeRichText(text) ? text.toHtmlEscaped() : text;
    image->setToolTip(tip);
    image->setAccessibleName(answer ? AnswerSaid(text) : text);
    image->setAccessibleDescription(answer ? Words::AnswerMark() : text);
    // Only the answer takes the focus, and only while it is marked.
    image->setFocusPolicy(answer ? Qt::TabFocus : Qt::NoFocus);
}

void Form1::ShowButtons(const std::array<bool, 2>& rockEnabled, bool autoEnabled,
                        Module1::AutoCaption autoCaption)
{
    for (int i = 0; i < 2; ++i)
        Command1[i]->setEnabled(rockEnabled[i]);
    Command2->setEnabled(autoEnabled);
    Command2->setText(autoCaption == Module1::AutoCaption::Manual ? tr("手動") : tr("自動"));
}

void Form1::FocusCommand1(int i)
{
    Command1.at(i)->setFocus(Qt::OtherFocusReason);
}

void Form1::ShowAskAgain(bool sameLots, bool withoutAnswer)
{
    menuonaji->setEnabled(sameLots);
    menunozoite->setEnabled(withoutAnswer);
}

void Form1::ShowPlayback(Playback mark)
{
    if (mark == m_playback)
        return;
    m_playback = mark;
    ShowTitle();
    DescribeAnswer();
    m_stopPlayback->setEnabled(mark == Playback::Playing);
    DescribeCommand2();
    // The rock buttons are the playback's; the keys go to what stops it.
    if (mark == Playback::Playing)
        Command2->setFocus(Qt::OtherFocusReason);
    if (mark != Playback::Ended)
        return;
    m_autoNote->Tell(tr("再現が終わりました"));
    // Every button is off now: the answer played back takes the keys, as
    // after play.
    for (int i = 0; i < Module1::MaxLots; ++i) {
        if (m_lotAnswer[i]) {
            FocusAnswer(i);
            break;
        }
    }
}

#include "form1.moc"
