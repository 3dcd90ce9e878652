/*
 * Starts the built command-line program in isolation and reads back what it did. The constructor
 * fixes the environment once. Each run call then starts the program in the temporary folder with
 * that environment, sets up standard input, limits and privileges in the child, and may wait for a
 * text on standard error before typing more. It returns the exit code and both outputs. The
 * message helpers load one language table per language for the whole test process, and Tree lists
 * the files a run left behind.
 */
#include "cli_process.h"

#include "i18n/language_manager.h"
#include "i18n/plain_text.h"

#include <QDeadlineTimer>
#include <QDirIterator>
#include <QProcess>

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <grp.h>
#include <sys/resource.h>
#include <unistd.h>

namespace zarnex::test {

namespace {
// Bounds both the wait for the awaited text and the wait for the program to finish.
constexpr int kTimeoutMs = 120000;
constexpr uid_t kNobody = 65534;
} // namespace

CliRunner::CliRunner()
    : m_env(QProcessEnvironment::systemEnvironment()) {
    // Settings and data go inside the temporary folder, and the time zone and locale are fixed, so
    // runs neither read nor change the user's files and print the same everywhere.
    m_env.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome());
    m_env.insert(QStringLiteral("XDG_DATA_HOME"), dataHome());
    m_env.insert(QStringLiteral("TZ"), QStringLiteral("UTC"));
    m_env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    m_env.remove(QStringLiteral("LANGUAGE"));
    m_env.remove(QStringLiteral("ZARNEX_DATA_DIR"));
}

CliOutcome CliRunner::run(const CliCall& call) {
    QProcess proc;
    proc.setProcessEnvironment(m_env);
    proc.setWorkingDirectory(m_dir.path());

    // Both stay -1 without a terminal, so the child's dup2 and the closes at the end are skipped.
    int master = -1, slave = -1;
    if (call.terminal) {
        master = ::posix_openpt(O_RDWR | O_NOCTTY);
        EXPECT_GE(master, 0);
        EXPECT_EQ(0, ::grantpt(master));
        EXPECT_EQ(0, ::unlockpt(master));
        slave = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
        EXPECT_GE(slave, 0);
    }
    const bool dropPrivileges = call.unprivileged && ::geteuid() == 0;
    const bool ignoreHangup = call.ignoreHangup;
    const rlim_t openFiles = rlim_t(call.openFilesLimit);
    // Runs in the child before the program starts. A failed limit or privilege drop exits with 98
    // or 99, which the test then sees as the exit code.
    proc.setChildProcessModifier([slave, dropPrivileges, ignoreHangup, openFiles] {
        if (openFiles > 0) {
            const struct rlimit limit = {openFiles, openFiles};
            if (::setrlimit(RLIMIT_NOFILE, &limit) != 0)
                ::_exit(98);
        }
        if (slave >= 0)
            ::dup2(slave, STDIN_FILENO);
        if (ignoreHangup)
            ::signal(SIGHUP, SIG_IGN);
        if (dropPrivileges) {
            // The groups and the group id are changed before the user id, since after setuid the
            // process may no longer change them.
            if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
                ::_exit(99);
        }
    });
    if (!call.outputFile.isEmpty())
        proc.setStandardOutputFile(call.outputFile);
    proc.start(QStringLiteral(ZARNEX_BIN_DIR "/zarnex-cli"), call.args);
    EXPECT_TRUE(proc.waitForStarted());
    if (call.closeOutput)
        proc.closeReadChannel(QProcess::StandardOutput);
    if (!call.terminal) {
        // Closing our end gives the program an empty pipe: any read sees end of file at once.
        proc.closeWriteChannel();
    } else if (!call.typed.isEmpty()) {
        EXPECT_EQ(::write(master, call.typed.constData(), size_t(call.typed.size())),
                  call.typed.size());
    }

    CliOutcome outcome;
    QByteArray err;
    // Standard error is gathered into err in 50 ms polls until the text shows, the deadline passes
    // or the process stops.
    if (!call.waitFor.isEmpty()) {
        proc.setReadChannel(QProcess::StandardError);
        QDeadlineTimer deadline(kTimeoutMs);
        while (!QString::fromUtf8(err).contains(call.waitFor) && !deadline.hasExpired() &&
               proc.state() == QProcess::Running) {
            proc.waitForReadyRead(50);
            err += proc.readAllStandardError();
        }
        EXPECT_TRUE(QString::fromUtf8(err).contains(call.waitFor)) << err.constData();
        if (call.onSeen)
            call.onSeen(proc.processId());
        if (master >= 0 && !call.typedLater.isEmpty()) {
            EXPECT_EQ(::write(master, call.typedLater.constData(), size_t(call.typedLater.size())),
                      call.typedLater.size());
        }
    }
    EXPECT_TRUE(proc.waitForFinished(kTimeoutMs));
    if (master >= 0)
        ::close(master);
    if (slave >= 0)
        ::close(slave);
    EXPECT_EQ(proc.exitStatus(), QProcess::NormalExit) << "zarnex-cli crashed";
    outcome.exitCode = proc.exitCode();
    outcome.out = QString::fromUtf8(proc.readAllStandardOutput());
    // Bytes gathered while waiting are no longer in the channel, so they are put before the rest.
    outcome.err = QString::fromUtf8(err + proc.readAllStandardError());
    return outcome;
}

namespace {
const MessageTable& Messages(const QString& language) {
    // Managers are created once per language and never freed, so the returned table stays valid.
    static QMap<QString, LanguageManager*> managers;
    LanguageManager*& m = managers[language];
    if (!m) {
        m = new LanguageManager(QStringLiteral(ZARNEX_BIN_DIR));
        m->translateWithDefault();
        m->applyLanguage(language);
    }
    return m->langStrings();
}
const MessageTable& English() {
    return Messages(QStringLiteral("en"));
}
} // namespace

QString Message(const QString& language, int id) {
    return PlainText(Messages(language).text(id)).simplified();
}

QString EnglishMessage(int id) {
    return Message(QStringLiteral("en"), id);
}

// For renamed 1 and failed 2 this joins SummaryBefore, "1", SummaryBetweenOne, "2" and
// SummaryAfter.
QString EnglishSummary(int renamed, int failed) {
    const MessageTable& m = English();
    return PlainText(m.text(Msg::SummaryBefore) + QString::number(renamed) +
                     m.text(renamed == 1 ? Msg::SummaryBetweenOne : Msg::SummaryBetween) +
                     QString::number(failed) +
                     m.text(failed == 1 ? Msg::SummaryAfterOne : Msg::SummaryAfter))
        .simplified();
}

QMap<QString, QByteArray> Tree(const QString& folder) {
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // For folder "/t" and file "/t/a/b.txt" the key is "a/b.txt".
        files.insert(path.mid(folder.size() + 1), TempDir::read(path));
    }
    return files;
}

} // namespace zarnex::test
