/*
 * Takes runs back or finishes them from their journals, both for interrupted runs found at
 * start-up and for the Undo button of a report. Settle starts ReturnRun on a JobRunner worker and,
 * once the worker ends, reports failures and calls its continuation. AskFrom walks a shared
 * snapshot of the runs, asking about one interrupted run at a time and passing the next step as
 * the continuation, so the questions follow each other only after each chosen undo or finish has
 * ended.
 */
#include "app/pages/run_undo.h"

#include "app/jobs/job_runner.h"
#include "app/main_window.h"
#include "app/widgets/task_dialog.h"
#include "i18n/message_ids.h"
#include "i18n/plain_text.h"
#include "run/job.h"
#include "run/recovery.h"

#include <QFileInfo>
#include <QLocale>
#include <QPointer>

#include <memory>
#include <optional>
#include <vector>

namespace zarnex {
namespace {

// Nothing is replaced on the way back or forward, so nobody is asked.
class NoQuestions : public OverwriteAsker {
public:
    // Every overwrite question is answered with SkipThis, so no dialog appears while the worker
    // runs.
    OverwriteAnswer ask(const QString&) override { return OverwriteAnswer::SkipThis; }
};

// Says how an undo or finish went when not every file could move.
void Report(MainWindow& window, const RunOutcome& out) {
    const MessageTable& messages = window.messages();
    // A journal error takes precedence: it is shown alone and the run summary is left out.
    if (!out.result.journalError.isEmpty()) {
        window.errorDialog()->ask(messages.text(Msg::RecoveryTitle),
                                  PlainText(messages.text(Msg::JournalFailed)).trimmed() +
                                      QLatin1Char(' ') + out.result.journalError);
        return;
    }
    // A run in which every file moved and the protocol was written shows nothing.
    if (out.result.failureCount > 0 || !out.protocol.error.isEmpty()) {
        QString text = PlainText(RunSummaryText(messages, out.result)).simplified();
        if (!out.protocol.path.isEmpty())
            text += QStringLiteral("\n\n") + out.protocol.path;
        if (!out.protocol.error.isEmpty())
            text += QStringLiteral("\n\n") + out.protocol.error;
        window.messageDialog()->ask(messages.text(Msg::RecoveryTitle), text);
    }
}

// Runs the undo or finish on a worker of its own, reports how it went, then
// calls then. The runner lives as long as its job; the window's close stops
// it at its next check (what moved so far is in its journal).
void Settle(MainWindow& window, const Journal& journal, Direction direction,
            const QString& protocolFolder, std::function<void()> then) {
    RunRequest request;
    request.protocolFolder = protocolFolder;
    request.writeProtocol = window.programSettings().createProtocols;
    request.locale = QLocale(window.languages().currentCode());
    auto* runner = new JobRunner(&window);
    // Watches the window, so the result callback can tell when the window has been destroyed while
    // the worker ran.
    QPointer<MainWindow> alive(&window);
    const bool started = runner->startStep(
        window.messages(),
        [journal, direction, request](Job& job, JobContext&) {
            // Built inside the job, so it lives on the worker for the whole run.
            NoQuestions asker;
            return ReturnRun(journal, direction, request, asker, job);
        },
        [alive, runner, then = std::move(then)](RunOutcome out) {
            // The runner is released once its job has ended, whether or not the window still
            // exists.
            runner->deleteLater();
            if (!alive)
                return;
            Report(*alive, out);
            if (then)
                then();
        });
    // When the worker could not start, the continuation still runs at once, so a chain of
    // questions goes on to the next run.
    if (!started) {
        runner->deleteLater();
        if (then)
            then();
    }
}

std::optional<RunEntry> RunOfReport(const QString& reportPath, const QString& protocolFolder) {
    // A report belongs to the run whose name matches the report's file name without its last
    // suffix.
    return FindRun(ListRuns(protocolFolder), QFileInfo(reportPath).completeBaseName());
}

// The question about one interrupted run, and what the user chose.
void AskAboutRun(MainWindow& window, const RunEntry& run, const QString& protocolFolder,
                 std::function<void()> next) {
    const MessageTable& messages = window.messages();
    QString error;
    const std::optional<Journal> journal = ReadJournal(run.head.path, error);
    // A run whose journal cannot be read is passed over without a question.
    if (!journal) {
        next();
        return;
    }
    const JournalInspection found = InspectJournal(*journal);
    TaskDialog dialog(QStringLiteral("AdvTaskDialogRecovery"), TaskDialog::Icon::Question,
                      TaskDialog::Buttons::Custom, &window);
    dialog.setCustomButtons({messages.text(Msg::RecoveryUndo), messages.text(Msg::RecoveryFinish),
                             messages.text(Msg::RecoveryLater)});
    // Escape and the default button both mean the third button, so dismissing the dialog moves no
    // files.
    dialog.setEscapeAnswer(TaskDialog::kFirstCustom + 2);
    dialog.setDefaultAnswer(TaskDialog::kFirstCustom + 2);
    const QString when =
        QLocale(window.languages().currentCode()).toString(run.head.started, QLocale::ShortFormat);
    // The text takes the start time, the number of files at their new names, and those still at
    // old or temporary names together: atNew 3, atOld 5 and atTemporary 1 give 3 and 6.
    const QString text = messages.text(Msg::RecoveryText)
                             .arg(when)
                             .arg(found.atNew)
                             .arg(found.atOld + found.atTemporary);
    switch (dialog.ask(messages.text(Msg::RecoveryTitle), text)) {
    case TaskDialog::kFirstCustom:
        Settle(window, *journal, Direction::Back, protocolFolder, std::move(next));
        break;
    case TaskDialog::kFirstCustom + 1:
        Settle(window, *journal, Direction::Forward, protocolFolder, std::move(next));
        break;
    default:
        next(); // asked again at the next start
        break;
    }
}

// Asks about runs[i] and, once it is settled, about the next.
void AskFrom(QPointer<MainWindow> window, std::shared_ptr<std::vector<RunEntry>> runs, size_t i,
             const QString& protocolFolder, std::function<void()> settled) {
    // Skips the runs that are not interrupted: for [Done, Interrupted, Interrupted] the question
    // is asked for index 1, then 2, then settled is called.
    while (i < runs->size() && (*runs)[i].state != RunState::Interrupted)
        ++i;
    // A destroyed window also ends the chain, with settled still called.
    if (!window || i >= runs->size()) {
        if (settled)
            settled();
        return;
    }
    AskAboutRun(*window, (*runs)[i], protocolFolder,
                [=] { AskFrom(window, runs, i + 1, protocolFolder, settled); });
}

} // namespace

void AskAboutInterruptedRuns(MainWindow& window, const QString& protocolFolder,
                             std::function<void()> settled) {
    // The runs are listed once; runs that appear later are not asked about in this chain.
    AskFrom(&window, std::make_shared<std::vector<RunEntry>>(ListRuns(protocolFolder)), 0,
            protocolFolder, std::move(settled));
}

bool CanUndoReport(const QString& reportPath, const QString& protocolFolder) {
    const std::optional<RunEntry> run = RunOfReport(reportPath, protocolFolder);
    return run && (run->state == RunState::Done || run->state == RunState::Interrupted);
}

bool UndoReport(MainWindow& window, const QString& reportPath, const QString& protocolFolder,
                std::function<void()> settled) {
    const MessageTable& messages = window.messages();
    if (window.questionDialog()->ask(messages.text(Msg::UndoRunTitle),
                                     messages.text(Msg::UndoRunText)) != TaskDialog::kYes)
        return false;
    const std::optional<RunEntry> run = RunOfReport(reportPath, protocolFolder);
    // A report without a matching run returns false without a message.
    if (!run)
        return false;
    QString error;
    const std::optional<Journal> journal = ReadJournal(run->head.path, error);
    if (!journal) {
        window.errorDialog()->ask(messages.text(Msg::UndoRunTitle), error);
        return false;
    }
    // Returning true means the undo was handed to Settle; settled is called when it ends, or at
    // once if the worker could not start.
    Settle(window, *journal, Direction::Back, protocolFolder, std::move(settled));
    return true;
}

} // namespace zarnex
