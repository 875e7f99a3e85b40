// SPDX-FileCopyrightText: 2026 ソラリム制作室
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The journal window opening on a journal, as the menu opens it: from the
// window being made to its table's first lotteries painted on screen.
//
//   journalopen --fill N PATH    makes a journal of N lotteries at PATH
//   journalopen PATH RUNS        opens the window RUNS times on it
//
// Each run prints "open <ms> <rows read>"; the journal is opened and
// checked once, before the first run, as it is long before any menu.
#include "filljournal.h"
#include "journal.h"
#include "journal_frm.h"
#include "journalmodel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTableView>
#include <QTextStream>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

class NoBoxes final : public MessageBoxes {
public:
    void MessageBox(const QString&, MsgIcon, const QString&) override {}
};

// Tells when a widget has been painted.
class PaintWatch final : public QObject {
public:
    bool painted = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
        return false;
    }
};

}  // namespace

int main(int argc, char* argv[])
{
    if (argc == 4 && std::strcmp(argv[1], "--fill") == 0) {
        // No display needed for this.
        QCoreApplication core(argc, argv);
        const QString path = QString::fromLocal8Bit(argv[3]);
        if (!QFile::exists(path))
            FillJournal(path, std::atoi(argv[2]));
        return 0;
    }
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fputs("usage: journalopen --fill N PATH | journalopen PATH RUNS\n", stderr);
        return 2;
    }
    Journal journal(args[1]);
    journal.Flush();
    QCoreApplication::processEvents();
    if (journal.Status().state != JournalStatus::State::Recording)
        qFatal("the journal %s is not open for recording", qPrintable(args[1]));

    NoBoxes boxes;
    QTextStream out(stdout);
    const int runs = args[2].toInt();
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer clock;
        clock.start();
        auto* window = new journal_frm(journal, boxes);
        PaintWatch watch;
        window->Table1->viewport()->installEventFilter(&watch);
        window->show();
        // Each pass handles its events whole: the paint seen is done by its end.
        while (!watch.painted)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        const double ms = double(clock.nsecsElapsed()) / 1e6;
        out << "open " << QString::number(ms, 'f', 2) << ' ' << window->Model()->rowCount()
            << Qt::endl;
        window->Table1->viewport()->removeEventFilter(&watch);
        delete window;
        QCoreApplication::processEvents();
    }
    return 0;
}
