/*
 * Runs one job at a time on a QThread and carries its progress, overwrite question and result to
 * the UI thread. A shared JobState holds the engine Job, a progress snapshot under one mutex and
 * the open question under another. The worker writes through JobContext, and the UI thread reads
 * on a timer and through queued calls. JobRunner keeps a running job and at most one pending job,
 * which starts once a discarded one has ended. The thread's finished signal runs endRunning, which
 * delivers the result unless the job was discarded or threw.
 */
#include "app/jobs/job_runner.h"

#include <QThread>

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace zarnex {

// What the worker and the UI thread share of one job.
class JobState {
public:
    // The engine's job owns the job's one cancel flag; its throttled progress
    // comes here.
    explicit JobState(const MessageTable& messages)
        : job(messages,
              [this](qint64 reportedDone, qint64 reportedTotal, const QString& reportedCurrent) {
                  report(reportedDone, reportedTotal, reportedCurrent);
              }) {}

    Job job;
    // Set by the worker when work throws; endRunning then skips deliver but still emits finished.
    std::atomic<bool> threw{false};

    // Latest progress; seq counts reports so the UI side sees what is new.
    std::mutex progressMutex;
    quint64 progressSeq = 0;
    qint64 done = 0;
    qint64 total = 0;
    QString current;
    // Equal to progressSeq means nothing new, and flushProgress returns without emitting.
    quint64 deliveredSeq = 0; // UI thread only

    // The open overwrite question, if any.
    std::mutex questionMutex;
    std::condition_variable questionWake;
    bool asking = false;
    std::optional<OverwriteAnswer> answer;
    // Each question gets a new id, so a queued showQuestion for an earlier question finds a
    // mismatch and shows nothing.
    quint64 questionId = 0;
    QString questionTarget;
    std::function<void(quint64 id)> postQuestion; // set before the worker starts

    // Asks on the worker, through the UI thread.
    class Asker : public OverwriteAsker {
    public:
        explicit Asker(JobState& state)
            : m_state(state) {}
        OverwriteAnswer ask(const QString& target) override { return m_state.askOverwrite(target); }

    private:
        JobState& m_state;
    };
    Asker asker{*this};

    bool cancelled() const { return job.cancelled(); }

    // Sets the flag under the question's lock, so a waiting question cannot miss it.
    void stop() {
        {
            std::lock_guard<std::mutex> lock(questionMutex);
            job.cancel();
        }
        questionWake.notify_all();
    }

    void report(qint64 reportedDone, qint64 reportedTotal, const QString& reportedCurrent) {
        std::lock_guard<std::mutex> lock(progressMutex);
        ++progressSeq;
        done = reportedDone;
        total = reportedTotal;
        current = reportedCurrent;
    }

    // The progress line catches up with the file the question is about
    // before the run waits for the answer.
    OverwriteAnswer askOverwrite(const QString& target) {
        job.flushProgress();
        quint64 id = 0;
        {
            std::lock_guard<std::mutex> lock(questionMutex);
            // A job already stopped never posts a question.
            if (cancelled())
                return OverwriteAnswer::CancelRun;
            asking = true;
            answer.reset();
            id = ++questionId;
            questionTarget = target;
        }
        postQuestion(id);
        std::unique_lock<std::mutex> lock(questionMutex);
        // Wakes on an answer or on stop(); a stop without an answer returns CancelRun.
        questionWake.wait(lock, [this] { return answer || cancelled(); });
        asking = false;
        return answer.value_or(OverwriteAnswer::CancelRun);
    }
};

JobContext::JobContext(std::shared_ptr<JobState> state)
    : m_state(std::move(state)) {}

CancelFlag& JobContext::cancelFlag() const {
    return m_state->job.cancelFlag();
}

bool JobContext::cancelled() const {
    return m_state->cancelled();
}

Job& JobContext::engineJob() const {
    return m_state->job;
}

void JobContext::reportProgress(qint64 done, qint64 total, const QString& current) const {
    m_state->report(done, total, current);
}

OverwriteAsker& JobContext::overwriteAsker() const {
    return m_state->asker;
}

struct JobRunner::Running {
    explicit Running(const MessageTable& messages)
        : state(std::make_shared<JobState>(messages)) {}
    std::shared_ptr<JobState> state;
    std::function<void(JobContext&)> work;
    std::function<void()> deliver;
    QThread* thread = nullptr;
    quint64 serial = 0;
    bool discarded = false;
};

const MessageTable& JobRunner::noMessages() {
    static const MessageTable none;
    return none;
}

JobRunner::JobRunner(QObject* parent)
    : QObject(parent) {
    m_progressTimer.setInterval(33);
    connect(&m_progressTimer, &QTimer::timeout, this, &JobRunner::deliverProgress);
}

JobRunner::~JobRunner() {
    // Nobody is left to hear about the job.
    blockSignals(true);
    discard();
    stopAndWait();
}

void JobRunner::setProgressInterval(int milliseconds) {
    m_progressTimer.setInterval(milliseconds);
}

JobRunner::Running* JobRunner::liveJob() const {
    // A pending job is always live: it can only have been queued behind a discarded running job.
    if (m_pending)
        return m_pending.get();
    if (m_running && !m_running->discarded)
        return m_running.get();
    return nullptr;
}

bool JobRunner::isBusy() const {
    return liveJob() != nullptr;
}

bool JobRunner::startJob(const MessageTable& messages, std::function<void(JobContext&)> work,
                         std::function<void()> deliver) {
    if (isBusy())
        return false;
    auto job = std::make_unique<Running>(messages);
    job->work = std::move(work);
    job->deliver = std::move(deliver);
    if (m_running)
        m_pending = std::move(job); // starts when the discarded job has ended
    else
        launch(std::move(job));
    return true;
}

void JobRunner::launch(std::unique_ptr<Running> job) {
    // Serials grow across all runners, so a finished connection only ever matches the job it was
    // made for.
    static quint64 serials = 0;
    job->serial = ++serials;
    JobState* state = job->state.get();
    // Called on the worker; the queued call moves showQuestion onto the runner's thread.
    state->postQuestion = [this, state](quint64 id) {
        QMetaObject::invokeMethod(
            this, [this, state, id] { showQuestion(state, id); }, Qt::QueuedConnection);
    };
    job->thread = QThread::create([state = job->state, work = std::move(job->work)] {
        JobContext ctx(state);
        try {
            work(ctx);
        } catch (...) {
            state->threw.store(true);
        }
    });
    const quint64 serial = job->serial;
    connect(job->thread, &QThread::finished, this, [this, serial] {
        if (m_running && m_running->serial == serial)
            endRunning();
    });
    m_running = std::move(job);
    m_running->thread->start();
    m_progressTimer.start();
}

void JobRunner::endRunning() {
    std::unique_ptr<Running> job = std::move(m_running);
    // From stopAndWait this blocks until the worker's work has returned.
    job->thread->wait();
    delete job->thread;
    job->thread = nullptr;
    m_progressTimer.stop();
    withdrawQuestion();
    if (!job->discarded) {
        // The last report is emitted before deliver, so the final progress always precedes the
        // result.
        flushProgress(*job);
        if (!job->state->threw.load())
            job->deliver();
        emit finished();
    }
    if (m_pending && !m_running)
        launch(std::move(m_pending));
}

void JobRunner::stopJob(Running& job) {
    job.state->stop();
    // Closes the dialog at once; the worker's wait ends through stop's notify and answers
    // CancelRun.
    withdrawQuestion();
}

void JobRunner::cancel() {
    if (Running* job = liveJob())
        stopJob(*job);
}

void JobRunner::discard() {
    m_pending.reset();
    if (m_running && !m_running->discarded) {
        // The discarded job keeps m_running until its thread ends, so a new job waits as pending
        // meanwhile.
        m_running->discarded = true;
        stopJob(*m_running);
    }
}

void JobRunner::stopAndWait() {
    m_pending.reset();
    // Repeats while a job runs, which also covers a job started by a receiver of finished during
    // endRunning.
    while (m_running) {
        m_pending.reset();
        stopJob(*m_running);
        endRunning();
    }
}

void JobRunner::answerOverwrite(OverwriteAnswer answer) {
    if (!m_questionOpen || !m_running)
        return;
    m_questionOpen = false;
    JobState& s = *m_running->state;
    {
        std::lock_guard<std::mutex> lock(s.questionMutex);
        // A question already answered or no longer asked takes no answer.
        if (!s.asking || s.answer)
            return;
        s.answer = answer;
    }
    s.questionWake.notify_all();
}

void JobRunner::deliverProgress() {
    if (m_running && !m_running->discarded)
        flushProgress(*m_running);
}

void JobRunner::flushProgress(Running& job) {
    JobState& s = *job.state;
    qint64 done = 0, total = 0;
    QString current;
    {
        std::lock_guard<std::mutex> lock(s.progressMutex);
        if (s.progressSeq == s.deliveredSeq)
            return;
        s.deliveredSeq = s.progressSeq;
        done = s.done;
        total = s.total;
        current = s.current;
    }
    emit progress(done, total, current);
}

void JobRunner::showQuestion(JobState* state, quint64 id) {
    // Ignores a question from a discarded job or from a state that is no longer the running one.
    if (!m_running || m_running->discarded || m_running->state.get() != state)
        return;
    QString target;
    {
        std::lock_guard<std::mutex> lock(state->questionMutex);
        // A question superseded, answered or cancelled before this queued call ran is not shown.
        if (!state->asking || state->answer || state->questionId != id || state->cancelled())
            return;
        target = state->questionTarget;
    }
    // The progress shown catches up before the question holds the run.
    flushProgress(*m_running);
    m_questionOpen = true;
    emit overwriteAsked(target);
}

void JobRunner::withdrawQuestion() {
    if (!m_questionOpen)
        return;
    m_questionOpen = false;
    emit questionWithdrawn();
}

} // namespace zarnex
