// SPDX-FileCopyrightText: 2026 ソラリム制作室
// SPDX-License-Identifier: GPL-3.0-or-later

// How long the real tally and answer boxes take to appear, on whatever
// platform QT_QPA_PLATFORM names (bench/run.sh: xcb on its own Xvfb). The
// real main window holds ten lots of a given length, as a finished wizard
// leaves it; a lot is put off the tray and the real rocking step makes it
// fall, so the real tally box opens through QtDesktop. The answer box is
// opened the way the decision opens it. Each case runs several times, a
// different lot falling each time. Each tally box is paired with Qt's own
// message box showing the tally's lines as plain text ("bare"), opened from a
// button in a window of its own as the bare program opens it; the two of a
// pair take turns at going first.
//
//   boxtime [repetitions] [length...]     (default 5 repetitions, 10 and 200)
//
// For each box: "shown" runs from the call to the end of the first paint of
// the box (the next turn of the event loop after a paint event reached the
// box or one of its children); "scroll" from asking the box's scroll bar for
// its end to the end of that repaint (0 where nothing scrolls); "open gap" is
// the longest wait of a 10 ms ticker while the box then stays open for
// 200 ms (how responsive the program stays); "closed" from the OK click to the
// call's return. Prints one tab-separated line per box, and last the
// process's peak resident memory ("peak_kb", VmHWM).
#include "barebox.h"
#include "form1.h"
#include "form2.h"
#include "messagebox_frm.h"
#include "module1.h"
#include "qtdesktop.h"
#include "randomsource.h"
#include "tray.h"
#include "words.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// A text of the given length as a user might type it: Japanese words with
// now and then a space, a Latin word or a full stop.
QString LotText(int length, int lot)
{
    static const QStringList words = {
        QStringLiteral("ラーメン"), QStringLiteral("を"),      QStringLiteral("食べに"),
        QStringLiteral("行く"),     QStringLiteral("。"),      QStringLiteral("梅"),
        QStringLiteral("桜"),       QStringLiteral("が"),      QStringLiteral("咲く"),
        QStringLiteral(" "),        QStringLiteral("Solarim"), QStringLiteral("、"),
        QStringLiteral("神籤"),     QStringLiteral("の"),      QStringLiteral("答え"),
    };
    QString text;
    text.reserve(length + 16);
    unsigned state = 2463534242u + unsigned(lot);
    while (text.size() < length) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        text += words[int(state % unsigned(words.size()))];
    }
    text.truncate(length);
    return text;
}

struct Times {
    double shown = -1, scroll = 0, gap = 0, closed = -1;
};

// Watches the open box from inside its own loop and closes it.
class BoxWatch final : public QObject {
public:
    explicit BoxWatch(Times& times) : m_times(times) { qApp->installEventFilter(this); }
    ~BoxWatch() override { qApp->removeEventFilter(this); }
    void Start() { m_clock.start(); }
    double Ms() const { return m_clock.nsecsElapsed() / 1e6; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint || !watched->isWidgetType())
            return false;
        auto* box = qobject_cast<QDialog*>(static_cast<QWidget*>(watched)->window());
        if (!box || !box->isModal())
            return false;
        if (!m_box) {
            m_box = box;
            QTimer::singleShot(0, this, [this] { Shown(); });
        } else if (m_scrollStart >= 0 && !m_scrollPainted) {
            m_scrollPainted = true;
            QTimer::singleShot(0, this, [this] { Scrolled(); });
        }
        return false;
    }

private:
    void Shown()
    {
        m_times.shown = Ms();
        // Scroll to the end, then stay open with a ticker running.
        QScrollBar* bar = nullptr;
        for (QScrollBar* b : m_box->findChildren<QScrollBar*>())
            if (b->isVisible() && b->orientation() == Qt::Vertical && b->maximum() > 0)
                bar = b;
        if (!bar) {
            StayOpen();
            return;
        }
        m_scrollStart = Ms();
        bar->setValue(bar->maximum());
    }

    void Scrolled()
    {
        m_times.scroll = Ms() - m_scrollStart;
        StayOpen();
    }

    void StayOpen()
    {
        m_lastTick = Ms();
        m_openedAt = m_lastTick;
        auto* ticker = new QTimer(this);
        ticker->setTimerType(Qt::PreciseTimer);
        connect(ticker, &QTimer::timeout, this, [this, ticker] {
            const double now = Ms();
            m_times.gap = std::max(m_times.gap, now - m_lastTick);
            m_lastTick = now;
            if (now - m_openedAt >= 200 && m_box) {
                ticker->stop();
                ticker->deleteLater();
                m_closeStart = Ms();
                for (QPushButton* button : m_box->findChildren<QPushButton*>())
                    if (button->isDefault())
                        button->click();
            }
        });
        ticker->start(10);
    }

    Times& m_times;
    QElapsedTimer m_clock;
    QPointer<QDialog> m_box;
    double m_scrollStart = -1;
    bool m_scrollPainted = false;
    double m_lastTick = 0, m_openedAt = 0;

public:
    double m_closeStart = -1;
};

// The real desktop, with a stopwatch on each box it opens.
class TimedDesktop final : public Desktop {
public:
    Times last;
    void MessageBox(const QString& prompt, MsgIcon icon, const QString& title) override
    {
        last = {};
        BoxWatch watch(last);
        watch.Start();
        m_desktop.MessageBox(prompt, icon, title);
        last.closed = watch.Ms() - watch.m_closeStart;
        m_promptChars = prompt.size();
        m_lastPrompt = prompt;
    }
    // Qt's own box with the prompt, opened from the bare window's button.
    void BareBox(QPushButton* button, const QString& prompt)
    {
        last = {};
        BoxWatch watch(last);
        m_bare = prompt;
        watch.Start();
        button->click();
        last.closed = watch.Ms() - watch.m_closeStart;
        m_promptChars = prompt.size();
    }
    const QString& LastPrompt() const { return m_lastPrompt; }
    const QString& BarePrompt() const { return m_bare; }
    void Beep() override {}
    void EndProgram() override { std::exit(1); }
    qsizetype PromptChars() const { return m_promptChars; }

private:
    QtDesktop m_desktop;
    qsizetype m_promptChars = 0;
    QString m_lastPrompt, m_bare;
};

long long PeakKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    return -1;
}

void Print(const char* box, int length, int repetition, const TimedDesktop& desktop)
{
    const Times& t = desktop.last;
    std::printf("%s\t%d\t%d\t%lld\t%.2f\t%.2f\t%.2f\t%.2f\n", box, length, repetition,
                static_cast<long long>(desktop.PromptChars()), t.shown, t.scroll, t.gap, t.closed);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    std::vector<int> lengths;
    for (int k = 2; k < argc; ++k)
        lengths.push_back(std::max(1, std::atoi(argv[k])));
    if (lengths.empty())
        lengths = {10, Form2::LotLength};

    SeededRandomSource random;
    TimedDesktop desktop;
    Tray tray(desktop, random);
    Form1 window(tray, desktop);
    window.show();
    window.activateWindow();
    QElapsedTimer wait;
    wait.start();
    while (QApplication::activeWindow() != &window && wait.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);

    // The bare program's window, with the button that opens Qt's own box.
    QWidget bare;
    bare.setWindowTitle(QStringLiteral("bare"));
    bare.resize(312, 310);
    auto* open = new QPushButton(QStringLiteral("OK"), &bare);
    open->setGeometry(116, 240, 80, 24);
    QObject::connect(open, &QPushButton::clicked, &bare,
                     [&] { ShowBareBox(desktop.BarePrompt(), &bare); });

    std::printf("platform\t%s\n", qPrintable(QGuiApplication::platformName()));
    std::printf(
        "box\tlength\trepetition\tprompt_chars\tshown_ms\tscroll_ms\topen_gap_ms\tclosed_ms\n");
    const auto activate = [&wait](QWidget* shown, QWidget* hidden) {
        hidden->hide();
        shown->show();
        shown->activateWindow();
        wait.restart();
        while (QApplication::activeWindow() != shown && wait.elapsed() < 5000)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    };
    for (const int length : lengths) {
        // Ten lots as Finish leaves them, with a decide count never reached.
        QStringList names;
        for (int i = 0; i < 10; ++i)
            names << LotText(length, i);
        tray.NewLottery();
        tray.StartLottery(names, 32767);
        for (int r = 0; r < repetitions; ++r) {
            const auto tally = [&] {
                activate(&window, &bare);
                // Lot r lies far off the tray, so this step's fall is its own.
                Module1 state = tray.State();
                state.Lots[r % 10].Left = -10000.0f;
                if (!tray.Restore(state))
                    std::exit(1);
                tray.Command1Click(state.Command1Enabled[0] ? 0 : 1);
                Print("tally", length, r + 1, desktop);
            };
            const auto qtBox = [&] {
                activate(&bare, &window);
                desktop.BareBox(open, BoxLines(desktop.LastPrompt()));
                Print("bare", length, r + 1, desktop);
            };
            if (r == 0 || r % 2 == 1) {
                tally();  // the first bare box needs the tally's lines
                qtBox();
            } else {
                qtBox();
                tally();
            }
        }
        activate(&window, &bare);
        for (int r = 0; r < repetitions; ++r) {
            desktop.MessageBox(Words::AnswerPrompt(names[r % 10]), MsgIcon::Information,
                               Words::TallyTitle());
            Print("answer", length, r + 1, desktop);
        }
    }
    std::printf("peak_kb\t%lld\n", PeakKb());
    return 0;
}
