/*
 * Handles the terminal side of a run: a signal handler that turns Ctrl-C, TERM or HUP into a
 * cancel flag, a progress line on standard error and the overwrite question. The handler records
 * the first signal in g_interrupted and sets the CancelFlag that g_cancel points to.
 * SetInterruptTarget switches to another flag and passes on an interrupt that already came.
 * TerminalAsker clears the progress line before asking. It reads the answer through
 * ReadAnswerLine, which polls, so a cancel is noticed while waiting.
 */
#include "cli/terminal.h"

#include "cli/output.h"

#include <QByteArray>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <poll.h>
#include <unistd.h>

namespace zarnex {

namespace {

std::atomic<CancelFlag*> g_cancel{nullptr}; // lock-free, so the handler may read it
volatile std::sig_atomic_t g_interrupted = 0;

extern "C" void OnInterrupt(int signal) {
    // Only the first signal number is kept; InterruptSignal reports it.
    if (!g_interrupted)
        g_interrupted = signal;
    if (CancelFlag* flag = g_cancel.load())
        flag->store(true);
}

void WriteAll(int fd, const QByteArray& bytes) {
    const char* p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            // Other write errors are dropped, because standard error is the place a report would
            // go.
            return;
        }
        p += n;
        left -= n;
    }
}

// One line from standard input; nullopt on end of input or a stop request.
std::optional<QByteArray> ReadAnswerLine(const CancelFlag& cancel) {
    QByteArray line;
    for (;;) {
        if (cancel.load())
            return std::nullopt;
        pollfd pfd{STDIN_FILENO, POLLIN, 0};
        // The 200 ms timeout lets the loop recheck the cancel flag about five times a second while
        // no answer comes.
        const int ready = ::poll(&pfd, 1, 200);
        if (ready < 0 && errno != EINTR)
            return std::nullopt;
        if (ready <= 0)
            continue;
        char c = 0;
        // Reads one byte at a time so that nothing after the newline is taken from standard input.
        const ssize_t n = ::read(STDIN_FILENO, &c, 1);
        if (n < 0 && errno == EINTR)
            continue;
        // End of input or a read error ends the question, and ask treats that as a cancel.
        if (n <= 0)
            return std::nullopt;
        if (c == '\n')
            return line;
        line += c;
    }
}

} // namespace

bool IsTerminal(int fd) {
    return ::isatty(fd) == 1;
}

void InstallInterruptHandler(CancelFlag* flag) {
    g_cancel = flag;
    struct sigaction sa = {};
    sa.sa_handler = OnInterrupt;
    sigemptyset(&sa.sa_mask);
    // SA_RESETHAND restores the default action after the first delivery, so the same signal again
    // ends the program. SA_RESTART resumes interrupted system calls.
    sa.sa_flags = SA_RESTART | SA_RESETHAND;
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        // A signal ignored from the start (nohup, a background job) stays ignored.
        struct sigaction inherited = {};
        if (sigaction(signal, nullptr, &inherited) == 0 && inherited.sa_handler == SIG_IGN)
            continue;
        sigaction(signal, &sa, nullptr);
    }
}

void SetInterruptTarget(CancelFlag* flag) {
    g_cancel.store(flag);
    if (g_interrupted && flag)
        flag->store(true);
}

bool WasInterrupted() {
    return g_interrupted != 0;
}

int InterruptSignal() {
    return int(g_interrupted);
}

void PrintError(const QString& text) {
    WriteAll(STDERR_FILENO, text.toUtf8());
}

ProgressLine::ProgressLine()
    : m_enabled(IsTerminal(STDERR_FILENO)) {
    m_clock.start();
}

void ProgressLine::update(const char* what, qint64 done, qint64 total) {
    if (!m_enabled)
        return;
    // Nothing is drawn for work that ends within the first moment.
    const qint64 now = m_clock.elapsed();
    // Nothing is drawn before 300 ms. After that, redraws come at least 100 ms apart, except an
    // update with done equal to total, which is always drawn.
    if (now < 300 || (m_lastDraw >= 0 && now - m_lastDraw < 100 && done != total))
        return;
    m_lastDraw = now;
    // "\r" returns to the start of the line and ESC [K erases it, so a shorter line leaves no old
    // characters behind.
    QByteArray line = "\r\033[K";
    line += what;
    line += ' ';
    line += QByteArray::number(done);
    if (total > 0) {
        line += " of ";
        line += QByteArray::number(total);
        // The percentage is rounded down, so 250 of 1000 gives 25%; it is skipped when total is
        // zero or less, which avoids dividing by zero.
        line += " (" + QByteArray::number(done * 100 / total) + "%)";
    }
    WriteAll(STDERR_FILENO, line);
    m_shown = true;
}

void ProgressLine::clear() {
    if (!m_shown)
        return;
    WriteAll(STDERR_FILENO, "\r\033[K");
    m_shown = false;
}

OverwriteAnswer TerminalAsker::ask(const QString& target) {
    // Plain text: the messages may hold markup, the target path must stand as it is.
    if (m_progress)
        m_progress->clear();
    static const char keys[] = {'o', 'a', 's', 'n', 'c'};
    QString prompt = QStringLiteral("\n") + m_before + QStringLiteral("\n\n") + ShownName(target) +
                     QStringLiteral("\n\n") + m_after + QStringLiteral("\n\n");
    for (int i = 0; i < 5; ++i)
        prompt += QStringLiteral("  [%1] %2\n").arg(QLatin1Char(keys[i])).arg(m_answers.value(i));
    for (;;) {
        PrintError(prompt + QStringLiteral("Answer [o/a/s/n/c]: "));
        const auto line = ReadAnswerLine(m_cancel);
        if (!line) {
            PrintError(QStringLiteral("\n"));
            return OverwriteAnswer::CancelRun;
        }
        // The answer must be exactly one of the letters after trimming and lowercasing, so "O"
        // counts and "ok" does not. Its index in keys is the OverwriteAnswer value.
        const QByteArray answer = line->trimmed().toLower();
        for (int i = 0; i < 5; ++i)
            if (answer.size() == 1 && answer[0] == keys[i])
                return OverwriteAnswer(i);
        // After a wrong answer the prompt is emptied, so only "Answer [o/a/s/n/c]: " is asked
        // again.
        prompt = QString();
    }
}

} // namespace zarnex
