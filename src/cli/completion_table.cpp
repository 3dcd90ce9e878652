#include "cli/completion_table.h"

#include "cli/cli_args.h"

#include <algorithm>

namespace zarnex {

CompletionTable CliCompletionTable() {
    CompletionTable table;
    for (const RenameMode mode :
         {RenameMode::Numbering, RenameMode::Dating, RenameMode::Tagging, RenameMode::Individual})
        table.modes << ModeWord(mode);
    table.otherCommands = {QStringLiteral("reports"), QStringLiteral("help")};

    // One entry per option and value list; an option of several commands
    // with the same words is one entry that names them all.
    for (const QString& command : table.modes + QStringList{QStringLiteral("reports")}) {
        for (const QString& name : CommandOptions(command)) {
            const QStringList words = OptionWords(command, name);
            const bool takesValue = OptionTakesValue(command, name);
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
