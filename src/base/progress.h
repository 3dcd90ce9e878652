#pragma once

#include <QString>
#include <QtGlobal>

#include <chrono>
#include <functional>

namespace zarnex {

// Called by long work now and then with how far it got; never required.
// total 0: not known yet (a listing). current: the file in hand (may be empty).
using ProgressFn = std::function<void(qint64 done, qint64 total, const QString& current)>;

// Passes reports on to a ProgressFn at most about 30 times a second, and
// always the last one (done == total): a window that repaints per report
// stays smooth on a million files. Not shared between threads.
class ThrottledProgress {
public:
    explicit ThrottledProgress(ProgressFn fn = {})
        : m_fn(std::move(fn)) {}

    explicit operator bool() const { return bool(m_fn); }

    // True when a report now would be passed on; lets a caller skip making
    // the text of the current file.
    bool due(qint64 done, qint64 total) {
        if (!m_fn)
            return false;
        if (done == total && total > 0)
            return true;
        const auto now = std::chrono::steady_clock::now();
        if (m_started && now - m_last < kInterval)
            return false;
        m_started = true;
        m_last = now;
        return true;
    }

    void operator()(qint64 done, qint64 total, const QString& current) {
        if (due(done, total)) {
            m_fn(done, total, current);
            m_withheld = false;
            return;
        }
        if (m_fn) {
            m_withheld = true;
            m_done = done;
            m_total = total;
            m_current = current;
        }
    }

    // Passes on the last report held back, if any: before the work stops to
    // wait for the user, the display shows the file it waits about.
    void flush() {
        if (!m_withheld)
            return;
        m_withheld = false;
        m_last = std::chrono::steady_clock::now();
        m_fn(m_done, m_total, m_current);
    }

    // A ProgressFn that goes through this throttle; it must not outlive it.
    ProgressFn fn() {
        if (!m_fn)
            return {};
        return [this](qint64 done, qint64 total, const QString& current) {
            (*this)(done, total, current);
        };
    }

private:
    static constexpr std::chrono::milliseconds kInterval{33};
    ProgressFn m_fn;
    bool m_started = false;
    std::chrono::steady_clock::time_point m_last;
    bool m_withheld = false;
    qint64 m_done = 0;
    qint64 m_total = 0;
    QString m_current;
};

} // namespace zarnex
