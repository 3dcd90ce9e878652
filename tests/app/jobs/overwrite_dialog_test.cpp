/*
 * Tests the overwrite dialog against a real Numbering run of the pipeline that renames a.txt to
 * the existing b.txt, so the run has to ask whether to overwrite. The fixture wires the dialog to
 * a JobRunner, and a 5 ms timer plays the user: once the dialog is visible, it calls onShown once.
 * run() starts the step, waits for the runner's finished signal and requires an outcome. The tests
 * check what each answer does to the run's counts and to b.txt, and the last test drives the
 * dialog directly through ask, its buttons and withdraw.
 */
#include "app/jobs/overwrite_dialog.h"

#include "app/jobs/job_runner.h"
#include "run/pipeline.h"
#include "run/run_support.h"
#include "support/temp_dir.h"

#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

namespace zarnex {
namespace {

// The window's overwrite dialog answering a real run of the pipeline: the
// user acts as soon as the dialog shows.
struct OverwriteDialogFixture : ::testing::Test {
    test::TempDir dir;
    MessageTable messages = test::RunMessages();
    RenamePipeline pipeline{RenameMode::Numbering};
    JobRunner runner;
    // No parent widget, so the dialog is a top-level window that the test can show, click and type
    // into directly.
    OverwriteDialog dialog{nullptr};
    // Filled by the step's completion callback and left empty until the run ends; the looping
    // tests reset it before each run.
    std::optional<RunOutcome> outcome;
    QTimer user;
    // A one-shot action for the moment the dialog appears; the timer empties it before calling it.
    std::function<void()> onShown;
    bool finished = false;

    OverwriteDialogFixture() {
        // Captions for the five buttons; the tests find the buttons by OverwriteAnswer, not by
        // caption.
        dialog.setCustomButtons({QStringLiteral("This"), QStringLiteral("All"),
                                 QStringLiteral("Not this"), QStringLiteral("None"),
                                 QStringLiteral("Cancel")});
        // Links the runner's overwrite questions to this dialog, with the message table that the
        // question text is built from.
        ConnectOverwriteDialog(runner, dialog, messages);
        QObject::connect(&runner, &JobRunner::finished, [this] { finished = true; });
        // The dialog has no event loop of its own; the user's hand is a timer in the test's.
        user.setInterval(5);
        QObject::connect(&user, &QTimer::timeout, [this] {
            // Visibility gates the action until the run has put its question on screen;
            // std::exchange empties onShown before the call, so a dialog still visible on the next
            // tick is not answered twice.
            if (dialog.isVisible() && onShown)
                std::exchange(onShown, {})();
        });
        user.start();
        // a.txt is the source and b.txt the existing target, so the rename meets a taken name.
        dir.write(QStringLiteral("a.txt"), "a");
        dir.write(QStringLiteral("b.txt"), "b");
    }

    void run() {
        // One row: the folder with a trailing slash, old name a.txt, new name b.txt.
        const std::vector<PreviewRow> rows = {
            {dir.path() + u'/', QStringLiteral("a.txt"), QStringLiteral("b.txt")}};
        RunRequest request;
        request.writeProtocol = false;
        // The step hands the pipeline the job context's overwrite asker; the completion callback
        // keeps the outcome for the checks.
        ASSERT_TRUE(runner.startStep(
            messages,
            [this, rows, request](Job& job, JobContext& ctx) {
                return pipeline.run(rows, request, ctx.overwriteAsker(), job);
            },
            [this](RunOutcome out) { outcome = std::move(out); }));
        // qWaitFor keeps the test's event loop turning, which is what lets the timer see and
        // answer the dialog; the 20-second limit bounds a hang.
        ASSERT_TRUE(QTest::qWaitFor([this] { return finished; }, 20000));
        ASSERT_TRUE(outcome);
    }
};

TEST_F(OverwriteDialogFixture, TheButtonPressedAnswersTheRun) {
    QString asked;
    onShown = [this, &asked] {
        asked = dialog.content();
        QTest::mouseClick(dialog.button(OverwriteAnswer::OverwriteThis), Qt::LeftButton);
    };
    run();
    const QString target = dir.path(QStringLiteral("b.txt"));
    // The dialog shows the question with \n breaks, while OverwriteQuestionText gives the same
    // words with \r\n; both hold the full target path.
    EXPECT_EQ(asked,
              QStringLiteral("The file\n\n") + target + QStringLiteral("\n\nexists. Overwrite?"));
    EXPECT_EQ(OverwriteQuestionText(messages, target),
              QStringLiteral("The file\r\n\r\n") + target +
                  QStringLiteral("\r\n\r\nexists. Overwrite?"));
    EXPECT_EQ(outcome->result.successCount, 1);
    // b.txt now holds "a", so the renamed a.txt replaced it.
    EXPECT_EQ(test::TempDir::read(target), "a");
}

// Enter presses "not this file": neither Enter nor Escape replaces a file.
TEST_F(OverwriteDialogFixture, NotThisFileKeepsTheTarget) {
    // Two ways of declining, the skip button and Return, each tried on a fresh run in the loop
    // below.
    const std::function<void(OverwriteDialogFixture&)> actions[] = {
        [](OverwriteDialogFixture& f) {
            QTest::mouseClick(f.dialog.button(OverwriteAnswer::SkipThis), Qt::LeftButton);
        },
        [](OverwriteDialogFixture& f) { QTest::keyClick(&f.dialog, Qt::Key_Return); },
    };
    for (const auto& act : actions) {
        // Reset each round, so that run() waits for this run's own finish and outcome.
        finished = false;
        outcome.reset();
        onShown = [this, &act] { act(*this); };
        run();
        // A skipped row counts as one failure, with message 26 of the table as its error text.
        EXPECT_EQ(outcome->result.failureCount, 1);
        EXPECT_EQ(outcome->result.rows.at(0).errorText, messages.text(26));
        EXPECT_EQ(test::TempDir::read(dir.path(QStringLiteral("b.txt"))), "b");
    }
}

// Escape on the dialog and a cancel of the runner while the question is open both give a stopped
// outcome with no rows, a hidden dialog and two unchanged files.
TEST_F(OverwriteDialogFixture, EscapeOrACancelStopsTheRunAndClosesTheDialog) {
    const std::function<void(OverwriteDialogFixture&)> actions[] = {
        [](OverwriteDialogFixture& f) { QTest::keyClick(&f.dialog, Qt::Key_Escape); },
        [](OverwriteDialogFixture& f) { f.runner.cancel(); },
    };
    for (const auto& act : actions) {
        finished = false;
        outcome.reset();
        onShown = [this, &act] { act(*this); };
        run();
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_TRUE(outcome->result.stopped);
        EXPECT_TRUE(outcome->result.rows.empty());
        EXPECT_EQ(test::TempDir::read(dir.path(QStringLiteral("a.txt"))), "a");
        EXPECT_EQ(test::TempDir::read(dir.path(QStringLiteral("b.txt"))), "b");
    }
}

// The question returns at once and answers through the signal, typed; a
// withdrawn question answers nothing.
TEST_F(OverwriteDialogFixture, TheQuestionAnswersBySignal) {
    std::vector<OverwriteAnswer> answers;
    QObject::connect(&dialog, &OverwriteDialog::answered,
                     [&answers](OverwriteAnswer a) { answers.push_back(a); });
    // Each answer in turn: its button must emit exactly that answer once and hide the dialog.
    const OverwriteAnswer all[] = {OverwriteAnswer::OverwriteThis, OverwriteAnswer::OverwriteAll,
                                   OverwriteAnswer::SkipThis, OverwriteAnswer::SkipAll,
                                   OverwriteAnswer::CancelRun};
    for (const OverwriteAnswer answer : all) {
        dialog.ask(messages, QStringLiteral("/x/taken"));
        ASSERT_TRUE(dialog.isVisible());
        // click() emits without a mouse event, which is enough, because only the link from button
        // to answer is checked here.
        dialog.button(answer)->click();
        EXPECT_FALSE(dialog.isVisible());
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers.back(), answer);
        answers.clear();
    }
    dialog.ask(messages, QStringLiteral("/x/taken"));
    // Withdrawing a pending question hides the dialog without emitting answered.
    dialog.withdraw();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(answers.empty());
}

} // namespace
} // namespace zarnex
