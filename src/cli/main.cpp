// zarnex-cli: the command-line front end over the engine.
#include "base/native_name.h"
#include "base/open_files.h"
#include "base/qt_messages.h"
#include "cli/cli_app.h"
#include "cli/completion_table.h"
#include "facts/utf8_locale.h"

#include <QCoreApplication>

#include <csignal>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    zarnex::EnsureUtf8Locale();
    zarnex::RouteQtMessages();
    zarnex::RaiseOpenFileLimit();
    // A reader that goes away (| head) must not end a run half-way: the
    // renames and their protocol go on, only the printing stops.
    std::signal(SIGPIPE, SIG_IGN);
    // Paths on the command line are bytes; Qt's own list of the arguments
    // would put U+FFFD in place of a name's bytes that are not UTF-8.
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args.append(zarnex::NameToText(argv[i]));
    // The build writes the shell completions with this (not in the help).
    if (args.size() == 2 && args.at(0) == QLatin1String("--completion")) {
        const QString script = zarnex::CompletionScript(zarnex::CliCompletionTable(), args.at(1));
        if (script.isEmpty())
            return 2;
        std::fputs(script.toUtf8().constData(), stdout);
        return 0;
    }
    return zarnex::RunCli(args);
}
