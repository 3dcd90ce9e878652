#pragma once

#include "naming/options.h"
#include "naming/sort_order.h"
#include "run/mode.h"
#include "run/rename_run.h"
#include "run/rows.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace zarnex {

class SettingsStore;

enum class CliCommand { Rename, Reports, Help, Version };

// What the command line asks for, with the options of the chosen mode
// already applied on top of the built-in or stored defaults.
struct CliRequest {
    CliCommand command = CliCommand::Help;
    std::optional<RenameMode> mode; // the mode of a rename, or the mode whose help is wanted
    QStringList paths;              // as given, in order

    ModeOptions options; // of the mode; built-in or stored defaults, then the line's options
    PreviewSortOrder sort = PreviewSortOrder::NameAscending;

    bool useStoredDefaults = false;
    bool saveDefaults = false;
    // Presets: the one the options started from, the values of it this
    // version does not know, and the name to store the options under.
    QString preset;
    QStringList presetUnknownKeys;
    QString savePreset;
    bool dryRun = false;
    bool json = false;
    bool quiet = false;
    bool noProtocol = false;
    OverwriteMode overwrite = OverwriteMode::Ask;
    QString language; // empty: the stored or the system's language

    bool deleteAllReports = false;

    // The options as the set of their mode (which the mode of the request picks).
    template <typename Options> Options& as() { return std::get<Options>(options); }
};

struct CliParseResult {
    CliRequest request;
    QString error; // a usage error, empty when the line was understood
};

// Reads the arguments after the program name. storedDefaults is asked for the
// mode's option set only when --defaults is given.
CliParseResult ParseCommandLine(const QStringList& args,
                                const std::function<const SettingsStore&()>& storedDefaults);

// Every long option a command takes (a mode's word or reports), without its
// dashes; the values of a mode's options are in its table (option_schema.h).
QStringList CommandOptions(const QString& command);
// The words an option of a command takes, in the order help lists them;
// empty for an option that takes free text, a number or no value.
QStringList OptionWords(const QString& command, const QString& option);
// Whether an option of a command takes a value.
bool OptionTakesValue(const QString& command, const QString& option);

// The word of a mode on the command line: number, date, tag, individual.
QString ModeWord(RenameMode mode);

} // namespace zarnex
