#pragma once

#include "app/widgets/task_dialog.h"
#include "run/rename_run.h"

class QPushButton;

namespace zarnex {

class JobRunner;
class MessageTable;

// The window's overwrite question: five buttons, one per OverwriteAnswer in
// its order, under the text the window words around the taken name. It is
// shown with open(), never in an event loop of its own, and tells its answer
// by answered(). Enter keeps the file; Escape and the frame's close button
// stop the renaming.
class OverwriteDialog : public TaskDialog {
    Q_OBJECT
public:
    explicit OverwriteDialog(QWidget* parent);

    // Shows the question whether to replace target (folder + new name) and
    // returns at once.
    void ask(const MessageTable& messages, const QString& target);
    // Closes the open question without an answer (the run was stopped meanwhile).
    void withdraw();

    QPushButton* button(OverwriteAnswer answer) const;
    using TaskDialog::button;

    // Every button, Escape and the close button end in done(); its code becomes the answer.
    void done(int code) override;

signals:
    void answered(OverwriteAnswer answer);
};

// The question's text: the messages around the target.
QString OverwriteQuestionText(const MessageTable& messages, const QString& target);

// Puts the runner's overwrite questions into the dialog and its answers back
// to the runner. A cancel or the window's close while the dialog is open
// closes it; the run then stops as if "stop renaming" had been pressed.
void ConnectOverwriteDialog(JobRunner& runner, OverwriteDialog& dialog,
                            const MessageTable& messages);

} // namespace zarnex
