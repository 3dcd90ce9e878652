#pragma once

#include "run/rename_run.h"
#include "run/rows.h"

#include <QElapsedTimer>
#include <QString>
#include <QStringList>

namespace zarnex {

bool IsTerminal(int fd);

// Ctrl-C (and TERM or HUP, as a closed terminal or a shutdown sends) sets the
// flag: the work in hand stops at its next check, so what was renamed is still
// printed and recorded. The same signal again ends the program at once.
void InstallInterruptHandler(CancelFlag* flag);
// The flag that a signal sets from now on (set at once if one came already).
void SetInterruptTarget(CancelFlag* flag);
bool WasInterrupted();
// The signal that stopped the work, 0 when none did.
int InterruptSignal();

// One self-overwriting line on standard error while long work goes on; silent
// unless standard error is a terminal. Redraws at most a few times a second.
class ProgressLine {
public:
    ProgressLine();
    ~ProgressLine() { clear(); }

    // False when standard error is no terminal: nobody would see the line.
    bool enabled() const { return m_enabled; }
    void update(const char* what, qint64 done, qint64 total);
    void clear();

private:
    bool m_enabled;
    bool m_shown = false;
    QElapsedTimer m_clock;
    qint64 m_lastDraw = -1;
};

// The overwrite question on the terminal: the question on standard error, the
// answer read from standard input. Ctrl-C or the end of the input cancel.
class TerminalAsker : public OverwriteAsker {
public:
    // before, after: the plain texts around the target path; answers: the
    // five captions, in the order of OverwriteAnswer.
    TerminalAsker(const QString& before, const QString& after, const QStringList& answers,
                  const CancelFlag& cancel, ProgressLine* progress)
        : m_before(before)
        , m_after(after)
        , m_answers(answers)
        , m_cancel(cancel)
        , m_progress(progress) {}
    OverwriteAnswer ask(const QString& target) override;

private:
    QString m_before, m_after;
    QStringList m_answers;
    const CancelFlag& m_cancel;
    ProgressLine* m_progress;
};

// Writes text to standard error at once (messages, questions).
void PrintError(const QString& text);

} // namespace zarnex
