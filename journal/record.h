// SPDX-FileCopyrightText: 2026 ソラリム制作室
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>
#include <optional>

// A lottery as the journal keeps it: enough to tell what was asked, how it
// went and how it ended, and to play it back press by press. Seed, lots,
// decide count, tray offset and presses determine the whole lottery.

// How a lottery came about. The values are those stored in the file.
enum class Origin {
    Wizard = 0,         // the wizard's Finish
    SameLots = 1,       // 同じ籤でもう一度: the same question, lots and decide count
    WithoutAnswer = 2,  // 答えを除いてもう一度: the lots left after the answer
    FromJournal = 3,    // この籤でもう一度 from the journal window
};

// How a lottery ended. A lottery with no end (still playing, or its program
// was killed) reads as unfinished, like those ended without an answer.
enum class Ending {
    None = 0,          // no end recorded
    Answered = 1,      // a lot reached the decide count
    ProgramEnded = 2,  // the program ended first
    NewLottery = 3,    // a new lottery began first
    WindowClosed = 4,  // the main window closed first
};

// One press of a rock button: "＜" is 0, "＞" is 1.
struct Press {
    int index = 0;
    bool byTick = false;  // pressed by an auto-rock tick, not by the user
    friend bool operator==(const Press&, const Press&) = default;
};

// The presses as text, one letter a press: L and R for the user's "＜" and
// "＞", l and r for the same pressed by an auto tick. "LRlr" is left and
// right by hand, then left and right by auto.
QChar PressLetter(Press press);
QString PressText(const QList<Press>& presses);
// Nothing when the text holds any other letter.
std::optional<QList<Press>> PressesFromText(QStringView text);

// A lot fell off the tray in the step of press number afterPress (1 is the
// first press of the lottery). Lots are numbered from 0 in the lottery's order.
struct Fall {
    int lot = 0;
    int afterPress = 0;
    friend bool operator==(const Fall&, const Fall&) = default;
};

// A lottery read back from the journal, whole.
struct LotteryRecord {
    qint64 id = 0;      // its number in the journal, rising with each lottery
    QDateTime started;  // UTC, to the millisecond
    QString question;   // may be empty
    QStringList lots;   // 0 to 10 texts, in their order
    QList<int> counts;  // how often each lot fell, one for each of lots
    int decideCount = 0;
    int trayOffset = 0;  // the tray's offset in twips when it started
    quint64 seed = 0;
    Origin origin = Origin::Wizard;
    qint64 askedAgainFrom = 0;  // the lottery it was asked again from; 0 for none or deleted
    // Its place in a chain of 答えを除いてもう一度: 1 for a first asking, 2 for
    // the lottery that ranks the second lot, and so on.
    int chain = 1;
    // 1, or n when n - 1 earlier answered lotteries had the same question and
    // the same lots (in any order): shown as n度目.
    int askedTimes = 1;
    QList<Press> presses;
    QList<Fall> falls;
    Ending ending = Ending::None;
    int answer = -1;  // the answered lot, or -1
    QDateTime ended;  // UTC; invalid when no end was recorded

    bool Answered() const { return ending == Ending::Answered && answer >= 0; }
};

// What the journal's table shows of a lottery.
struct LotterySummary {
    qint64 id = 0;
    QDateTime started;
    QString question;
    QStringList lots;
    Ending ending = Ending::None;
    int answer = -1;
    int falls = 0;  // how many falls in all
    Origin origin = Origin::Wizard;
    int chain = 1;
    int askedTimes = 1;

    bool Answered() const
    {
        return ending == Ending::Answered && answer >= 0 && answer < lots.size();
    }
};
