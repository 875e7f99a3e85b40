// SPDX-FileCopyrightText: 2026 ソラリム制作室
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The journal's costs, against an empty journal and one of 100,000
// lotteries of the size real play gives (2 to 10 lots, about 300 presses and
// a few falls each): a fall's commit as the tray waits for it, the journal
// being opened beside a start-up's work, and the journal window's table
// opening and paging. Files in a temporary folder; the large one is filled
// once per run, straight through SQL in one transaction.
#include "filljournal.h"
#include "journal.h"
#include "journalcsv.h"
#include "journalmodel.h"
#include "journalreader.h"
#include "store.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

QTemporaryDir* folder = nullptr;

QString Fresh(const QString& name)
{
    const QString path = folder->filePath(name);
    for (const char* side : {"", "-wal", "-shm"})
        QFile::remove(path + QLatin1String(side));
    return path;
}

// The large journal, made once: as the recorder would have left it.
QString Large()
{
    static QString path;
    if (!path.isEmpty())
        return path;
    path = Fresh(QStringLiteral("large.sqlite"));
    FillJournal(path, 100000);
    return path;
}

// A copy of the large journal, or a new one, for a benchmark that writes.
QString Journalled(int lotteries, const QString& name)
{
    const QString path = Fresh(name);
    if (lotteries > 0 && !QFile::copy(Large(), path))
        qFatal("cannot copy the large journal");
    return path;
}

double Percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(p * double(values.size())))];
}

// A fall as the tray tells it: three presses, then the fall, which returns
// once it is committed. A new lottery every 20 falls, outside the timing.
void BM_FallCommit(benchmark::State& state)
{
    Journal journal(Journalled(int(state.range(0)), QStringLiteral("falls.sqlite")));
    journal.SetCommitWait(std::chrono::milliseconds::max());
    journal.Flush();
    const LotteryStart start{QStringLiteral("お伺い"),
                             {QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("丙")},
                             2,
                             0,
                             42,
                             Origin::Wizard,
                             0,
                             0};
    LotteryId id = journal.LotteryStarted(start);
    std::vector<double> times;
    int falls = 0;
    for (auto _ : state) {
        const auto begun = Clock::now();
        journal.Pressed(id, 0, true);
        journal.Pressed(id, 1, true);
        journal.Pressed(id, 0, true);
        journal.Fell(id, falls % 3);
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - begun).count());
        if (++falls % 20 == 0) {
            state.PauseTiming();
            journal.Ended(id, Ending::NewLottery);
            id = journal.LotteryStarted(start);
            state.ResumeTiming();
        }
    }
    state.counters["p99_ms"] = Percentile(times, 0.99);
    state.counters["max_ms"] = Percentile(times, 1.0);
    if (journal.Status().state != JournalStatus::State::Recording)
        state.SkipWithError("not recording");
}
BENCHMARK(BM_FallCommit)->Arg(0)->Arg(100000)->Unit(benchmark::kMicrosecond)->Iterations(2000);

// What opening costs the thread that starts the program (the constructor),
// and how long until the file is opened and checked (ready_ms).
void BM_JournalOpen(benchmark::State& state)
{
    const QString path = Journalled(int(state.range(0)), QStringLiteral("open.sqlite"));
    std::vector<double> ready;
    for (auto _ : state) {
        const auto begun = Clock::now();
        auto journal = std::make_unique<Journal>(path);
        const auto constructed = Clock::now();
        journal->Flush();
        ready.push_back(std::chrono::duration<double, std::milli>(Clock::now() - begun).count());
        state.SetIterationTime(std::chrono::duration<double>(constructed - begun).count());
        if (journal->Status().state != JournalStatus::State::Recording)
            state.SkipWithError("not recording");
        journal.reset();
    }
    state.counters["ready_ms"] = Percentile(ready, 0.5);
}
BENCHMARK(BM_JournalOpen)
    ->Arg(0)
    ->Arg(100000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(10);

// A start-up's own work on the starting thread (a fixed amount of hashing,
// about as long as the program takes to show its splash) while a journal
// opens and checks itself beside it: empty and of 100,000 lotteries, in
// turn, so that the machine's drift falls on both alike. The ratio of the
// medians is what a long journal costs the start-up.
void BM_StartupBeside(benchmark::State& state)
{
    const QString empty = Journalled(0, QStringLiteral("startup-empty.sqlite"));
    const QString large = Journalled(100000, QStringLiteral("startup-large.sqlite"));
    QByteArray work(4096, 'x');
    auto startUp = [&](const QString& path) {
        const auto begun = Clock::now();
        Journal journal(path);
        for (int i = 0; i < 2000; ++i)
            work = QCryptographicHash::hash(work, QCryptographicHash::Sha256).repeated(128);
        benchmark::DoNotOptimize(work);
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - begun).count();
        journal.Flush();
        return ms;
    };
    std::vector<double> withEmpty, withLarge;
    for (auto _ : state) {
        withEmpty.push_back(startUp(empty));
        withLarge.push_back(startUp(large));
    }
    const double a = Percentile(withEmpty, 0.5), b = Percentile(withLarge, 0.5);
    state.counters["empty_ms"] = a;
    state.counters["large_ms"] = b;
    state.counters["ratio"] = b / a;
}
BENCHMARK(BM_StartupBeside)->Unit(benchmark::kMillisecond)->Iterations(40);

// The journal window's table opening on an open journal: the model made,
// its first page read and the rows a window shows at once asked for.
void BM_ModelOpen(benchmark::State& state)
{
    Journal journal(Journalled(int(state.range(0)), QStringLiteral("model.sqlite")));
    journal.Flush();
    for (auto _ : state) {
        JournalModel model(journal);
        if (model.canFetchMore(QModelIndex()))
            model.fetchMore(QModelIndex());
        for (int row = 0; row < std::min(model.rowCount(), 30); ++row) {
            for (int column = 0; column < JournalModel::ColumnCount; ++column)
                benchmark::DoNotOptimize(model.data(model.index(row, column)));
        }
        if (state.range(0) > 0 && model.rowCount() != JournalModel::PageSize)
            state.SkipWithError("no first page");
    }
}
BENCHMARK(BM_ModelOpen)->Arg(0)->Arg(100000)->Unit(benchmark::kMillisecond);

// One more page as the table scrolls: at the top and at the far end of the
// journal, which costs the same (keyset paging).
void BM_NextPage(benchmark::State& state)
{
    JournalReader reader;
    if (!reader.Open(Large()))
        state.SkipWithError("no journal");
    const qint64 before = state.range(0);
    for (auto _ : state)
        benchmark::DoNotOptimize(reader.Page(before, JournalModel::PageSize));
}
BENCHMARK(BM_NextPage)->Arg(0)->Arg(1000)->Unit(benchmark::kMillisecond);

// One lottery whole, as the detail pane and playback read it.
void BM_Record(benchmark::State& state)
{
    JournalReader reader;
    if (!reader.Open(Large()))
        state.SkipWithError("no journal");
    for (auto _ : state)
        benchmark::DoNotOptimize(reader.Record(50000));
}
BENCHMARK(BM_Record)->Unit(benchmark::kMicrosecond);

// The whole journal of 100,000 lotteries as CSV, into memory.
void BM_ExportAll(benchmark::State& state)
{
    JournalReader reader;
    if (!reader.Open(Large()))
        state.SkipWithError("no journal");
    for (auto _ : state) {
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        ExportJournalCsv(reader, out);
        state.counters["MiB"] = double(out.size()) / (1024 * 1024);
    }
}
BENCHMARK(BM_ExportAll)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    folder = &dir;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    const auto begun = Clock::now();
    const QString large = Large();
    std::printf("large journal: %.1f MiB, filled in %.1f s\n",
                double(QFile(large).size()) / (1024 * 1024),
                std::chrono::duration<double>(Clock::now() - begun).count());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
