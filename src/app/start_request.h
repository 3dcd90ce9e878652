#pragma once

#include "base/rename_mode.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace zarnex {

class MainWindow;

// What the command line of the window asks for: a file manager's "rename
// with Zarnex" hands over the selected files and folders, and may name the
// mode to open.
//
//   zarnex [--mode number|date|tag|individual] [--no-subfolders] [PATH...]
struct StartRequest {
    std::optional<RenameMode> mode;
    QStringList paths; // absolute, as given (file: addresses turned into paths)
    bool subfolders = true;
    QString error; // a usage error; the window does not start
};

StartRequest ParseStartArguments(const QStringList& arguments);

// The usage text printed for --help and after a usage error.
QString StartUsageText();

// The paths to tick: without subfolders, a folder stands for the files
// directly inside it; paths that do not exist are left out.
QStringList PathsToTick(const StartRequest& request);

// Hands the paths to the window: they are ticked in the next wizard entered;
// with a mode, that wizard is entered now.
void ApplyStartRequest(MainWindow& window, const StartRequest& request);

} // namespace zarnex
