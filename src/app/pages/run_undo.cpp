#include "app/pages/run_undo.h"

#include "app/main_window.h"
#include "app/widgets/task_dialog.h"
#include "i18n/message_ids.h"
#include "i18n/plain_text.h"
#include "run/job.h"
#include "run/recovery.h"

#include <QApplication>
#include <QCursor>
#include <QFileInfo>
#include <QLocale>

#include <optional>

namespace zarnex {
namespace {

// Nothing is replaced on the way back or forward, so nobody is asked.
class NoQuestions : public OverwriteAsker {
public:
    OverwriteAnswer ask(const QString&) override { return OverwriteAnswer::SkipThis; }
};

// Runs the undo or finish and says how it went when not every file could move.
void Settle(MainWindow& window, const Journal& journal, Direction direction,
            const QString& protocolFolder) {
    const MessageTable& messages = window.messages();
    Job job(messages);
    NoQuestions asker;
    RunRequest request;
    request.protocolFolder = protocolFolder;
    request.writeProtocol = window.programSettings().createProtocols;
    request.locale = QLocale(window.languages().currentCode());
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const RunOutcome out = ReturnRun(journal, direction, request, asker, job);
    QApplication::restoreOverrideCursor();
    if (!out.result.journalError.isEmpty()) {
        window.errorDialog()->ask(messages.text(Msg::RecoveryTitle),
                                  PlainText(messages.text(Msg::JournalFailed)).trimmed() +
                                      QLatin1Char(' ') + out.result.journalError);
        return;
    }
    if (out.result.failureCount > 0 || !out.protocol.error.isEmpty()) {
        QString text = PlainText(RunSummaryText(messages, out.result)).simplified();
        if (!out.protocol.path.isEmpty())
            text += QStringLiteral("\n\n") + out.protocol.path;
        if (!out.protocol.error.isEmpty())
            text += QStringLiteral("\n\n") + out.protocol.error;
        window.messageDialog()->ask(messages.text(Msg::RecoveryTitle), text);
    }
}

std::optional<RunEntry> RunOfReport(const QString& reportPath, const QString& protocolFolder) {
    return FindRun(ListRuns(protocolFolder), QFileInfo(reportPath).completeBaseName());
}

} // namespace

void AskAboutInterruptedRuns(MainWindow& window, const QString& protocolFolder) {
    const MessageTable& messages = window.messages();
    for (const RunEntry& run : ListRuns(protocolFolder)) {
        if (run.state != RunState::Interrupted)
            continue;
        QString error;
        const std::optional<Journal> journal = ReadJournal(run.head.path, error);
        if (!journal)
            continue;
        const JournalInspection found = InspectJournal(*journal);
        TaskDialog dialog(QStringLiteral("AdvTaskDialogRecovery"), TaskDialog::Icon::Question,
                          TaskDialog::Buttons::Custom, &window);
        dialog.setCustomButtons({messages.text(Msg::RecoveryUndo),
                                 messages.text(Msg::RecoveryFinish),
                                 messages.text(Msg::RecoveryLater)});
        dialog.setEscapeAnswer(TaskDialog::kFirstCustom + 2);
        dialog.setDefaultAnswer(TaskDialog::kFirstCustom + 2);
        const QString when = QLocale(window.languages().currentCode())
                                 .toString(run.head.started, QLocale::ShortFormat);
        const QString text = messages.text(Msg::RecoveryText)
                                 .arg(when)
                                 .arg(found.atNew)
                                 .arg(found.atOld + found.atTemporary);
        switch (dialog.ask(messages.text(Msg::RecoveryTitle), text)) {
        case TaskDialog::kFirstCustom:
            Settle(window, *journal, Direction::Back, protocolFolder);
            break;
        case TaskDialog::kFirstCustom + 1:
            Settle(window, *journal, Direction::Forward, protocolFolder);
            break;
        default:
            break; // asked again at the next start
        }
    }
}

bool CanUndoReport(const QString& reportPath, const QString& protocolFolder) {
    const std::optional<RunEntry> run = RunOfReport(reportPath, protocolFolder);
    return run && (run->state == RunState::Done || run->state == RunState::Interrupted);
}

bool UndoReport(MainWindow& window, const QString& reportPath, const QString& protocolFolder) {
    const MessageTable& messages = window.messages();
    if (window.questionDialog()->ask(messages.text(Msg::UndoRunTitle),
                                     messages.text(Msg::UndoRunText)) != TaskDialog::kYes)
        return false;
    const std::optional<RunEntry> run = RunOfReport(reportPath, protocolFolder);
    if (!run)
        return false;
    QString error;
    const std::optional<Journal> journal = ReadJournal(run->head.path, error);
    if (!journal) {
        window.errorDialog()->ask(messages.text(Msg::UndoRunTitle), error);
        return false;
    }
    Settle(window, *journal, Direction::Back, protocolFolder);
    return true;
}

} // namespace zarnex
