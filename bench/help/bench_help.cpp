// SPDX-FileCopyrightText: 2026 ソラリム制作室
// SPDX-License-Identifier: GPL-3.0-or-later

// The help: reading its pages when the window opens, one find over every
// topic, the window itself, and one keystroke in it. Offscreen platform.
#include "help_frm.h"
#include "helpbook.h"

#include <QApplication>
#include <QLineEdit>
#include <QTextBrowser>

#include <benchmark/benchmark.h>

namespace {

void BM_ReadBook(benchmark::State& state)
{
    for (auto _ : state) {
        HelpBook book;
        benchmark::DoNotOptimize(book.Topics().size());
    }
}
BENCHMARK(BM_ReadBook)->Unit(benchmark::kMillisecond);

void BM_Find(benchmark::State& state, const char* query)
{
    const HelpBook book;
    const QString text = QString::fromUtf8(query);
    for (auto _ : state)
        benchmark::DoNotOptimize(book.Find(text));
}
BENCHMARK_CAPTURE(BM_Find, one_word, "盆")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Find, two_words_halfwidth, "ｳｲｻﾞｰﾄﾞ　esc")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Find, nowhere, "ｚｚｚｚ")->Unit(benchmark::kMicrosecond);

void BM_OpenWindow(benchmark::State& state)
{
    for (auto _ : state) {
        help_frm help;
        help.show();
        benchmark::DoNotOptimize(help.Browser1->document()->size());
    }
}
BENCHMARK(BM_OpenWindow)->Unit(benchmark::kMillisecond);

// One keystroke in the find field of an open window: the contents narrowed
// and the words marked in the topic on show (the keyboard topic, long and
// full of them).
void BM_TypeInWindow(benchmark::State& state)
{
    help_frm help;
    help.show();
    help.ShowTopic(QStringLiteral("keyboard.html"));
    const QStringList typed{QStringLiteral("キ"), QStringLiteral("キー"), QString()};
    qsizetype i = 0;
    for (auto _ : state) {
        help.Text1->setText(typed[i++ % typed.size()]);
        benchmark::DoNotOptimize(help.Browser1->extraSelections().size());
    }
}
BENCHMARK(BM_TypeInWindow)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
