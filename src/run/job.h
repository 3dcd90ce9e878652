#pragma once

#include "base/cancel.h"
#include "base/progress.h"
#include "i18n/message_table.h"

namespace zarnex {

// One step of work that a front end hands to a worker thread: the texts it
// composes messages from, its own stop request and its progress reports.
//
// Make it on the thread that starts the step (the messages are copied then,
// so a language switched while the step runs changes nothing in it), keep it
// alive until the step has returned, and call cancel() from any thread.
class Job {
public:
    // progress is called on the worker thread, at most about 30 times a
    // second plus once at the end; a window forwards it with a queued signal.
    explicit Job(const MessageTable& messages, ProgressFn progress = {})
        : m_messages(messages)
        , m_progress(std::move(progress)) {}
    Job(const Job&) = delete;
    Job& operator=(const Job&) = delete;

    const MessageTable& messages() const { return m_messages; }

    // Any thread; the step ends at its next check and returns what it has.
    void cancel() { m_cancel.store(true); }
    bool cancelled() const { return m_cancel.load(std::memory_order_relaxed); }
    CancelFlag& cancelFlag() { return m_cancel; }

    // For the engine: the throttled reports of the step's loops.
    ProgressFn progress() { return m_progress.fn(); }
    // Passes on the report the throttle held back last (worker thread).
    void flushProgress() { m_progress.flush(); }

private:
    const MessageTable m_messages;
    CancelFlag m_cancel{false};
    ThrottledProgress m_progress;
};

} // namespace zarnex
