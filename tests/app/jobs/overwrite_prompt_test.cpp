/*
 * Tests the overwrite flow through a generic TaskDialog, with the run's questions reaching it
 * through an OverwriteBridge built on the job context. A 5 ms timer calls a one-shot onShown once
 * the dialog is visible. run() starts one step that renames a.txt to the existing b.txt and waits
 * for the runner to finish. Buttons are addressed by index from TaskDialog::kFirstCustom. The
 * tests check what overwrite, skip, Escape and cancel do to the outcome and to the files.
 */
#include "app/jobs/overwrite_prompt.h"

#include "app/jobs/overwrite_bridge.h"
#include "app/widgets/task_dialog.h"
#include "run/pipeline.h"
#include "run/run_support.h"
#include "support/temp_dir.h"

#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace zarnex {
namespace {

// The window's overwrite dialog answering a real run of the pipeline: the
// user acts as soon as the dialog shows.
struct OverwritePromptFixture : ::testing::Test {
    test::TempDir dir;
    MessageTable messages = test::RunMessages();
    RenamePipeline pipeline{RenameMode::Numbering};
    JobRunner runner;
    // Custom buttons only, so the five captions set in the constructor are the only answers.
    TaskDialog dialog{QStringLiteral("AdvTaskDialogOverwrite"), TaskDialog::Icon::Information,
                      TaskDialog::Buttons::Custom, nullptr};
    std::optional<RunOutcome> outcome;
    QTimer user;
    std::function<void()> onShown;
    bool finished = false;

    OverwritePromptFixture() {
        dialog.setCustomButtons({QStringLiteral("This"), QStringLiteral("All"),
                                 QStringLiteral("Not this"), QStringLiteral("None"),
                                 QStringLiteral("Cancel")});
        // Escape answers as the fifth custom button, "Cancel", which is why Escape stops the run.
        dialog.setEscapeAnswer(TaskDialog::kFirstCustom + 4);
        // Routes the runner's overwrite questions to this task dialog.
        ConnectOverwriteDialog(runner, dialog);
        QObject::connect(&runner, &JobRunner::finished, [this] { finished = true; });
        // The dialog runs its own event loop; the user's hand is a timer inside it.
        user.setInterval(5);
        QObject::connect(&user, &QTimer::timeout, [this] {
            // The timer fires inside the dialog's own loop while the dialog is open, so the action
            // meets a visible dialog.
            if (dialog.isVisible() && onShown)
                std::exchange(onShown, {})();
        });
        user.start();
        dir.write(QStringLiteral("a.txt"), "a");
        dir.write(QStringLiteral("b.txt"), "b");
    }

    void run() {
        const std::vector<PreviewRow> rows = {
            {dir.path() + u'/', QStringLiteral("a.txt"), QStringLiteral("b.txt")}};
        RunRequest request;
        request.writeProtocol = false;
        ASSERT_TRUE(runner.startStep(
            messages,
            [this, rows, request](Job& job, JobContext& ctx) {
                // The pipeline asks its questions through the bridge, which wraps the job context
                // and lives only for this call of the step.
                OverwriteBridge bridge(ctx);
                return pipeline.run(rows, request, bridge, job);
            },
            [this](RunOutcome out) { outcome = std::move(out); }));
        // Waits up to 20 seconds for the runner's finished signal, then requires that the
        // completion callback left an outcome.
        ASSERT_TRUE(QTest::qWaitFor([this] { return finished; }, 20000));
        ASSERT_TRUE(outcome);
    }
};

// The first custom button, "This", overwrites: one success, and b.txt now holds a's content.
TEST_F(OverwritePromptFixture, TheButtonPressedAnswersTheRun) {
    QString asked;
    onShown = [this, &asked] {
        asked = dialog.content();
        QTest::mouseClick(dialog.button(TaskDialog::kFirstCustom + 0), Qt::LeftButton);
    };
    run();
    // Only checks that the target path appears in the question, not the whole text.
    EXPECT_TRUE(asked.contains(dir.path(QStringLiteral("b.txt"))));
    EXPECT_EQ(outcome->result.successCount, 1);
    EXPECT_EQ(test::TempDir::read(dir.path(QStringLiteral("b.txt"))), "a");
}

// The third custom button, "Not this", skips the row: one failure with message 26 as its error,
// and b.txt untouched.
TEST_F(OverwritePromptFixture, NotThisFileKeepsTheTarget) {
    onShown = [this] {
        QTest::mouseClick(dialog.button(TaskDialog::kFirstCustom + 2), Qt::LeftButton);
    };
    run();
    EXPECT_EQ(outcome->result.failureCount, 1);
    EXPECT_EQ(outcome->result.rows.at(0).errorText, messages.text(26));
    EXPECT_EQ(test::TempDir::read(dir.path(QStringLiteral("b.txt"))), "b");
}

// Escape, mapped to "Cancel", and a cancel of the runner both stop the run with no rows, hide the
// dialog and leave both files as they were.
TEST_F(OverwritePromptFixture, EscapeOrACancelStopsTheRunAndClosesTheDialog) {
    const std::function<void(OverwritePromptFixture&)> actions[] = {
        [](OverwritePromptFixture& f) { QTest::keyClick(&f.dialog, Qt::Key_Escape); },
        [](OverwritePromptFixture& f) { f.runner.cancel(); },
    };
    for (const auto& act : actions) {
        // Reset so that run() waits for this round's own finish and outcome, not the last round's.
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

} // namespace
} // namespace zarnex
