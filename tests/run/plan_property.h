#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace zarnex::test {

// What a batch of generated plans did.
struct PlanFigures {
    int plans = 0;
    int runs = 0;
    long files = 0;     // files laid out, over all runs
    long renamed = 0;   // result rows
    long failed = 0;    // result rows
    long unreached = 0; // rows without a result row: the run was stopped first
    long questions = 0;
    long replaced = 0; // files outside the run replaced with the user's consent
    int stopped = 0;   // runs that ended by a stop
};

// What went against the rules in one run of a generated plan: each list
// names the files or rows concerned, and all are empty for a run that kept
// every rule.
struct RunFindings {
    unsigned seed = 0;
    // The check of the rows disagrees with the plan (a flag, the first question).
    QStringList checkAgainstPlan;
    // Result rows twice for a file, missing without a stop, or unlike the disk.
    QStringList resultRows;
    QStringList filesLost;               // a file of the run that is nowhere now
    QStringList contentsTwice;           // one file's content under two names
    QStringList leftUnderTemporaryNames; // names the run meant for a moment only
    QStringList wrongNames;              // a file under another name than its row says
    QStringList replacedWithoutConsent;  // files outside the run that went
    QStringList protocol;                // the protocol unlike the result rows
    bool clean() const;
};

// Generates plans from fixed seeds (permutations, chains, cycles of 2 to 5,
// names two rows share, files outside the run holding new names, changes of
// letter case only, files gone before the run, rows without a value), lays
// each out in a fresh folder below root and runs it under every overwrite
// answer and with a stop at every step. eachRun gets what each run left
// behind; it returns false to stop. foldsCase: root lies on a file system
// that ignores letter case.
PlanFigures RunGeneratedPlans(unsigned seed, int plans, const QString& root, bool foldsCase,
                              const std::function<bool(const RunFindings&)>& eachRun);

// What a batch of killed runs did.
struct KillFigures {
    int plans = 0;
    int kills = 0;      // runs killed before one of their moves
    long undone = 0;    // files an undo after a kill moved back
    long finished = 0;  // files a finish after a kill moved on
    long temporary = 0; // files found under a hidden name after a kill
};

// Generates plans as above and kills the run (in a child process, SIGKILL)
// just before each of its moves in turn, both ways: an undo from the journal
// then puts every file back at its old name with its content; a finish
// leaves every file where the run would have left it, had it not been cut
// short. Neither leaves a hidden name behind.
KillFigures CheckKilledPlans(unsigned seed, int plans, const QString& root, bool foldsCase);

} // namespace zarnex::test
