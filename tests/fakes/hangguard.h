// SPDX-FileCopyrightText: 2026 ソラリム制作室
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QString>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <utility>

// Ends the test with a message naming the call, should a guarded call not
// return in time: a call that loops for ever can only be stopped by ending
// the process. The call runs on the test's own thread, as the widgets want;
// the guard watches from a thread of its own, with no event loop or timer.
// The limit is far beyond any real call: a guard, not a measurement.
class HangGuard {
public:
    explicit HangGuard(std::chrono::seconds limit = std::chrono::seconds(10))
        : m_limit(limit), m_thread([this] { Watch(); })
    {
    }
    ~HangGuard()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_changed.notify_one();
        m_thread.join();
    }
    HangGuard(const HangGuard&) = delete;
    HangGuard& operator=(const HangGuard&) = delete;

    template <typename Call> auto operator()(const QString& what, Call&& call)
    {
        Arm(what);
        struct Disarm {
            HangGuard& guard;
            ~Disarm() { guard.Arm(QString(), false); }
        } disarm{*this};
        return std::forward<Call>(call)();
    }

private:
    void Arm(const QString& what, bool armed = true)
    {
        {
            const std::lock_guard lock(m_mutex);
            m_what = what.toUtf8();
            m_armed = armed;
            m_deadline = std::chrono::steady_clock::now() + m_limit;
            ++m_call;
        }
        m_changed.notify_one();
    }

    void Watch()
    {
        std::unique_lock lock(m_mutex);
        while (!m_stop) {
            if (!m_armed) {
                m_changed.wait(lock);
                continue;
            }
            const std::uint64_t call = m_call;
            if (m_changed.wait_until(lock, m_deadline, [&] { return m_stop || m_call != call; }))
                continue;
            std::fprintf(stderr, "FAIL!  %s has not returned after %lld s: it hangs\n",
                         m_what.constData(), static_cast<long long>(m_limit.count()));
            std::fflush(stderr);
            std::abort();
        }
    }

    const std::chrono::seconds m_limit;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    QByteArray m_what;
    bool m_armed = false;
    bool m_stop = false;
    std::uint64_t m_call = 0;
    std::chrono::steady_clock::time_point m_deadline;
    std::thread m_thread;  // last: it starts watching once the rest exists
};
