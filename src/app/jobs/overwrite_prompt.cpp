#include "app/jobs/overwrite_prompt.h"

#include "app/jobs/overwrite_bridge.h"
#include "app/widgets/task_dialog.h"

#include <QPointer>

namespace zarnex {

void ConnectOverwriteDialog(JobRunner& runner, TaskDialog& dialog) {
    QObject::connect(
        &runner, &JobRunner::questionAsked, &dialog,
        [runner = QPointer<JobRunner>(&runner), &dialog](const QString& question, const QString&) {
            const int pressed = dialog.ask(dialog.title(), question) - TaskDialog::kFirstCustom;
            // The window may have closed while the dialog was open.
            if (!runner)
                return;
            const bool known = pressed >= 0 && pressed <= int(OverwriteAnswer::CancelRun);
            AnswerOverwrite(*runner, known ? OverwriteAnswer(pressed) : OverwriteAnswer::CancelRun);
        });
    QObject::connect(&runner, &JobRunner::questionWithdrawn, &dialog, [&dialog] {
        // As the Escape key: the dialog gives its escape answer, which nobody hears now.
        if (dialog.isVisible())
            static_cast<QDialog&>(dialog).reject();
    });
}

} // namespace zarnex
