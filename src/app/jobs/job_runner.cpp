#include "app/jobs/job_runner.h"

#include <QThread>

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace zarnex {

// What the worker and the UI thread share of one job.
class JobState {
public:
    // The flag the work checks: the state's own, or that of the engine's job.
    CancelFlag ownCancel{false};
    CancelFlag* cancel = &ownCancel;
    std::unique_ptr<Job> engineJob;
    std::atomic<bool> threw{false};

    // Latest progress; seq counts reports so the UI side sees what is new.
    std::mutex progressMutex;
    quint64 progressSeq = 0;
    qint64 done = 0;
    qint64 total = 0;
    QString current;
    quint64 deliveredSeq = 0; // UI thread only

    // The open question, if any.
    std::mutex questionMutex;
    std::condition_variable questionWake;
    bool asking = false;
    bool answered = false;
    int answer = 0;
    quint64 questionId = 0;
    QString questionText;
    QString questionSubject;
    std::function<void(quint64 id)> postQuestion; // set before the worker starts

    // Sets the flag under the question's lock, so a waiting ask() cannot miss it.
    void stop() {
        {
            std::lock_guard<std::mutex> lock(questionMutex);
            cancel->store(true);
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
};

JobContext::JobContext(std::shared_ptr<JobState> state)
    : m_state(std::move(state)) {}

CancelFlag& JobContext::cancelFlag() const {
    return *m_state->cancel;
}

bool JobContext::cancelled() const {
    return m_state->cancel->load();
}

Job* JobContext::engineJob() const {
    return m_state->engineJob.get();
}

void JobContext::reportProgress(qint64 done, qint64 total, const QString& current) const {
    m_state->report(done, total, current);
}

ProgressFn JobContext::progressFn() const {
    return [state = m_state](qint64 done, qint64 total, const QString& current) {
        state->report(done, total, current);
    };
}

int JobContext::ask(const QString& text, const QString& subject, int cancelAnswer) const {
    JobState& s = *m_state;
    quint64 id = 0;
    {
        std::lock_guard<std::mutex> lock(s.questionMutex);
        if (s.cancel->load())
            return cancelAnswer;
        s.asking = true;
        s.answered = false;
        id = ++s.questionId;
        s.questionText = text;
        s.questionSubject = subject;
    }
    s.postQuestion(id);
    std::unique_lock<std::mutex> lock(s.questionMutex);
    s.questionWake.wait(lock, [&s] { return s.answered || s.cancel->load(); });
    s.asking = false;
    return s.answered ? s.answer : cancelAnswer;
}

struct JobRunner::Running {
    std::shared_ptr<JobState> state = std::make_shared<JobState>();
    std::function<void(JobContext&)> work;
    std::function<void()> deliver;
    QThread* thread = nullptr;
    quint64 serial = 0;
    bool discarded = false;
};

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
    if (m_pending)
        return m_pending.get();
    if (m_running && !m_running->discarded)
        return m_running.get();
    return nullptr;
}

bool JobRunner::isBusy() const {
    return liveJob() != nullptr;
}

bool JobRunner::startJob(const MessageTable* messages, std::function<void(JobContext&)> work,
                         std::function<void()> deliver) {
    if (isBusy())
        return false;
    auto job = std::make_unique<Running>();
    if (messages) {
        // The state owns the engine's job, so its progress may point back at the state.
        JobState* state = job->state.get();
        state->engineJob = std::make_unique<Job>(
            *messages, [state](qint64 done, qint64 total, const QString& current) {
                state->report(done, total, current);
            });
        state->cancel = &state->engineJob->cancelFlag();
    }
    job->work = std::move(work);
    job->deliver = std::move(deliver);
    if (m_running)
        m_pending = std::move(job); // starts when the discarded job has ended
    else
        launch(std::move(job));
    return true;
}

void JobRunner::launch(std::unique_ptr<Running> job) {
    static quint64 serials = 0;
    job->serial = ++serials;
    JobState* state = job->state.get();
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
    job->thread->wait();
    delete job->thread;
    job->thread = nullptr;
    m_progressTimer.stop();
    withdrawQuestion();
    if (!job->discarded) {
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
    withdrawQuestion();
}

void JobRunner::cancel() {
    if (Running* job = liveJob())
        stopJob(*job);
}

void JobRunner::discard() {
    m_pending.reset();
    if (m_running && !m_running->discarded) {
        m_running->discarded = true;
        stopJob(*m_running);
    }
}

void JobRunner::stopAndWait() {
    m_pending.reset();
    while (m_running) {
        m_pending.reset();
        stopJob(*m_running);
        endRunning();
    }
}

void JobRunner::answer(int answer) {
    if (!m_questionOpen || !m_running)
        return;
    m_questionOpen = false;
    JobState& s = *m_running->state;
    {
        std::lock_guard<std::mutex> lock(s.questionMutex);
        if (!s.asking || s.answered)
            return;
        s.answered = true;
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
    if (!m_running || m_running->discarded || m_running->state.get() != state)
        return;
    QString text, subject;
    {
        std::lock_guard<std::mutex> lock(state->questionMutex);
        if (!state->asking || state->answered || state->questionId != id || state->cancel->load())
            return;
        text = state->questionText;
        subject = state->questionSubject;
    }
    // The progress shown catches up before the question holds the run.
    flushProgress(*m_running);
    m_questionOpen = true;
    emit questionAsked(text, subject);
}

void JobRunner::withdrawQuestion() {
    if (!m_questionOpen)
        return;
    m_questionOpen = false;
    emit questionWithdrawn();
}

} // namespace zarnex
