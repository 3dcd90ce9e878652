#pragma once

namespace zarnex {

class JobRunner;
class TaskDialog;

// Puts the runner's overwrite questions into the window's overwrite dialog,
// whose five buttons stand in the order of OverwriteAnswer, and answers with
// the button pressed. A cancel or the window's close while the dialog is open
// closes it; the run then stops as if "cancel the renaming" had been pressed.
void ConnectOverwriteDialog(JobRunner& runner, TaskDialog& dialog);

} // namespace zarnex
