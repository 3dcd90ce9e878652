#pragma once

#include <QString>

#include <functional>

namespace zarnex {

class MainWindow;

// The window's side of taking runs back: the question after an interrupted
// run at start-up, and the undo of a run from its report tile. The files move
// on a worker (the window stays responsive); settled is called on the UI
// thread once every chosen undo or finish has ended.

// Asks, for every run that was interrupted (a crash, a kill, a power loss),
// whether to undo it, finish it or decide later, and does what the user
// chose, one run after the other. protocolFolder: where the protocols lie;
// ProtocolFolder() when empty.
void AskAboutInterruptedRuns(MainWindow& window, const QString& protocolFolder = QString(),
                             std::function<void()> settled = {});

// True when the run of the protocol at path has a journal and can be undone now.
bool CanUndoReport(const QString& reportPath, const QString& protocolFolder = QString());

// Asks first, then gives every file of that run its old name back; false
// (and settled never called) when the user said no or nothing could be done.
bool UndoReport(MainWindow& window, const QString& reportPath,
                const QString& protocolFolder = QString(), std::function<void()> settled = {});

} // namespace zarnex
