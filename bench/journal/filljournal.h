// SPDX-FileCopyrightText: 2026 ソラリム制作室
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// A journal of many lotteries of the size real play gives (2 to 10 lots,
// 150 to 450 presses, 2 to 8 falls each; nine in ten answered), as the
// recorder would have left it, filled straight through SQL in one
// transaction: the recorder's own calls would take minutes for 100,000.
#include "journal.h"
#include "store.h"

#include <QRandomGenerator>
#include <QSqlQuery>
#include <QStringList>

// Opens or creates the journal at the path, then writes each lottery as one row followed by its
// lots and falls, which carry that row's id. The random generator has a fixed seed and is drawn
// from in a fixed order, so adding, removing or moving a draw changes all the data after it.
// Failing to open the file or to insert a lottery ends the program.
inline void FillJournal(const QString& path, int lotteries)
{
    JournalFile file;
    if (file.OpenForRecording(path).state != JournalStatus::State::Recording)
        qFatal("cannot make %s", qPrintable(path));
    QSqlDatabase& db = file.Database();
    QSqlQuery(db).exec(QStringLiteral("BEGIN"));
    QSqlQuery lottery(db), lot(db), fall(db);
    lottery.prepare(QStringLiteral(
        "INSERT INTO lottery (started, decide_count, tray_offset, seed, presses, ending, answer, "
        "ended, question, origin, asked_again_from, chain, ask_key) VALUES (?, ?, ?, ?, ?, ?, ?, "
        "?, ?, ?, NULL, 1, ?)"));
    lot.prepare(QStringLiteral("INSERT INTO lot (lottery, position, text) VALUES (?, ?, ?)"));
    fall.prepare(
        QStringLiteral("INSERT INTO fall (lottery, seq, lot, after_press) VALUES (?, ?, ?, ?)"));
    QRandomGenerator random(22);
    const char letters[] = "LRlr";
    qint64 started = 1700000000000;
    for (qint64 id = 1; id <= lotteries; ++id) {
        // The upper bound is exclusive: about 70 in 100 lotteries get 2 to 5 lots, the others 6 to
        // 10.
        const int lots = random.bounded(100) < 70 ? random.bounded(2, 6) : random.bounded(6, 11);
        QStringList texts;
        // The index at the end keeps a lottery's texts distinct even when the random number
        // repeats.
        for (int i = 0; i < lots; ++i)
            texts.append(QStringLiteral("選択肢%1の%2").arg(random.bounded(50)).arg(i));
        const QString question = random.bounded(3) == 0
                                     ? QString()
                                     : QStringLiteral("お伺い%1について").arg(random.bounded(1000));
        const int presses = random.bounded(150, 450);
        QByteArray pressed(presses, 'L');
        for (char& c : pressed)
            c = letters[random.bounded(4)];
        const int falls = random.bounded(2, 9);
        started += random.bounded(1000, 600000);
        const bool answered = random.bounded(10) != 0;
        lottery.bindValue(0, started);
        lottery.bindValue(1, 2);
        lottery.bindValue(2, int(random.bounded(-2, 3)) * 50);
        lottery.bindValue(3, qint64(random.generate64()));
        lottery.bindValue(4, pressed);
        lottery.bindValue(5, answered ? 1 : 3);
        lottery.bindValue(6, answered ? QVariant(0) : QVariant());
        lottery.bindValue(7, started + 30000);
        // A null QString would be bound as SQL NULL, so a lottery without a question stores an
        // empty string.
        lottery.bindValue(8, question.isNull() ? QStringLiteral("") : question);
        lottery.bindValue(9, 0);
        lottery.bindValue(10, AskKey(question, texts));
        if (!lottery.exec())
            qFatal("fill: %s", qPrintable(lottery.lastError().text()));
        const qint64 row = lottery.lastInsertId().toLongLong();
        for (int i = 0; i < lots; ++i) {
            lot.bindValue(0, row);
            lot.bindValue(1, i);
            lot.bindValue(2, texts[i]);
            lot.exec();
        }
        for (int i = 0; i < falls; ++i) {
            fall.bindValue(0, row);
            fall.bindValue(1, i);
            fall.bindValue(2, random.bounded(lots));
            // Spreads the falls evenly, the last on the final press: 200 presses and 3 falls give
            // 66, 133 and 200.
            fall.bindValue(3, (i + 1) * presses / falls);
            fall.exec();
        }
    }
    QSqlQuery(db).exec(QStringLiteral("COMMIT"));
    // Moves the write-ahead log into the main file, after the commit, because the benchmarks copy
    // only that file and would otherwise miss rows still in the log.
    QSqlQuery(db).exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    file.Close();
}
