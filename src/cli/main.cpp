// zarnex-cli: the command-line front end over the engine.
#include "base/qt_messages.h"
#include "cli/cli_app.h"
#include "facts/utf8_locale.h"

#include <QCoreApplication>

#include <csignal>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    zarnex::EnsureUtf8Locale();
    zarnex::RouteQtMessages();
    // A reader that goes away (| head) must not end a run half-way: the
    // renames and their protocol go on, only the printing stops.
    std::signal(SIGPIPE, SIG_IGN);
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    return zarnex::RunCli(args);
}
