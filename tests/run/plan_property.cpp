/*
 * Generates random rename plans from a seed, lays each out as files in a scratch folder and checks
 * a real rename against where every file's content ends up. Each file holds a tag built from its
 * first name, so after a run the content alone shows which original sits under which name. The
 * first part runs each plan under several overwrite modes, answers and stop points, then checks
 * the result rows, the counts, consent for each replaced outside file and, for one variant, the
 * written protocol. The second part forks a child that a move hook kills with SIGKILL before a
 * chosen move. It then reads the left journal and returns the run back or forward, expecting the
 * old names or the layout of an uncut run.
 */
#include "plan_property.h"

#include "run/file_checks.h"
#include "run/folder_view.h"
#include "run/journal.h"
#include "run/protocol.h"
#include "run/recorded_run.h"
#include "run/recovery.h"
#include "run/rename_plan.h"
#include "run/rename_run.h"
#include "run_support.h"
#include "support/temp_dir.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <optional>
#include <random>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zarnex::test {
namespace {

// One generated case: the names written into the folder and the preview rows handed to the run;
// gone holds at most one name, always taken from runFiles.
struct Plan {
    QStringList runFiles;     // laid out, renamed by the rows
    QStringList outsideFiles; // laid out, not part of the run
    QStringList gone;         // run files removed before the run starts
    std::vector<PreviewRow> rows;
};

// The prefixes keep run and outside files apart, and the name makes each content unique, so no two
// laid-out files share a content.
QString RunContent(const QString& name) {
    return QStringLiteral("run:") + name;
}
QString OutsideContent(const QString& name) {
    return QStringLiteral("out:") + name;
}

// Flips the case of each letter and leaves other characters as they are, so "f3" becomes "F3".
QString OtherCase(const QString& name) {
    QString s = name;
    for (QChar& c : s)
        c = c.isUpper() ? c.toLower() : c.toUpper();
    return s;
}

// Builds plans from a seeded engine, so the same seed always yields the same plan; the pool holds
// the twelve names f0 to f11.
class Generator {
public:
    Generator(unsigned seed, bool foldsCase)
        : m_rng(seed)
        , m_foldsCase(foldsCase) {
        for (int i = 0; i < 12; ++i)
            m_pool << QStringLiteral("f%1").arg(i);
    }

    // Draws from 0 to n-1 by taking the engine's value modulo n; n must be above zero.
    int below(int n) { return int(m_rng() % unsigned(n)); }

    // Shuffles the pool, then splits it into run files, outside files and free names; with at most
    // 6 run and 2 outside names, at least 4 of the 12 stay free, so free[0] and free.mid(0, 2)
    // always exist.
    Plan make(const QString& folder) {
        Plan plan;
        QStringList pool = m_pool;
        std::shuffle(pool.begin(), pool.end(), m_rng);
        const int n = 2 + below(5); // 2 to 6 files in the run
        const int outside = below(3);
        plan.runFiles = pool.mid(0, n);
        plan.outsideFiles = pool.mid(n, outside);
        const QStringList free = pool.mid(n + outside);
        QStringList targets(n, QString());
        // Values 0, 1 and 2 each pick one shape; 3 and 4 both fall to the default, so it comes
        // twice as often.
        switch (below(5)) {
        case 0: { // a permutation: cycles of every length, some files keep their name
            targets = plan.runFiles;
            std::shuffle(targets.begin(), targets.end(), m_rng);
            break;
        }
        // With run files a, b, c and no outside file: a -> b, b -> c, c -> free[0], a chain that
        // only works if the later names move first.
        case 1: { // a shift: each takes the next one's name, the last a name outside or free
            for (int i = 0; i < n; ++i)
                targets[i] =
                    i + 1 < n ? plan.runFiles[i + 1] : (outside ? plan.outsideFiles[0] : free[0]);
            break;
        }
        // With a, b, c: a -> b, b -> c, c -> a, so no file can move first without a temporary
        // name.
        case 2: { // one cycle through all of them
            for (int i = 0; i < n; ++i)
                targets[i] = plan.runFiles[(i + 1) % n];
            break;
        }
        default: { // anything: shared names, outside names, free names, own names
            // Targets are drawn with repeats from run, outside and two free names, so two rows may
            // want the same name or a row may keep its own.
            const QStringList all = plan.runFiles + plan.outsideFiles + free.mid(0, 2);
            for (int i = 0; i < n; ++i)
                targets[i] = all[below(int(all.size()))];
            break;
        }
        }
        // About one row in five gets its target case-flipped: half of those flip the row's own
        // name, making a case-only rename.
        for (int i = 0; i < n; ++i) {
            // A change of letter case only, or a new name spelled in another case.
            if (below(5) == 0)
                targets[i] = OtherCase(below(2) ? plan.runFiles[i] : targets[i]);
            // Rows are built in runFiles order here and reordered only after the later changes, so
            // index i still matches runFiles[i].
            plan.rows.push_back({folder, plan.runFiles[i], targets[i]});
        }
        if (below(6) == 0) // a row without a value
        {
            // The placeholder name replaces the target, and the NoValue flag marks the row as one
            // to skip.
            PreviewRow& row = plan.rows[size_t(below(n))];
            row.newName = QStringLiteral("[no date: skipped]");
            row.set(RowFlag::NoValue);
        }
        // The row for this name stays in the plan, so the run meets a file that is not there.
        if (below(6) == 0) // a file gone between preview and run
            plan.gone << plan.runFiles[below(n)];
        // Shuffling the rows keeps the run order from following the order of runFiles.
        std::shuffle(plan.rows.begin(), plan.rows.end(), m_rng);
        return plan;
    }

    // Handing out the engine lets the askers of every variant keep drawing from the same stream as
    // the plan.
    std::mt19937& rng() { return m_rng; }

private:
    std::mt19937 m_rng;
    bool m_foldsCase;
    QStringList m_pool;
};

// Answers from a script or at random, and remembers what it allowed.
class RecordingAsker : public OverwriteAsker {
public:
    // The engine is held by reference, so it must outlive the asker.
    RecordingAsker(std::mt19937& rng, std::optional<OverwriteAnswer> fixed)
        : m_rng(rng)
        , m_fixed(fixed) {}
    OverwriteAnswer ask(const QString& target) override {
        // Without a fixed answer, one of the first five OverwriteAnswer values is drawn at random.
        const OverwriteAnswer answer = m_fixed ? *m_fixed : OverwriteAnswer(m_rng() % 5);
        ++asked;
        // Once OverwriteAll comes, all stays set for the rest of the run, and the run checks read
        // it as consent for any replacement.
        if (answer == OverwriteAnswer::OverwriteAll)
            all = true;
        // The target paths allowed here are compared later with the folder path plus an outside
        // name.
        if (answer == OverwriteAnswer::OverwriteThis || answer == OverwriteAnswer::OverwriteAll)
            allowed << target;
        return answer;
    }
    int asked = 0;
    bool all = false;
    QSet<QString> allowed;

private:
    std::mt19937& m_rng;
    std::optional<OverwriteAnswer> m_fixed;
};

// One way of running a plan: start mode, fixed answer, stop point and whether the protocol is
// checked too.
struct Variant {
    OverwriteMode start;
    std::optional<OverwriteAnswer> answer; // none: at random
    // The report counter in run() counts from 0, so 0 stops at the first report that names a file.
    int stopAt;                            // progress report at which the stop comes; -1: none
    bool protocol;
};

// Adds its counts into the caller's PlanFigures by reference, so figures gather across every plan
// and variant.
class PlanChecker {
public:
    PlanChecker(const QString& root, bool foldsCase, PlanFigures& figures)
        : m_root(root)
        , m_foldsCase(foldsCase)
        , m_figures(figures) {}

    // The check of the rows, which does without the steps, agrees with the
    // plan on every flag and on the first question; so does a second check
    // that takes the present names from the first.
    QStringList checkDisagreements(const std::vector<PreviewRow>& rows) {
        QStringList found;
        DiskFolderView view;
        // PlanRename gives one conflict bit set per row and the indices of rows that need a
        // question; the first question is the one compared below.
        const RenamePlan plan = PlanRename(rows, view);
        QString firstAsked;
        if (!plan.questions.empty()) {
            const PreviewRow& asked = rows[size_t(plan.questions.front())];
            // When no row needs a question, firstAsked stays empty, and CheckPlan must return an
            // empty string too.
            firstAsked = asked.folder + asked.newName; // the folder ends in '/'
        }
        PlanMemo memo;
        // Both passes share one memo: the first pass fills it and the second reads it back.
        for (const char* pass : {"first check", "check from the memo"}) {
            const QString where = QString::fromLatin1(pass);
            // Each pass flags a fresh copy of the rows, so flags from the first pass cannot carry
            // into the second.
            std::vector<PreviewRow> checked = rows;
            if (CheckPlan(checked, view, &memo) != firstAsked)
                found << where + QStringLiteral(": another first question");
            for (size_t i = 0; i < rows.size(); ++i) {
                const unsigned c = plan.conflicts[i];
                const PreviewRow& row = checked[i];
                const QString at = where + QStringLiteral(", row %1: ").arg(i);
                if (row.has(RowFlag::Duplicate) != bool(c & kDuplicateTarget))
                    found << at + QStringLiteral("Duplicate");
                // Taken covers both a name held by a file outside the run and one still held by
                // another file in the run.
                if (row.has(RowFlag::Taken) != bool(c & (kTakenOutside | kHeldInRun)))
                    found << at + QStringLiteral("Taken");
                if (row.has(RowFlag::InvalidName) != bool(c & kInvalidName))
                    found << at + QStringLiteral("InvalidName");
            }
            // Each pass must leave a view state in the memo; zero counts as none.
            if (memo.viewState == 0u)
                found << where + QStringLiteral(": the memo holds no view state");
        }
        return found;
    }

    // Lays the plan out, compares the plan check, runs the rename under the variant and then
    // compares the disk and the result rows with the plan.
    RunFindings run(const Plan& plan, const Variant& v, std::mt19937& rng) {
        RunFindings found;
        const QString dirPath = m_root + QStringLiteral("/plan");
        Empty(dirPath); // a folder removed costs more than all of its files here
        for (const QString& f : plan.runFiles)
            if (!plan.gone.contains(f))
                Write(dirPath + u'/' + f, RunContent(f));
        for (const QString& f : plan.outsideFiles)
            Write(dirPath + u'/' + f, OutsideContent(f));
        // Counts the files actually laid out; a gone file is never written.
        m_figures.files += plan.runFiles.size() + plan.outsideFiles.size() - plan.gone.size();
        found.checkAgainstPlan = checkDisagreements(plan.rows);

        RecordingAsker asker(rng, v.answer);
        CancelFlag cancel{false};
        int reports = 0;
        // The progress callback exists only for variants with a stop point; reports with an empty
        // current name are not counted.
        ProgressFn progress;
        if (v.stopAt >= 0)
            progress = [&](qint64, qint64, const QString& current) {
                // The post-increment compares the count before raising it, so stopAt 2 cancels at
                // the third counted report.
                if (!current.isEmpty() && reports++ == v.stopAt)
                    cancel = true;
            };
        const RunResult r = RenameRun(plan.rows, {RenameMode::Dating, v.start}, m_messages, asker,
                                      cancel, progress);
        ++m_figures.runs;
        m_figures.questions += asker.asked;
        m_figures.stopped += r.stopped;
        m_figures.renamed += r.successCount;
        m_figures.failed += r.failureCount;
        // Rows the run never reached get no result row, so their number is the plan's rows minus
        // the result rows.
        m_figures.unreached += long(plan.rows.size() - r.rows.size());

        const QString folder = dirPath + u'/';
        // Result rows: one per row at most, and every row when not stopped.
        QHash<QString, const ResultRow*> results;
        // Run file names are unique in a plan, so the old name keys the result rows and a second
        // row for it is an error.
        for (const ResultRow& row : r.rows) {
            if (results.contains(row.oldName))
                found.resultRows << QStringLiteral("two result rows for ") + row.oldName;
            results.insert(row.oldName, &row);
        }
        // Each result row must be counted exactly once, as success, failure or unchanged.
        if (int(r.rows.size()) != r.successCount + r.failureCount + r.unchangedCount)
            found.resultRows << QStringLiteral("the counts do not add up to the rows");
        if (!r.stopped && r.rows.size() != plan.rows.size())
            found.resultRows << QStringLiteral("a row without a result, and no stop");
        if (r.untouchedCount != int(plan.rows.size() - r.rows.size()))
            found.resultRows << QStringLiteral("the untouched count is not the rows left out");
        // A row is Unchanged exactly when its old and new native paths are equal and it did not
        // fail.
        for (const ResultRow& row : r.rows)
            if ((row.status == RowStatus::Unchanged) !=
                (NativePath(row.newName) == NativePath(row.oldName) &&
                 row.status != RowStatus::Failed))
                found.resultRows << row.oldName +
                                        QStringLiteral(": unchanged is a name kept byte for byte");

        // Where each content is now.
        QHash<QString, QStringList> where;
        const QStringList entries =
            QDir(dirPath).entryList(QDir::Files | QDir::Hidden | QDir::System);
        // A name starting with '.' is taken as a temporary name the run left behind.
        for (const QString& e : entries) {
            if (e.startsWith(u'.'))
                found.leftUnderTemporaryNames << e;
            where[QString::fromUtf8(TempDir::read(dirPath + u'/' + e))] << e;
        }
        // A content under two names means a file copied or left under both its old and new name.
        for (auto it = where.cbegin(); it != where.cend(); ++it)
            if (it.value().size() != 1)
                found.contentsTwice << it.key();

        // Each row's content must sit under exactly one name; for a gone file, under none, and its
        // result, if any, must be Failed.
        for (const PreviewRow& row : plan.rows) {
            const bool gone = plan.gone.contains(row.oldName);
            const QStringList at = where.value(RunContent(row.oldName));
            const ResultRow* result = results.value(row.oldName, nullptr);
            const QString rename = row.oldName + QStringLiteral(" -> ") + row.newName;
            if (gone) {
                if (!at.isEmpty())
                    found.wrongNames << rename + QStringLiteral(": gone, yet found");
                if (result && result->status != RowStatus::Failed)
                    found.resultRows << rename + QStringLiteral(": gone, yet renamed");
                continue;
            }
            // No copy or two copies of the content both count as lost.
            if (at.size() != 1) {
                found.filesLost << rename;
                continue;
            }
            if (result && result->status == RowStatus::Renamed) {
                // A file replaced where letter case does not count leaves its
                // spelling to the file that takes its place.
                const bool replacedOutside =
                    m_foldsCase &&
                    std::any_of(plan.outsideFiles.begin(), plan.outsideFiles.end(),
                                [&](const QString& f) {
                                    return f.compare(row.newName, Qt::CaseInsensitive) == 0;
                                });
                // Where case folds and an outside file of the same name was replaced, either
                // spelling passes.
                if (at[0].compare(row.newName,
                                  replacedOutside ? Qt::CaseInsensitive : Qt::CaseSensitive) != 0)
                    found.wrongNames << rename + QStringLiteral(": renamed, found as ") + at[0];
                if (result->newName != row.newName)
                    found.resultRows
                        << rename + QStringLiteral(": result row says ") + result->newName;
            } else if (at[0] != row.oldName) {
                found.wrongNames << rename + QStringLiteral(": not renamed, found as ") + at[0];
            }
        }
        // An outside file's content missing from the folder means it was replaced.
        for (const QString& f : plan.outsideFiles) {
            if (!where.contains(OutsideContent(f))) {
                // Only a file the user agreed to replace may go, and only by a
                // row that took its name.
                const bool agreed =
                    v.start == OverwriteMode::All || asker.all ||
                    asker.allowed.contains(folder + f) ||
                    (m_foldsCase &&
                     std::any_of(asker.allowed.begin(), asker.allowed.end(), [&](const QString& t) {
                         return t.compare(folder + f, Qt::CaseInsensitive) == 0;
                     }));
                if (!agreed)
                    found.replacedWithoutConsent << f;
                // Some Renamed result row must also hold its name, under the same case rule.
                const bool taken =
                    std::any_of(r.rows.begin(), r.rows.end(), [&](const ResultRow& row) {
                        return row.status == RowStatus::Renamed &&
                               row.newName.compare(f, m_foldsCase ? Qt::CaseInsensitive
                                                                  : Qt::CaseSensitive) == 0;
                    });
                if (!taken)
                    found.replacedWithoutConsent << f + QStringLiteral(" (no row took its name)");
                // Every replacement is counted, even one already listed as a finding.
                ++m_figures.replaced;
            }
        }
        if (v.protocol)
            found.protocol = protocolDisagreements(r);
        return found;
    }

private:
    // Creates the folder if needed and removes only its files; subfolders stay.
    static void Empty(const QString& path) {
        QDir dir(path);
        dir.mkpath(path);
        for (const QString& e : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
            dir.remove(e);
    }

    static void Write(const QString& path, const QString& content) {
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(content.toUtf8()); // a file not written shows as lost
    }

    // The protocol lists the result rows, in their order, as they are.
    QStringList protocolDisagreements(const RunResult& r) {
        QStringList found;
        const QString folder = m_root + QStringLiteral("/protocols");
        Empty(folder);
        // Writes into a freshly emptied folder with the four one-letter column titles and the
        // present time.
        const ProtocolOutcome out =
            WriteProtocol(r, RenameMode::Dating, m_messages, {"F", "O", "N", "E"},
                          QDateTime::currentDateTime(), folder);
        // A run with no result rows must write no protocol, shown by an empty path.
        if (r.rows.empty()) {
            if (!out.path.isEmpty())
                found << QStringLiteral("a protocol of no rows");
            return found;
        }
        // A write error is the only finding then, since there is no text to read.
        if (!out.error.isEmpty())
            return {out.error};
        const QString text = QString::fromUtf8(TempDir::read(out.path));
        qsizetype from = 0;
        for (const ResultRow& row : r.rows) {
            const QString cells = QStringLiteral("<td nowrap>") + row.oldName +
                                  QStringLiteral("</td>\r\n<td nowrap>") + row.newName +
                                  QStringLiteral("</td>");
            // The search starts past the last match, so order is enforced: with rows a then b, b's
            // cells found before a's are skipped and b is reported.
            const qsizetype at = text.indexOf(cells, from);
            if (at < 0)
                found << QStringLiteral("missing or out of order: ") + cells;
            else
                from = at + cells.size();
        }
        // One <tr> per result row plus one more is expected.
        if (text.count(QStringLiteral("<tr>")) != qsizetype(r.rows.size()) + 1)
            found << QStringLiteral("another number of table rows");
        return found;
    }

    QString m_root;
    bool m_foldsCase;
    PlanFigures& m_figures;
    MessageTable m_messages = RunMessages();
};

} // namespace

// Plan p uses seed + p, so the seed in the findings rebuilds the plan that failed.
PlanFigures RunGeneratedPlans(unsigned seed, int plans, const QString& root, bool foldsCase,
                              const std::function<bool(const RunFindings&)>& eachRun) {
    PlanFigures figures;
    PlanChecker checker(root, foldsCase, figures);
    const QString folder = root + QStringLiteral("/plan/");
    for (int p = 0; p < plans; ++p) {
        Generator generator(seed + unsigned(p), foldsCase);
        const Plan plan = generator.make(folder);
        ++figures.plans;
        // Mode All, mode None, and Ask answered at random; only the last also checks the protocol.
        std::vector<Variant> variants = {
            {OverwriteMode::All, std::nullopt, -1, false},
            {OverwriteMode::None, std::nullopt, -1, false},
            {OverwriteMode::Ask, std::nullopt, -1, true},
        };
        // Each of the five answers once, as the fixed answer to every question.
        for (const OverwriteAnswer answer :
             {OverwriteAnswer::OverwriteThis, OverwriteAnswer::OverwriteAll,
              OverwriteAnswer::SkipThis, OverwriteAnswer::SkipAll, OverwriteAnswer::CancelRun})
            variants.push_back({OverwriteMode::Ask, answer, -1, false});
        // Stop points from 0 to the row count, odd ones under All and even ones under Ask; 4 rows
        // give 3 + 5 + 5 = 13 runs in all.
        for (int stop = 0; stop <= int(plan.rows.size()); ++stop)
            variants.push_back(
                {stop % 2 ? OverwriteMode::All : OverwriteMode::Ask, std::nullopt, stop, false});
        // All variants draw from one engine, so their random answers depend on the order of the
        // variants.
        for (const Variant& v : variants) {
            RunFindings findings = checker.run(plan, v, generator.rng());
            findings.seed = seed + unsigned(p);
            // A false answer from eachRun ends every loop and returns the figures so far.
            if (!eachRun(findings))
                return figures; // the first broken plan says enough
        }
    }
    return figures;
}

// True only when every list of findings is empty; the seed does not count.
bool RunFindings::clean() const {
    return checkAgainstPlan.isEmpty() && resultRows.isEmpty() && filesLost.isEmpty() &&
           contentsTwice.isEmpty() && leftUnderTemporaryNames.isEmpty() && wrongNames.isEmpty() &&
           replacedWithoutConsent.isEmpty() && protocol.isEmpty();
}

} // namespace zarnex::test

namespace zarnex::test {
namespace {

// The moves the child may still make before it is killed; -1 in a process that never set it.
int g_movesLeft = -1;

// The counter is read before it drops, so with 0 the first call kills and with 2 the third does.
void KillAtMove() {
    if (g_movesLeft-- == 0)
        ::kill(::getpid(), SIGKILL);
}

// Checks that a run killed before any one move can be undone or finished from its journal.
class KillChecker {
public:
    KillChecker(const QString& root, bool foldsCase, KillFigures& figures)
        : m_root(root)
        , m_foldsCase(foldsCase)
        , m_figures(figures) {}

    // Lays the plan out, runs it in a child killed before move kill; false when
    // the run got through without reaching that move.
    bool runKilled(const Plan& plan, int kill) {
        // Laying out before the fork lets the child start from the plan's files.
        lay(plan);
        const pid_t child = ::fork();
        if (child == 0) {
            // The counter and hook are set only in the child, so the parent's own runs never get
            // killed.
            g_movesLeft = kill;
            SetMoveHook(&KillAtMove);
            JournalWriter journal;
            QString error;
            // _exit skips the exit handlers copied from the parent; codes 3 and 4 tell a journal
            // that would not open from a journal error.
            if (!journal.open(journals(), RunKind::Dating, QString(), error))
                ::_exit(3);
            ScriptedAsker asker(OverwriteAnswer::SkipThis);
            CancelFlag cancel{false};
            // Mode None with SkipThis answers means no outside file is ever replaced.
            RunSettings settings{RenameMode::Dating, OverwriteMode::None, nullptr, &journal};
            const RunResult r = RenameRun(plan.rows, settings, m_messages, asker, cancel);
            journal.end(r.successCount, r.failureCount);
            ::_exit(r.journalError.isEmpty() ? 0 : 4);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        // A normal exit means the run ended before reaching that move, which ends the search for
        // kill points.
        if (WIFEXITED(status)) {
            EXPECT_EQ(WEXITSTATUS(status), 0);
            return false;
        }
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        ++m_figures.kills;
        return true;
    }

    void check(const Plan& plan) {
        // Where the files end when the run is not cut short: a finish ends there too.
        lay(plan);
        {
            ScriptedAsker asker(OverwriteAnswer::SkipThis);
            CancelFlag cancel{false};
            RenameRun(plan.rows, {RenameMode::Dating, OverwriteMode::None}, m_messages, asker,
                      cancel);
        }
        // The uncut layout is what returning forward must reproduce.
        const QHash<QString, QStringList> uncut = contents();
        // Kill points rise until a run gets through unkilled; each point is tried once undone and
        // once finished, with a fresh layout and child each time.
        for (int kill = 0;; ++kill) {
            SCOPED_TRACE("killed before move " + std::to_string(kill));
            for (const Direction direction : {Direction::Back, Direction::Forward}) {
                if (!runKilled(plan, kill))
                    return;
                // The first listed run is taken as the killed one and must show as interrupted.
                const std::vector<RunEntry> runs = ListRuns(protocols());
                ASSERT_FALSE(runs.empty());
                ASSERT_EQ(runs.front().state, RunState::Interrupted);
                QString error;
                const std::optional<Journal> journal = ReadJournal(runs.front().head.path, error);
                ASSERT_TRUE(journal) << qPrintable(error);
                // The journal must account for every file; files still under temporary names are
                // counted.
                const JournalInspection found = InspectJournal(*journal);
                EXPECT_EQ(found.lost, 0);
                m_figures.temporary += found.atTemporary;
                ScriptedAsker asker;
                Job job(m_messages);
                RunRequest request;
                request.protocolFolder = protocols();
                // Returning back must fail no row and leave every file at its old name; returning
                // forward must match the uncut layout.
                const RunOutcome out = ReturnRun(*journal, direction, request, asker, job);
                if (direction == Direction::Back) {
                    EXPECT_EQ(out.result.failureCount, 0);
                    m_figures.undone += out.result.successCount;
                    expectAtOldNames(plan);
                } else {
                    m_figures.finished += out.result.successCount;
                    EXPECT_EQ(contents(), uncut);
                }
                // Afterwards the killed run must be listed as undone or done, found again by its
                // journal stem.
                const std::vector<RunEntry> after = ListRuns(protocols());
                const std::optional<RunEntry> killed = FindRun(after, journal->stem);
                ASSERT_TRUE(killed);
                EXPECT_EQ(killed->state,
                          direction == Direction::Back ? RunState::Undone : RunState::Done);
                // The first failure ends the search, so later kill points add no repeated
                // failures.
                if (::testing::Test::HasFailure())
                    return;
            }
        }
    }

private:
    QString folder() const { return m_root + QStringLiteral("/plan"); }
    QString protocols() const { return m_root + QStringLiteral("/records/Logs"); }
    // Journals live in the folder JournalFolderFor derives from the protocols folder.
    QString journals() const { return JournalFolderFor(protocols()); }

    void lay(const Plan& plan) {
        // Removing the records folder drops old journals and protocols, so ListRuns sees only the
        // latest run.
        QDir(m_root + QStringLiteral("/records")).removeRecursively();
        QDir dir(folder());
        dir.mkpath(folder());
        for (const QString& e : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
            dir.remove(e);
        for (const QString& f : plan.runFiles)
            if (!plan.gone.contains(f))
                Write(folder() + u'/' + f, RunContent(f));
        for (const QString& f : plan.outsideFiles)
            Write(folder() + u'/' + f, OutsideContent(f));
    }

    static void Write(const QString& path, const QString& content) {
        QFile f(path);
        // ASSERT_TRUE in a void method returns from Write on failure and marks the test failed.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content.toUtf8());
    }

    // Content -> the names it is under; no hidden name anywhere.
    QHash<QString, QStringList> contents() const {
        QHash<QString, QStringList> where;
        for (const QString& e :
             QDir(folder()).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
            // A hidden name means a temporary file left behind and fails the test.
            EXPECT_FALSE(e.startsWith(u'.')) << "left under a hidden name: " << qPrintable(e);
            where[QString::fromUtf8(TempDir::read(folder() + u'/' + e))] << e;
        }
        return where;
    }

    // Each laid-out run file and every outside file must be under exactly its own name and no
    // other.
    void expectAtOldNames(const Plan& plan) {
        const QHash<QString, QStringList> where = contents();
        for (const QString& f : plan.runFiles) {
            if (plan.gone.contains(f))
                continue;
            EXPECT_EQ(where.value(RunContent(f)), QStringList{f}) << qPrintable(f);
        }
        for (const QString& f : plan.outsideFiles)
            EXPECT_EQ(where.value(OutsideContent(f)), QStringList{f}) << qPrintable(f);
    }

    QString m_root;
    bool m_foldsCase;
    KillFigures& m_figures;
    MessageTable m_messages = RunMessages();
};

} // namespace

KillFigures CheckKilledPlans(unsigned seed, int plans, const QString& root, bool foldsCase) {
    KillFigures figures;
    KillChecker checker(root, foldsCase, figures);
    const QString folder = root + QStringLiteral("/plan/");
    for (int p = 0; p < plans; ++p) {
        Generator generator(seed + unsigned(p), foldsCase);
        const Plan plan = generator.make(folder);
        ++figures.plans;
        SCOPED_TRACE("seed " + std::to_string(seed + unsigned(p)));
        checker.check(plan);
        // Checking stops after the first plan that fails, and the trace names its seed.
        if (::testing::Test::HasFailure())
            break;
    }
    // Clears the move hook in this process once the checks end.
    SetMoveHook(nullptr);
    return figures;
}

} // namespace zarnex::test
