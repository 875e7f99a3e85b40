// SPDX-FileCopyrightText: 2026 ソラリム制作室
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "desktop.h"
#include "module1.h"
#include "record.h"
#include "tray.h"
#include "trayview.h"

#include <QMainWindow>
#include <QPointer>
#include <QStringList>

#include <array>
#include <cstdint>

class Form2;
class Journal;
class JournalNotices;
class help_frm;
class journal_frm;
class AutoNote;
class QAction;
class QLabel;
class QPushButton;
class QShortcut;
class version_frm;

// The main window: the tray with the lots on it, the two rock buttons and the
// auto button. It draws the lottery as the tray tells it, the places in twips
// shown in pixels, and passes the presses on to the tray. What the wizards it
// opens tell, it tells on.
class Form1 : public QMainWindow, public TrayView {
    Q_OBJECT

public:
    Form1(Tray& tray, Desktop& desktop, QWidget* parent = nullptr);
    ~Form1() override;

    enum class WizardMode { Modal, Modeless };
    // Shows the wizard, creating it if it is not open (a new one starts at
    // page 1); an open one is only brought to the front.
    void ShowWizard(WizardMode mode);
    Form2* Wizard() const;
    version_frm* About() const;
    help_frm* HelpWindow() const;
    journal_frm* JournalWindow() const;

    // The journal its window reads and whose faults are told, once each, in
    // a box; without one the journal cannot be opened.
    void SetJournal(Journal* journal);

    // The menu commands.
    void MenukamikuziClick();
    void MenuonajiClick();    // 同じ籤でもう一度
    void MenunozoiteClick();  // 答えを除いてもう一度
    void MenuendClick();
    void MenujournalClick();
    void MenuhelpClick();
    void MenuversionClick();

    void ShowTray(int left) override;
    void ShowLotPlace(int i, float left, float top) override;
    void ShowLot(int i, bool visible, const QString& text, bool answer) override;
    void ShowButtons(const std::array<bool, 2>& rockEnabled, bool autoEnabled,
                     Module1::AutoCaption autoCaption) override;
    void FocusCommand1(int i) override;
    void ShowAskAgain(bool sameLots, bool withoutAnswer) override;
    void ShowPlayback(Playback mark) override;

public slots:
    // A kept lottery asked again at once: its lots, decide count and
    // question. A wizard that is open closes as Finish would.
    void AskAgain(const LotteryRecord& lottery);
    // A kept lottery played back on the tray, recording nothing; a wizard
    // that is open closes as Finish would.
    void PlayBack(const LotteryRecord& lottery);

signals:
    // A wizard's Finish, and its close after it: see Form2.
    void LotteryWritten(const QStringList& lotNames, std::int16_t decideCount,
                        const QString& question);
    void WizardFinished();
    // 記録する in the journal window was turned on or off.
    void RecordingChanged(bool on);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowHelp(QWidget* beside);
    void ShowJournal(QWidget* beside);
    void CreateMenu();
    void CreateControls(QWidget* client);
    void LoadPictures();
    void StackLots();
    void DrawLot(int i);
    void DescribeAnswer();
    void ShowTitle();
    void DescribeCommand2();
    void TakeOverFromWizard();
    void FocusAnswer(int i);
    bool IsAnswer(const QObject* object) const;
    static QString AnswerSaid(const QString& lots);

    Tray& m_tray;
    Desktop& m_desktop;
    QPointer<Form2> m_wizard;
    QPointer<version_frm> m_about;
    QPointer<help_frm> m_help;
    QPointer<journal_frm> m_journalWindow;
    Journal* m_journal = nullptr;
    JournalNotices* m_notices = nullptr;

    QAction* menukamikuzi = nullptr;
    QAction* menuonaji = nullptr;
    QAction* menunozoite = nullptr;
    QAction* menujournal = nullptr;
    QAction* menuend = nullptr;
    QAction* menuhelp = nullptr;
    QAction* menuversion = nullptr;

    QLabel* Image1 = nullptr;
    std::array<QLabel*, Module1::MaxLots> Image2{};
    std::array<QPushButton*, 2> Command1{};
    QPushButton* Command2 = nullptr;
    AutoNote* m_autoNote = nullptr;

    // What each lot picture shows; drawn again only when it changes.
    std::array<QString, Module1::MaxLots> m_lotText;
    std::array<bool, Module1::MaxLots> m_lotAnswer{};
    Playback m_playback = Playback::None;
    // Esc stops a playback, and does nothing otherwise.
    QShortcut* m_stopPlayback = nullptr;
    QPointer<QWidget> m_toldFocus;
};
