#pragma once

#include "support/temp_dir.h"

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <functional>

namespace zarnex::test {

struct CliOutcome {
    int exitCode = -1;
    QString out;
    QString err;
};

struct CliCall {
    CliCall(QStringList arguments)
        : args(std::move(arguments)) {}

    QStringList args;
    // Standard input: a pseudo-terminal that receives these bytes, or (when
    // false) an empty pipe.
    bool terminal = false;
    QByteArray typed;
    // Runs the program as an unprivileged user (when the tests run as root,
    // so that permissions are enforced).
    bool unprivileged = false;
    // Called with the process id once standard error shows this text; then
    // typedLater goes to the terminal.
    QString waitFor;
    std::function<void(qint64 pid)> onSeen;
    QByteArray typedLater;
    // Started with SIGHUP ignored, as nohup starts a program.
    bool ignoreHangup = false;
    // Our end of standard output is closed at once, as "| head -0" would.
    bool closeOutput = false;
    // Standard output goes to this file instead ("/dev/full": a full disk).
    QString outputFile;
    // Started with both the soft and the hard limit of open files lowered to
    // this (0: inherited), as `prlimit --nofile=N:N` would.
    unsigned long openFilesLimit = 0;
};

// Runs the built zarnex-cli with its settings and data folders inside a
// private temporary folder, in UTC, under a UTF-8 locale.
class CliRunner {
public:
    CliRunner();

    TempDir& dir() { return m_dir; }
    QString configHome() const { return m_dir.path(QStringLiteral("config")); }
    QString dataHome() const { return m_dir.path(QStringLiteral("data")); }
    QString protocolFolder() const {
        return dataHome() + QStringLiteral("/Brisko Software/Zarnex/Logs");
    }
    QProcessEnvironment& environment() { return m_env; }
    // A folder of the temporary folder holding files that contain their own names.
    QString folder(const QString& name, const QStringList& files) {
        const QString path = m_dir.mkdir(name);
        for (const QString& f : files)
            m_dir.write(name + QLatin1Char('/') + f, f.toUtf8());
        return path;
    }

    CliOutcome run(const CliCall& call);
    CliOutcome run(const QStringList& args) { return run(CliCall(args)); }

private:
    TempDir m_dir;
    QProcessEnvironment m_env;
};

// A message of a language as the program prints it.
QString Message(const QString& language, int id);
QString EnglishMessage(int id);
// The summary line of a run in English.
QString EnglishSummary(int renamed, int failed);

// Every file below a folder, relative to it, with its contents.
QMap<QString, QByteArray> Tree(const QString& folder);

} // namespace zarnex::test
