/*
 * Builds the shell completion table for zarnex-cli from the program's own option lookups. It holds
 * the four rename modes, the commands without paths, the help topics and one CompletionOption per
 * distinct option and value list. Options of the modes and of reports come from CommandOptions,
 * OptionWords and OptionTakesValue, and those of undo and finish come from UndoCommandOptions.
 * Help and version are appended last with an empty command list, so a shell offers them before any
 * command too.
 */
#include "cli/completion_table.h"

#include "cli/cli_args.h"
#include "cli/undo_command.h"

#include <algorithm>

namespace zarnex {

CompletionTable CliCompletionTable() {
    CompletionTable table;
    for (const RenameMode mode :
         {RenameMode::Numbering, RenameMode::Dating, RenameMode::Tagging, RenameMode::Individual})
        table.modes << ModeWord(mode);
    table.otherCommands = {QStringLiteral("reports"), QStringLiteral("undo"),
                           QStringLiteral("finish"), QStringLiteral("help")};
    // Help topics are the modes plus undo and finish; reports and help are left out of the list.
    table.helpTopics = table.modes + QStringList{QStringLiteral("undo"), QStringLiteral("finish")};

    // One entry per option and value list; an option of several commands
    // with the same words is one entry that names them all.
    for (const QString& command : table.modes + QStringList{QStringLiteral("reports")}) {
        for (const QString& name : CommandOptions(command)) {
            const QStringList words = OptionWords(command, name);
            const bool takesValue = OptionTakesValue(command, name);
            // Entries merge only when name, value words and takesValue all match, so an option
            // whose words differ between two modes becomes two entries, each naming its own
            // commands.
            auto same = std::find_if(
                table.options.begin(), table.options.end(), [&](const CompletionOption& o) {
                    return o.name == name && o.values == words && o.takesValue == takesValue;
                });
            if (same == table.options.end()) {
                CompletionOption option;
                option.name = name;
                option.takesValue = takesValue;
                option.values = words;
                if (name == QLatin1String("dry-run"))
                    option.shortName = QStringLiteral("n");
                else if (name == QLatin1String("quiet"))
                    option.shortName = QStringLiteral("q");
                table.options.push_back(option);
                // Points same at the new entry, so the command is appended below in either branch.
                same = table.options.end() - 1;
            }
            same->commands << command;
        }
    }
    for (const QString& command : {QStringLiteral("undo"), QStringLiteral("finish")}) {
        for (const QString& name : UndoCommandOptions(command)) {
            auto same = std::find_if(
                table.options.begin(), table.options.end(), [&](const CompletionOption& o) {
                    // Undo and finish options are flags without values, so they join only an
                    // existing flag entry of the same name.
                    return o.name == name && o.values.isEmpty() && !o.takesValue;
                });
            if (same == table.options.end()) {
                table.options.push_back({name, UndoOptionShortName(name), false, {}, {}});
                same = table.options.end() - 1;
            }
            same->commands << command;
        }
    }
    // Anywhere, also before a command.
    table.options.push_back({QStringLiteral("help"), QStringLiteral("h"), false, {}, {}});
    table.options.push_back({QStringLiteral("version"), QStringLiteral("V"), false, {}, {}});
    return table;
}

} // namespace zarnex
