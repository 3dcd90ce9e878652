/*
 * Tests JobRunner, which runs one job at a time on a worker and brings its progress, result and
 * finished signal back to the UI thread. The fixture records every signal the runner sends, and
 * the tests drive cancel, discard and stopAndWait at different moments of a job. QuestionFixture
 * runs a real RenamePipeline whose overwrite question is raised on the worker through the
 * context's asker and answered, withdrawn or left open on the UI thread. Results arrive through
 * the callback given to start or startStep, and only while the runner still wants that job.
 */
#include "app/jobs/job_runner.h"

#include "run/pipeline.h"
#include "run/run_support.h"
#include "support/temp_dir.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace zarnex {
namespace {

using namespace std::chrono_literals;

// qWaitFor keeps the event loop running, so signals queued from the worker are delivered while the
// test waits; it gives up after 20 s.
bool WaitFor(const std::function<bool()>& condition) {
    return QTest::qWaitFor(condition, 20000);
}

// Waits on the worker without spinning the processor; gives up after a while
// so a fault shows as a failed test, not a hung one.
void WorkerWaitsFor(const std::atomic<bool>& condition) {
    // At most 4000 × 5 ms = 20 s, the same limit as WaitFor on the UI side.
    for (int i = 0; i < 4000 && !condition.load(); ++i)
        std::this_thread::sleep_for(5ms);
}

// One progress report as it reached the UI thread.
struct Progress {
    qint64 done, total;
    QString current;
};

// Each signal of the runner is recorded, so tests can count finished runs, questions asked and
// questions withdrawn.
struct RunnerFixture : ::testing::Test {
    JobRunner runner;
    std::vector<Progress> progress;
    int finished = 0;
    QStringList targets;
    int withdrawn = 0;

    RunnerFixture() {
        QObject::connect(&runner, &JobRunner::progress,
                         [this](qint64 done, qint64 total, const QString& current) {
                             progress.push_back({done, total, current});
                         });
        QObject::connect(&runner, &JobRunner::finished, [this] { ++finished; });
        QObject::connect(&runner, &JobRunner::overwriteAsked,
                         [this](const QString& target) { targets.append(target); });
        QObject::connect(&runner, &JobRunner::questionWithdrawn, [this] { ++withdrawn; });
    }
};

// The worker holds back its two million reports until the first one has reached the UI, so the
// test knows progress arrives while the job still runs. Reports are then merged, and the last
// value still arrives.
TEST_F(RunnerFixture, ProgressIsCoalescedAndTheLastValueArrives) {
    constexpr qint64 kReports = 2'000'000;
    std::atomic<bool> seenEarly{false};
    QObject::connect(&runner, &JobRunner::progress, [&] { seenEarly = true; });
    qint64 result = 0;
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(runner.start(
        [&](JobContext& ctx) {
            // The first report reaches the UI while the job still runs.
            ctx.reportProgress(0, kReports, QStringLiteral("first"));
            WorkerWaitsFor(seenEarly);
            for (qint64 i = 1; i <= kReports; ++i)
                ctx.reportProgress(i, kReports, QStringLiteral("file"));
            return kReports;
        },
        [&](qint64 value) { result = value; }));
    ASSERT_TRUE(WaitFor([&] { return finished == 1; }));
    // The limit below allows one delivery per 30 ms plus two; for example, 600 ms of running
    // allows 22.
    const qint64 elapsed = clock.elapsed();

    EXPECT_EQ(result, kReports);
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.front().current, QStringLiteral("first"));
    EXPECT_EQ(progress.back().done, kReports);
    EXPECT_EQ(progress.back().total, kReports);
    // At most one delivery per interval of the timer, plus the last value.
    EXPECT_LE(qint64(progress.size()), elapsed / 30 + 2);
    // The delivered values must rise strictly, so merging never delivers an older value after a
    // newer one.
    for (size_t i = 1; i < progress.size(); ++i)
        EXPECT_LT(progress[i - 1].done, progress[i].done);
    EXPECT_FALSE(runner.isBusy());
}

// The job checks cancelled once per millisecond. Its count so far is still delivered after the
// cancel, and finished is emitted once.
TEST_F(RunnerFixture, CancelDuringWorkDeliversWhatWasDone) {
    std::atomic<bool> running{false};
    qint64 steps = -1;
    ASSERT_TRUE(runner.start(
        [&](JobContext& ctx) {
            qint64 n = 0;
            running = true;
            while (!ctx.cancelled() && n < 1'000'000) {
                ++n;
                std::this_thread::sleep_for(1ms);
            }
            return n;
        },
        [&](qint64 n) { steps = n; }));
    EXPECT_TRUE(runner.isBusy());
    ASSERT_TRUE(WaitFor([&] { return running.load(); }));
    runner.cancel();
    ASSERT_TRUE(WaitFor([&] { return finished == 1; }));
    EXPECT_GE(steps, 0);
    EXPECT_LT(steps, 1'000'000);
    EXPECT_FALSE(runner.isBusy());
}

// The job keeps the message text it had at its start: "after" is set on the UI side while it runs,
// yet the job still reads "before".
TEST_F(RunnerFixture, AStepOfThePipelineKeepsItsMessagesAndHearsTheCancel) {
    MessageTable messages;
    messages.setText(23, QStringLiteral("before"));
    std::atomic<bool> running{false};
    QString seen;
    ASSERT_TRUE(runner.startStep(
        messages,
        [&](Job& job, JobContext& ctx) {
            // Job and context share one cancel flag, so a single cancel reaches both the pipeline
            // step and the runner's own checks.
            EXPECT_EQ(&job.cancelFlag(), &ctx.cancelFlag()); // one stop request per job
            running = true;
            for (int i = 0; i < 20000 && !job.cancelled(); ++i)
                std::this_thread::sleep_for(1ms);
            return job.messages().text(23) +
                   (ctx.cancelled() ? QStringLiteral(" stopped") : QStringLiteral(" ran out"));
        },
        [&](QString text) { seen = text; }));
    ASSERT_TRUE(WaitFor([&] { return running.load(); }));
    messages.setText(23, QStringLiteral("after")); // a language switch meanwhile
    runner.cancel();
    ASSERT_TRUE(WaitFor([&] { return finished == 1; }));
    EXPECT_EQ(seen, QStringLiteral("before stopped"));
}

// start returns false while a job runs and accepts a new one once finished has been emitted.
TEST_F(RunnerFixture, OneJobAtATime) {
    std::atomic<bool> release{false};
    ASSERT_TRUE(runner.start([&](JobContext&) { WorkerWaitsFor(release); }, [] {}));
    EXPECT_FALSE(runner.start([](JobContext&) {}, [] {}));
    release = true;
    ASSERT_TRUE(WaitFor([&] { return finished == 1; }));
    EXPECT_TRUE(runner.start([](JobContext&) {}, [] {}));
    ASSERT_TRUE(WaitFor([&] { return finished == 2; }));
}

// A throwing job still ends with finished, and the runner becomes idle, but the result callback is
// never called.
TEST_F(RunnerFixture, AJobThatThrowsEndsWithoutAResult) {
    bool delivered = false;
    ASSERT_TRUE(runner.start([](JobContext&) -> int { throw std::runtime_error("broken"); },
                             [&](int) { delivered = true; }));
    ASSERT_TRUE(WaitFor([&] { return finished == 1; }));
    EXPECT_FALSE(delivered);
    EXPECT_FALSE(runner.isBusy());
}

// discard makes the runner idle at once while the old worker keeps running. The old job's later
// progress and result are dropped, and only the new job emits finished.
TEST_F(RunnerFixture, LateResultOfALeftWizardIsDropped) {
    // The first job ignores the stop request, as a long step of the engine may.
    std::atomic<bool> release{false};
    QStringList results;
    ASSERT_TRUE(runner.start(
        [&](JobContext& ctx) {
            WorkerWaitsFor(release);
            ctx.reportProgress(1, 1, QStringLiteral("old"));
            return QStringLiteral("old");
        },
        [&](QString r) { results.append(r); }));
    runner.discard();
    EXPECT_FALSE(runner.isBusy());

    // The wizard is entered again and starts its own job while the old one still runs.
    ASSERT_TRUE(runner.start(
        [&](JobContext& ctx) {
            ctx.reportProgress(1, 1, QStringLiteral("new"));
            return QStringLiteral("new");
        },
        [&](QString r) { results.append(r); }));
    EXPECT_TRUE(runner.isBusy());
    release = true;
    ASSERT_TRUE(WaitFor([&] { return finished == 1; }));
    // Gives any late signal of the old job time to arrive before the check.
    QTest::qWait(50); // nothing of the old job comes later
    EXPECT_EQ(results, QStringList{QStringLiteral("new")});
    for (const Progress& p : progress)
        EXPECT_EQ(p.current, QStringLiteral("new"));
    EXPECT_EQ(finished, 1);
}

// stopAndWait returns only after the job has finished the work it does after the stop. The file,
// the result and finished are all there before any event loop runs.
TEST_F(RunnerFixture, CloseWaitsForTheJobAndDeliversItsResult) {
    std::atomic<bool> running{false};
    bool delivered = false;
    test::TempDir dir;
    const QString written = dir.path(QStringLiteral("written"));
    ASSERT_TRUE(runner.start(
        [&](JobContext& ctx) {
            running = true;
            while (!ctx.cancelled())
                std::this_thread::sleep_for(1ms);
            // Work after the stop that must not be cut off, as a protocol.
            std::this_thread::sleep_for(100ms);
            QFile file(written);
            return file.open(QIODevice::WriteOnly) && file.write("done") == 4;
        },
        [&](bool ok) { delivered = ok; }));
    ASSERT_TRUE(WaitFor([&] { return running.load(); }));
    runner.stopAndWait();
    EXPECT_TRUE(QFile::exists(written));
    EXPECT_TRUE(delivered);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(runner.isBusy());
}

// The overwrite question of a real run of the pipeline on a worker, answered
// on the UI thread.
struct QuestionFixture : RunnerFixture {
    // Three files to rename, rewritten with the same contents before each case.
    test::TempDir dir;
    MessageTable messages = test::RunMessages();
    RenamePipeline pipeline{RenameMode::Numbering};
    std::optional<RunOutcome> outcome;

    QuestionFixture() {
        dir.write(QStringLiteral("a.txt"), "a");
        dir.write(QStringLiteral("b.txt"), "b");
        dir.write(QStringLiteral("c.txt"), "c");
    }

    // c.txt becomes d.txt, then a.txt wants the taken name b.txt.
    void startRun(const QString& protocolFolder = QString()) {
        // The rows run in order: c.txt to the free name d.txt succeeds, then a.txt to b.txt meets
        // an existing file and raises the question.
        const QString folder = dir.path() + u'/';
        std::vector<PreviewRow> rows = {
            {folder, QStringLiteral("c.txt"), QStringLiteral("d.txt")},
            {folder, QStringLiteral("a.txt"), QStringLiteral("b.txt")},
        };
        RunRequest request;
        request.writeProtocol = !protocolFolder.isEmpty();
        request.protocolFolder = protocolFolder;
        ASSERT_TRUE(runner.startStep(
            messages,
            [this, rows, request](Job& job, JobContext& ctx) {
                return pipeline.run(rows, request, ctx.overwriteAsker(), job);
            },
            [this](RunOutcome out) { outcome = std::move(out); }));
    }
};

// Overwriting gives two successes and b.txt holds a's contents. Skipping gives one success and
// leaves b.txt as it was. d.txt is removed in each pass, so the first rename always succeeds.
TEST_F(QuestionFixture, TheAnswerReachesTheRun) {
    const std::pair<OverwriteAnswer, bool> cases[] = {{OverwriteAnswer::OverwriteThis, true},
                                                      {OverwriteAnswer::SkipThis, false}};
    for (const auto& [answer, overwritten] : cases) {
        SCOPED_TRACE(int(answer));
        dir.write(QStringLiteral("a.txt"), "a");
        dir.write(QStringLiteral("b.txt"), "b");
        dir.write(QStringLiteral("c.txt"), "c");
        QFile::remove(dir.path(QStringLiteral("d.txt")));
        outcome.reset();
        const int before = finished;
        startRun();
        ASSERT_TRUE(WaitFor([&] { return runner.questionOpen(); }));
        EXPECT_EQ(targets.last(), dir.path(QStringLiteral("b.txt")));
        runner.answerOverwrite(answer);
        ASSERT_TRUE(WaitFor([&] { return finished == before + 1; }));
        ASSERT_TRUE(outcome);
        EXPECT_FALSE(outcome->result.stopped);
        EXPECT_EQ(outcome->result.successCount, overwritten ? 2 : 1);
        EXPECT_EQ(test::TempDir::read(dir.path(QStringLiteral("b.txt"))), overwritten ? "a" : "b");
        EXPECT_TRUE(QFile::exists(dir.path(QStringLiteral("d.txt"))));
    }
}

// cancel withdraws the open question at once and the run ends stopped, with only the rename done
// before it; a.txt is untouched. An answer given afterwards has no effect.
TEST_F(QuestionFixture, CancelWhileTheQuestionIsOpenStopsTheRun) {
    startRun();
    ASSERT_TRUE(WaitFor([&] { return runner.questionOpen(); }));
    runner.cancel();
    EXPECT_EQ(withdrawn, 1);
    EXPECT_FALSE(runner.questionOpen());
    ASSERT_TRUE(WaitFor([&] { return finished == 1; }));
    ASSERT_TRUE(outcome);
    EXPECT_TRUE(outcome->result.stopped);
    ASSERT_EQ(outcome->result.rows.size(), 1u); // c.txt, done before the question
    EXPECT_EQ(outcome->result.rows[0].oldName, QStringLiteral("c.txt"));
    EXPECT_EQ(test::TempDir::read(dir.path(QStringLiteral("a.txt"))), "a");
    runner.answerOverwrite(OverwriteAnswer::OverwriteThis); // too late: nobody asks any more
}

// stopAndWait withdraws the question, yet the run still ends with its outcome and writes exactly
// one protocol into the logs folder.
TEST_F(QuestionFixture, ClosingWhileTheQuestionIsOpenEndsTheRunWithItsProtocol) {
    const QString logs = dir.mkdir(QStringLiteral("logs"));
    startRun(logs);
    ASSERT_TRUE(WaitFor([&] { return runner.questionOpen(); }));
    runner.stopAndWait();
    EXPECT_EQ(withdrawn, 1);
    ASSERT_TRUE(outcome);
    EXPECT_TRUE(outcome->result.stopped);
    EXPECT_EQ(outcome->result.successCount, 1);
    EXPECT_EQ(test::TempDir::read(dir.path(QStringLiteral("a.txt"))), "a");
    EXPECT_EQ(QDir(logs).entryList(QDir::Files).size(), 1);
    EXPECT_EQ(outcome->protocol.path.isEmpty(), false);
}

// discard withdraws the question and drops the job. Even after stopAndWait, no outcome or finished
// arrives, and b.txt keeps its contents.
TEST_F(QuestionFixture, LeavingWhileTheQuestionIsOpenDropsTheRun) {
    startRun();
    ASSERT_TRUE(WaitFor([&] { return runner.questionOpen(); }));
    runner.discard();
    EXPECT_EQ(withdrawn, 1);
    runner.stopAndWait();
    EXPECT_FALSE(outcome);
    EXPECT_EQ(finished, 0);
    EXPECT_EQ(test::TempDir::read(dir.path(QStringLiteral("b.txt"))), "b");
}

} // namespace
} // namespace zarnex
