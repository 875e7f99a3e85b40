// SPDX-FileCopyrightText: 2026 ソラリム制作室
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "journal.h"
#include "messageboxes.h"
#include "record.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

class JournalModel;
class QCheckBox;
class QLabel;
class QPushButton;
class QSplitter;
class QTableView;
class QTextEdit;

// The journal window (伺い帳): the lotteries recorded, newest first, read a
// page at a time as the table scrolls; the chosen one whole beside them; and
// what can be done with them. Asking again and playing back are told by
// signals, for the main window to do; the window itself only deletes. It
// deletes itself when it closes.
class journal_frm : public QWidget {
    Q_OBJECT

public:
    journal_frm(Journal& journal, MessageBoxes& boxes, QWidget* parent = nullptr);

    // Shows the window in front, the first time beside `beside` where the
    // screen has room, else centred over `over`; if the start-up wizard is
    // open, usable beside it.
    void ShowOver(QWidget* over, QWidget* beside = nullptr);

    JournalModel* Model() const { return m_model; }
    // The rows chosen in the table, in order.
    QList<int> SelectedRows() const;
    // The one lottery chosen, when exactly one is, as the detail shows it.
    const std::optional<LotteryRecord>& Chosen() const { return m_chosen; }

    // Where 記録する is kept: on unless set off.
    static QString RecordSetting() { return QStringLiteral("journal/record"); }
    static bool RecordingWanted();
    // The file the export suggests on a day: 伺い帳-YYYYMMDD.csv in the
    // documents folder.
    static QString SuggestedExportPath(const QDate& day);
    // The detail of a lottery, as the pane shows it.
    static QString DetailHtml(const LotteryRecord& lottery);

    QLabel* Label1 = nullptr;         // the journal's state, when there is something to say
    QTableView* Table1 = nullptr;     // the lotteries
    QTextEdit* Text1 = nullptr;       // the chosen lottery whole
    QSplitter* Splitter1 = nullptr;   // between the two
    QPushButton* Command1 = nullptr;  // この籤でもう一度
    QPushButton* Command2 = nullptr;  // 再現
    QPushButton* Command3 = nullptr;  // 書き出し...
    QPushButton* Command4 = nullptr;  // 削除
    QPushButton* Command5 = nullptr;  // すべて消去
    QCheckBox* Check1 = nullptr;      // 記録する

signals:
    void AskAgainRequested(const LotteryRecord& lottery);
    void PlaybackRequested(const LotteryRecord& lottery);
    // 記録する was turned on or off (and kept in the settings).
    void RecordingChanged(bool on);

private:
    void CreateControls();
    void SizeColumns();
    void FirstPage();
    void Refresh();
    void ShowState();
    void ShowChosen();
    void Command1Click();
    void Command2Click();
    void Command3Click();
    void Command4Click();
    void Command5Click();
    void Check1Toggle(bool on);
    bool Ask(const QString& question);

    Journal& m_journal;
    MessageBoxes& m_boxes;
    JournalModel* m_model = nullptr;
    std::optional<LotteryRecord> m_chosen;
};
