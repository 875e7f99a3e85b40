// SPDX-FileCopyrightText: 2026 ソラリム制作室
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "desktop.h"
#include "module1.h"

#include <QStringList>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>

class QEventLoop;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class NumberEntry;

// The setup wizard: five pages that fill in a lottery, told by Finish. It can
// only be left by Finish; closing it any other way ends the program. It
// deletes itself when it closes, so each showing is a new one.
class Form2 : public QWidget {
    Q_OBJECT

public:
    explicit Form2(Desktop& desktop, QWidget* parent = nullptr);

    // What a lot holds: LotLength characters as the eye counts them (a
    // letter with its marks or an emoji sequence is one), and however they
    // combine no more than LotUnits UTF-16 units, which only long emoji
    // sequences or piles of marks come near.
    static constexpr int LotLength = 200;
    static constexpr int LotUnits = 8 * LotLength;
    // The question on page 5 holds as much as a lot.
    static constexpr int QuestionLength = LotLength;

    // Shows the wizard application-modal and returns once it has closed.
    // The object is gone by then or about to be: do not touch it afterwards.
    void ShowModal();

    std::int16_t Page() const { return m_page; }
    std::int16_t LotCount() const { return m_lotCount; }

    // Closes as Finish does but writes no lottery: one is starting from
    // elsewhere. The program goes on.
    void CloseAsFinished();

signals:
    // Finish: the lots as written, the falls that choose one and the
    // question asked (empty if none), for the tray to start the lottery
    // while the wizard is still open.
    void LotteryWritten(const QStringList& lotNames, std::int16_t decideCount,
                        const QString& question);
    // The wizard has closed after Finish (any other close ends the program).
    void Finished();
    // F1: the main window shows the help.
    void HelpRequested();
    // Page 1's 伺い帳 button: the main window shows the journal.
    void JournalRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Load();
    void Refresh();
    void TitleAlsoOn(int k);
    static QString LotsEntryName() { return tr("籤の数（２～１０）"); }
    void Command2Click();  // Back
    void Command3Click();  // Next
    // Back and Next: the page turns with the focus on the pressed button,
    // unless the page refuses; then the page shows and the focus is kept.
    void TurnPage(QPushButton* pressed, const std::function<bool()>& turn);
    bool NextPage();
    void PreviousPage();
    void Command4Click();  // Finish
    void Text1Change();
    void VScroll1Change();
    void Unload();

    void CreateControls();
    void LoadPictures();
    void SetLotFieldsVisible(bool visible);
    void SetNumberEntryVisible(bool visible);
    void SetQuestionVisible(bool visible);
    int LotFieldCount() const;
    void KeepFocusOn(QPushButton* pressed);
    void AnnouncePage();

    Desktop& m_desktop;

    std::int16_t m_page = 0;
    std::int16_t m_lotCount = 0;
    std::array<QString, 5> PageCaptions;
    std::array<QString, 5> PageMessages;

    QLabel* Image1 = nullptr;
    QLabel* Label1 = nullptr;
    NumberEntry* Text1 = nullptr;
    QScrollBar* VScroll1 = nullptr;
    std::array<QLineEdit*, Module1::MaxLots> Text2{};
    QLabel* Label2 = nullptr;    // what the question field is for
    QLineEdit* Text3 = nullptr;  // the question, on page 5
    QWidget* Line1 = nullptr;
    QWidget* Line2 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* Command4 = nullptr;
    QPushButton* Command5 = nullptr;  // 伺い帳, on page 1
    std::array<QLabel*, 5> Image2{};
    // The page's title as the label of Label1, for a screen reader; never
    // shown, the window's title shows it.
    QLabel* m_titleLabel = nullptr;

    // A change of Text1 held while an input method composed in it.
    bool m_text1ChangeHeld = false;
    // Where a screen reader was told the focus is, to show the last two pages.
    std::array<const QWidget*, 2> m_announced{};

    QEventLoop* m_modalLoop = nullptr;
};
