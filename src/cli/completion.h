#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace zarnex {

// What a shell needs to complete the command line: the commands, and for
// each option the commands it belongs to and the words its value may be.
struct CompletionOption {
    QString name;      // without the dashes
    QString shortName; // one letter, or empty
    bool takesValue = false;
    QStringList values;   // the words of a value; empty: free text
    QStringList commands; // the commands it belongs to; empty: before any command too
};

struct CompletionTable {
    QStringList modes;         // the rename commands, which take paths
    QStringList otherCommands; // commands without paths (reports, help)
    QStringList helpTopics;    // what help takes: the modes and the other commands with help
    std::vector<CompletionOption> options;
};

// The completion script of a shell ("bash", "zsh" or "fish"); empty for
// another name.
QString CompletionScript(const CompletionTable& table, const QString& shell);

} // namespace zarnex
