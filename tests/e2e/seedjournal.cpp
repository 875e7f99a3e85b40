// SPDX-FileCopyrightText: 2026 ソラリム制作室
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Writes lotteries into a journal through the journal's own recorder, for
// the end-to-end tests to find there:
//
//   seedjournal PATH < lotteries.json
//
// The input is a JSON array; each lottery an object:
//   {"question": "…", "lots": ["…", …], "decide": 2, "seed": 1, "offset": -50,
//    "steps": ["LR:0", "lr:1"],   presses (L R by hand, l r by tick), then the lot that fell
//    "answer": 0,                 the answered lot; or, unanswered,
//    "ending": "new"}             "program", "new", "closed" or none at all
#include "journal.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fputs("usage: seedjournal PATH < lotteries.json\n", stderr);
        return 2;
    }
    QFile input;
    if (!input.open(stdin, QIODevice::ReadOnly))
        return 2;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(input.readAll(), &error);
    if (!document.isArray()) {
        std::fprintf(stderr, "seedjournal: %s\n", qPrintable(error.errorString()));
        return 2;
    }
    Journal journal(QString::fromLocal8Bit(argv[1]));
    journal.SetCommitWait(std::chrono::milliseconds::max());
    journal.Flush();
    if (journal.Status().state != JournalStatus::State::Recording) {
        std::fprintf(stderr, "seedjournal: cannot record into %s\n", argv[1]);
        return 1;
    }
    for (const QJsonValue& value : document.array()) {
        const QJsonObject lottery = value.toObject();
        LotteryStart start;
        start.question = lottery[QLatin1String("question")].toString();
        for (const QJsonValue& lot : lottery[QLatin1String("lots")].toArray())
            start.lots.append(lot.toString());
        start.decideCount = lottery[QLatin1String("decide")].toInt(2);
        start.seed = quint64(lottery[QLatin1String("seed")].toInteger(1));
        start.trayOffset = lottery[QLatin1String("offset")].toInt(0);
        const LotteryId id = journal.LotteryStarted(start);
        for (const QJsonValue& step : lottery[QLatin1String("steps")].toArray()) {
            const QStringList parts = step.toString().split(QLatin1Char(':'));
            const auto presses = PressesFromText(parts.value(0));
            if (!presses)
                return 2;
            for (const Press& press : *presses)
                journal.Pressed(id, press.index, press.byTick);
            if (parts.size() > 1)
                journal.Fell(id, parts[1].toInt());
        }
        const QString ending = lottery[QLatin1String("ending")].toString();
        if (lottery.contains(QLatin1String("answer")))
            journal.Answered(id, lottery[QLatin1String("answer")].toInt());
        else if (ending == QLatin1String("program"))
            journal.Ended(id, Ending::ProgramEnded);
        else if (ending == QLatin1String("new"))
            journal.Ended(id, Ending::NewLottery);
        else if (ending == QLatin1String("closed"))
            journal.Ended(id, Ending::WindowClosed);
    }
    journal.Flush();
    return journal.Status().state == JournalStatus::State::Recording ? 0 : 1;
}
