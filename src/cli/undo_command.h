#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

#include <optional>

namespace zarnex {

class MessageTable;
class OverwriteAsker;

// zarnex-cli undo [--list] [RUN] and zarnex-cli finish RUN.
struct UndoRequest {
    bool finish = false; // finish RUN: carry an interrupted run to its end
    bool list = false;   // undo --list
    bool dryRun = false;
    bool json = false;
    bool quiet = false;
    bool noProtocol = false;
    QString run;      // the run's name (or the path of its protocol or journal); empty: newest
    QString language; // --lang
};

// The switches of undo (all of them) and finish (all but --list), without
// their dashes; --lang, which every command takes, is not among them.
QStringList UndoCommandOptions(const QString& command);
// The one-letter form of a switch, or an empty text.
QString UndoOptionShortName(const QString& option);

// True when the arguments ask for undo or finish.
bool IsUndoCommand(const QStringList& args);
// True when they ask for its help: "help undo", "help finish", "undo --help".
bool IsUndoHelp(const QStringList& args);
QString UndoHelpText();

// The request, or a usage error in error.
std::optional<UndoRequest> ParseUndoCommand(const QStringList& args, QString& error);

// Runs it; returns the exit status (0 all moved, 1 some could not, 2 refused).
int RunUndoCommand(const UndoRequest& request, const MessageTable& messages, bool writeProtocol,
                   const QLocale& locale, OverwriteAsker& asker);

// One line on standard error for every interrupted run: what happened and the
// two commands that settle it.
void WarnAboutInterruptedRuns();

} // namespace zarnex
