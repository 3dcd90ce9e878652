#pragma once

#include "base/cancel.h"
#include "base/progress.h"
#include "run/job.h"
#include "run/rename_run.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

class QThread;

namespace zarnex {

class JobState;
class MessageTable;

// The worker thread's handle on its job: the job's one cancel flag, progress
// that the runner passes on at its own pace, and the overwrite question.
class JobContext {
public:
    explicit JobContext(std::shared_ptr<JobState> state);

    // The job's only stop request; the runner sets it on cancel, discard and
    // close. It is the engine job's own flag.
    CancelFlag& cancelFlag() const;
    bool cancelled() const;

    // Keeps only the latest report; never waits for the UI thread.
    void reportProgress(qint64 done, qint64 total, const QString& current) const;

    // The engine's job: the messages as they were when the job started, the
    // cancel flag above and progress that goes to the runner.
    Job& engineJob() const;

    // Puts the overwrite question to the UI thread (JobRunner::overwriteAsked)
    // and waits for its answer. A cancel, a discard or the window's close while
    // it waits answers CancelRun.
    OverwriteAsker& overwriteAsker() const;

private:
    std::shared_ptr<JobState> m_state;
};

// Runs the window's long work on a worker thread, one job at a time, and
// brings its progress, its overwrite question and its result to the UI thread.
//
// A job is a callable run on the worker and a callable `void(Result)` run on
// the UI thread when the job ends. The work must not touch widgets or objects
// the UI thread changes: give it copies (options, file list, rows).
class JobRunner : public QObject {
    Q_OBJECT
public:
    explicit JobRunner(QObject* parent = nullptr);
    // Discards the job and waits for its worker.
    ~JobRunner() override;

    // Starts `Result work(JobContext&)`. While a discarded job still winds
    // down, the new one waits for it and starts after it, so two jobs never
    // run at once. Returns false, and runs nothing, while a job whose result
    // is still wanted is running.
    template <class Work, class Done> bool start(Work work, Done done);
    // The same for a step of the engine's pipeline, `Result work(Job&, JobContext&)`.
    // The engine's Job is made here, on the UI thread, so it holds the
    // messages as they are now.
    template <class Work, class Done>
    bool startStep(const MessageTable& messages, Work work, Done done);

    // A job runs (or waits to run) whose result will be delivered.
    bool isBusy() const;

    // Stop request: the job ends at its next check and its result (what was
    // done so far) is still delivered. Never blocks.
    void cancel();
    // The job's result is no longer wanted (the wizard has been left, the
    // options of a sample changed): the job is stopped and whatever it
    // returns is dropped, so a late result never lands. Never blocks.
    void discard();
    // For the window's close: stops the job and waits until its worker has
    // ended, so that a rename ends at its next check and finishes its protocol.
    // A result still wanted is delivered before this returns.
    void stopAndWait();

    // The UI thread's answer to the open overwrite question; ignored when none is open.
    void answerOverwrite(OverwriteAnswer answer);
    bool questionOpen() const { return m_questionOpen; }

    // The least time between two progress deliveries (default about 30 a second).
    void setProgressInterval(int milliseconds);

signals:
    // The latest progress of the job; intermediate values may be skipped, the
    // last one before the result is always delivered.
    void progress(qint64 done, qint64 total, const QString& current);
    // The worker waits for answerOverwrite(): ask whether to replace target
    // (folder + new name, as shown) without blocking.
    void overwriteAsked(const QString& target);
    // The open question is answered by a cancel: close its dialog.
    void questionWithdrawn();
    // A job whose result was wanted has ended, after its result was delivered
    // (a job that threw delivers none). Restore the page's idle state here.
    void finished();

private:
    struct Running;

    // The messages of a job that is no step of the pipeline: none.
    static const MessageTable& noMessages();
    template <class Work, class Done>
    bool startWith(const MessageTable& messages, Work work, Done done);
    bool startJob(const MessageTable& messages, std::function<void(JobContext&)> work,
                  std::function<void()> deliver);
    void launch(std::unique_ptr<Running> job);
    void endRunning();
    void stopJob(Running& job);
    void deliverProgress();
    void flushProgress(Running& job);
    void showQuestion(JobState* state, quint64 id);
    void withdrawQuestion();
    Running* liveJob() const;

    std::unique_ptr<Running> m_running;
    std::unique_ptr<Running> m_pending;
    QTimer m_progressTimer;
    bool m_questionOpen = false;
};

template <class Work, class Done> bool JobRunner::start(Work work, Done done) {
    return startWith(noMessages(), std::move(work), std::move(done));
}

template <class Work, class Done>
bool JobRunner::startStep(const MessageTable& messages, Work work, Done done) {
    return startWith(
        messages,
        [work = std::move(work)](JobContext& ctx) mutable { return work(ctx.engineJob(), ctx); },
        std::move(done));
}

template <class Work, class Done>
bool JobRunner::startWith(const MessageTable& messages, Work work, Done done) {
    using Result = std::invoke_result_t<Work&, JobContext&>;
    if constexpr (std::is_void_v<Result>) {
        return startJob(
            messages, [work = std::move(work)](JobContext& ctx) mutable { work(ctx); },
            [done = std::move(done)]() mutable { done(); });
    } else {
        auto slot = std::make_shared<std::optional<Result>>();
        return startJob(
            messages,
            [work = std::move(work), slot](JobContext& ctx) mutable { slot->emplace(work(ctx)); },
            [done = std::move(done), slot]() mutable {
                if (*slot)
                    done(std::move(**slot));
            });
    }
}

} // namespace zarnex
