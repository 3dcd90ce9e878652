/*
 * Turns the window's command-line arguments into a StartRequest and hands that request to the main
 * window. ParseStartArguments checks the options and makes each path absolute, and reports a usage
 * error in the request instead of failing. PathsToTick consults the file system: it drops paths
 * that do not exist and, without subfolders, expands folders. ApplyStartRequest gives the window
 * that list before it enters any mode.
 */
#include "app/start_request.h"

#include "app/main_window.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace zarnex {

namespace {

struct ModeWord {
    const char* word;
    RenameMode mode;
};
const ModeWord kModeWords[] = {
    {"number", RenameMode::Numbering},
    {"date", RenameMode::Dating},
    {"tag", RenameMode::Tagging},
    {"individual", RenameMode::Individual},
};

QString AbsolutePath(const QString& argument) {
    // Some file managers hand over addresses instead of paths.
    if (argument.startsWith(QStringLiteral("file:"))) {
        const QUrl url(argument);
        if (url.isLocalFile())
            return QDir::cleanPath(url.toLocalFile());
    }
    // cleanPath removes "." and ".." parts and doubled separators, so a relative argument such as
    // "a/../b" becomes the absolute path of b.
    return QDir::cleanPath(QFileInfo(argument).absoluteFilePath());
}

} // namespace

QString StartUsageText() {
    return QStringLiteral(
        "Usage: zarnex [--mode number|date|tag|individual] [--no-subfolders] [PATH...]\n"
        "Opens the window with PATH ticked in the file tree; with --mode, in that mode's\n"
        "wizard. --no-subfolders ticks the files directly inside a folder instead of\n"
        "the folder with everything below it.\n");
}

StartRequest ParseStartArguments(const QStringList& arguments) {
    StartRequest request;
    QCommandLineParser parser;
    // Single-dash words such as -mode are read as long options, not as groups of one-letter flags.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption mode(QStringLiteral("mode"), QString(), QStringLiteral("mode"));
    const QCommandLineOption flat(QStringLiteral("no-subfolders"));
    parser.addOption(mode);
    parser.addOption(flat);
    parser.addPositionalArgument(QStringLiteral("paths"), QString());
    // The parser expects the program's name first.
    if (!parser.parse(QStringList{QStringLiteral("zarnex")} + arguments)) {
        // An unknown option or a --mode without a value ends up here, and no paths are collected.
        request.error = parser.errorText();
        return request;
    }
    if (parser.isSet(mode)) {
        // The word is compared in lower case, so "--mode DATE" selects Dating, while the error
        // message quotes the word as it was typed.
        const QString word = parser.value(mode).toLower();
        for (const ModeWord& m : kModeWords)
            if (word == QLatin1String(m.word))
                request.mode = m.mode;
        // The mode is still unset only when no listed word matched.
        if (!request.mode) {
            request.error = QStringLiteral("unknown mode '%1' (number, date, tag or individual)")
                                .arg(parser.value(mode));
            return request;
        }
    }
    request.subfolders = !parser.isSet(flat);
    for (const QString& argument : parser.positionalArguments())
        if (!argument.isEmpty())
            request.paths.append(AbsolutePath(argument));
    return request;
}

QStringList PathsToTick(const StartRequest& request) {
    QStringList paths;
    for (const QString& path : request.paths) {
        const QFileInfo info(path);
        // Paths that no longer exist are left out without any error.
        if (!info.exists())
            continue;
        if (info.isDir() && !request.subfolders) {
            const QDir folder(path);
            // Only files directly inside the folder are listed, hidden and system files included,
            // sorted by name; subfolders are left out. A folder without files adds nothing.
            for (const QString& name :
                 folder.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name))
                paths.append(folder.filePath(name));
            continue;
        }
        paths.append(path);
    }
    return paths;
}

void ApplyStartRequest(MainWindow& window, const StartRequest& request) {
    // The selection is set before the mode is entered, so the wizard entered here is the one that
    // gets the paths.
    window.setPendingSelection(PathsToTick(request));
    if (request.mode)
        window.enterModeOf(*request.mode);
}

} // namespace zarnex
