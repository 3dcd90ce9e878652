/*
 * Parses and carries out the undo and finish commands of zarnex-cli. One table of switches feeds
 * both ParseUndoCommand and the completion helpers, while IsUndoCommand and IsUndoHelp decide from
 * the raw arguments which path is taken. RunUndoCommand either lists the runs, or picks one run
 * (the newest not yet undone, or the named one), checks its state and reads its journal. It then
 * prints the plan of a dry run, or replays the journal backward for undo or forward for finish
 * through a Job and prints the result. WarnAboutInterruptedRuns is independent of the rest and
 * prints one line on standard error for each interrupted run.
 */
#include "cli/undo_command.h"

#include "base/native_name.h"
#include "cli/output.h"
#include "cli/render.h"
#include "cli/terminal.h"
#include "i18n/message_table.h"
#include "i18n/plain_text.h"
#include "run/job.h"
#include "run/recovery.h"

#include <unistd.h>

namespace zarnex {
namespace {

// kRefused is returned only before any file is touched (no such run, a running run, nothing to
// finish). kSomeFailed covers a bad journal, a failed protocol, refused or failed rows and a
// stopped job.
enum ExitCode { kOk = 0, kSomeFailed = 1, kRefused = 2 };

void Error(const QString& text) {
    PrintError(QStringLiteral("zarnex-cli: ") + text + QLatin1Char('\n'));
}

// An invalid start time falls back to the run's stem, so each list line still has a value in its
// time column.
QString WhenText(const JournalHead& head) {
    return head.started.isValid() ? head.started.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))
                                  : head.stem;
}

QString FolderText(const JournalHead& head) {
    return ShownName(NameToText(head.firstFolder));
}

// The JSON form puts one object per line and writes the comma before each object after the first,
// so no trailing comma is left. Two runs give "[\n{...},\n{...}\n]\n", and no runs give "[\n]\n".
// "undoes" is null for a run with no parent. The text form instead writes one line per run, and a
// line gets a parent note only when the run has a parent.
void WriteRunList(OutputWriter& out, const std::vector<RunEntry>& runs, bool json) {
    if (json) {
        out << '[';
        bool first = true;
        for (const RunEntry& run : runs) {
            out << (first ? "\n{\"run\":" : ",\n{\"run\":");
            out.jsonString(run.head.stem);
            out << ",\"time\":";
            out.jsonString(run.head.started.toString(Qt::ISODate));
            out << ",\"mode\":";
            out.jsonString(RunKindWord(run.head.kind));
            out << ",\"folder\":";
            out.jsonString(NameToText(run.head.firstFolder));
            out << ",\"files\":" << run.head.files << ",\"state\":";
            out.jsonString(RunStateWord(run.state));
            out << ",\"undoes\":";
            if (run.head.parent.isEmpty())
                out << "null";
            else
                out.jsonString(run.head.parent);
            out << '}';
            first = false;
        }
        out << "\n]\n";
        return;
    }
    for (const RunEntry& run : runs) {
        out << run.head.stem << "  " << WhenText(run.head) << "  " << RunKindWord(run.head.kind)
            << "  " << FolderText(run.head) << "  " << run.head.files << " file(s)  "
            << RunStateWord(run.state);
        if (!run.head.parent.isEmpty())
            out << (run.head.kind == RunKind::Finish ? " (finishes " : " (undoes ")
                << run.head.parent << ')';
        out << '\n';
    }
}

// The rows that cannot move, in the dry run's shape.
void WriteRefused(OutputWriter& out, const std::vector<ResultRow>& refused) {
    // Each refused row is marked with "!", shows the full old path and the new name, and gives the
    // reason as plain text in brackets.
    for (const ResultRow& row : refused) {
        out << "! ";
        out.name(row.folder + row.oldName);
        out << " -> ";
        out.name(row.newName);
        out << "  [" << PlainText(row.errorText) << "]\n";
    }
}

const char* const kUndoHelp = R"(zarnex-cli undo, finish - take runs back, finish interrupted ones

Usage: zarnex-cli undo [--dry-run] [--json] [RUN]
       zarnex-cli undo --list [--json]
       zarnex-cli finish [--dry-run] [--json] RUN

Before a run moves its first file it writes a journal beside the protocols
(in the folder Journals of the data folder): every planned move with the
exact old and new name and the identity of the file. So every run can be
taken back later, any number of runs back, also after the program was
closed, killed or the computer lost power in the middle of it.

  undo           takes back the newest run that is not undone yet (undo
                 runs themselves are passed over, so undo after undo goes
                 further back)
  undo RUN       takes back that run; RUN is the name 'undo --list' shows
                 (the name of its protocol without .html); an undo is a
                 run of its own, so the undo of an undo renames again
  undo --list    the runs, newest first: name, time, mode, first folder,
                 files, state (done, interrupted, undone, running)
  finish RUN     carries an interrupted run to its end

A file goes back only if it is still the very file the run renamed (same
inode and birth time, or size) and only onto a free name: a file that is
not the run's is never replaced. Every file that cannot go back is listed
with the reason. An undo writes its own protocol and journal.

When a run was interrupted, every command says so on standard error and
names the two commands that settle it; no file is ever left under a hidden
temporary name by either.

Options:
  -n, --dry-run          show what would move, move nothing
      --json             print the rows as JSON
  -q, --quiet            print only the files that could not move
      --no-protocol      keep no protocol of this undo (its journal stays)
      --lang CODE        language of the messages

Exit status: 0 every file moved (or was already in place), 1 some could
not, 2 usage error or no such run.
)";

} // namespace

QString UndoHelpText() {
    return QString::fromUtf8(kUndoHelp);
}

bool IsUndoHelp(const QStringList& args) {
    const bool help =
        args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"));
    if (IsUndoCommand(args))
        return help;
    // When the first word that is not an option is undo or finish, an -h or --help anywhere
    // counts, as in "--json undo -h". Otherwise only the exact pair "help undo" or "help finish"
    // at the start counts.
    return args.size() >= 2 && args[0] == u"help" && (args[1] == u"undo" || args[1] == u"finish");
}

namespace {
// The switches of undo and finish, read by the parser and the completions.
struct UndoSwitch {
    const char* name;
    char shortName; // 0: none
    // The flag of UndoRequest that the switch sets to true, through a pointer to member.
    bool UndoRequest::*member;
    // True keeps the switch from finish, both when parsing and when completing.
    bool undoOnly;
};
constexpr UndoSwitch kUndoSwitches[] = {
    {"list", 0, &UndoRequest::list, true},
    {"dry-run", 'n', &UndoRequest::dryRun, false},
    {"json", 0, &UndoRequest::json, false},
    {"quiet", 'q', &UndoRequest::quiet, false},
    {"no-protocol", 0, &UndoRequest::noProtocol, false},
};

const UndoSwitch* FindUndoSwitch(const QString& arg) {
    for (const UndoSwitch& s : kUndoSwitches) {
        // Only the exact long form "--name" or a lone two-character "-x" matches. Bundled short
        // switches such as "-nq" are not split, so they fall through to the unknown-option error.
        if ((arg.startsWith(u"--") && arg.mid(2) == QLatin1String(s.name)) ||
            (s.shortName && arg.size() == 2 && arg[0] == u'-' &&
             arg[1] == QLatin1Char(s.shortName)))
            return &s;
    }
    return nullptr;
}
} // namespace

QStringList UndoCommandOptions(const QString& command) {
    QStringList names;
    // Any other command gets an empty list. For finish the list drops --list, giving dry-run,
    // json, quiet, no-protocol.
    if (command != u"undo" && command != u"finish")
        return names;
    for (const UndoSwitch& s : kUndoSwitches)
        if (command == u"undo" || !s.undoOnly)
            names << QLatin1String(s.name);
    return names;
}

QString UndoOptionShortName(const QString& option) {
    for (const UndoSwitch& s : kUndoSwitches)
        if (option == QLatin1String(s.name) && s.shortName)
            return QString(QLatin1Char(s.shortName));
    return {};
}

bool IsUndoCommand(const QStringList& args) {
    // Leading arguments that start with '-' are skipped; the first other argument alone decides.
    for (const QString& a : args) {
        if (a.startsWith(u'-'))
            continue;
        return a == u"undo" || a == u"finish";
    }
    return false;
}

// Arguments are read in one pass. The first word that is not an option is the command and sets
// finish. The second word is the run, and a third is an error. "--lang" as the last argument has
// no value to take, so it falls through to the unknown-option error. After the pass, finish
// requires a run, --list excludes a run, finish and --dry-run, and a language containing '/' is
// refused.
std::optional<UndoRequest> ParseUndoCommand(const QStringList& args, QString& error) {
    UndoRequest r;
    bool commandSeen = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (const UndoSwitch* s = FindUndoSwitch(a))
            r.*(s->member) = true;
        else if (a == u"--lang" && i + 1 < args.size())
            r.language = args[++i].toLower();
        else if (a.startsWith(u"--lang="))
            r.language = a.mid(7).toLower();
        else if (a.startsWith(u'-')) {
            // The error names the command seen so far, so an unknown option before the command
            // word is reported as undo's.
            error = QStringLiteral("unknown option '%1' for %2")
                        .arg(a, r.finish ? QStringLiteral("finish") : QStringLiteral("undo"));
            return std::nullopt;
        } else if (!commandSeen) {
            commandSeen = true;
            r.finish = a == u"finish";
        } else if (r.run.isEmpty()) {
            r.run = a;
        } else {
            error = QStringLiteral("one run at a time ('%1' and '%2')").arg(r.run, a);
            return std::nullopt;
        }
    }
    if (r.finish && r.run.isEmpty()) {
        error =
            QStringLiteral("finish needs the run to finish (zarnex-cli undo --list shows them)");
        return std::nullopt;
    }
    if (r.list && (!r.run.isEmpty() || r.finish || r.dryRun)) {
        error = QStringLiteral("--list takes no run and no --dry-run");
        return std::nullopt;
    }
    if (r.language.contains(u'/')) {
        error = QStringLiteral("invalid value '%1' for --lang").arg(r.language);
        return std::nullopt;
    }
    return r;
}

int RunUndoCommand(const UndoRequest& request, const MessageTable& messages, bool writeProtocol,
                   const QLocale& locale, OverwriteAsker& asker) {
    // The run list is read once and serves both --list and the choice of the run.
    const std::vector<RunEntry> runs = ListRuns();
    if (request.list) {
        OutputWriter out(STDOUT_FILENO);
        WriteRunList(out, runs, request.json);
        // An empty list is noted on standard error only in text form. JSON output stays a valid
        // empty array on standard output.
        if (runs.empty() && !request.json)
            PrintError(QStringLiteral("No runs recorded\n"));
        return kOk;
    }
    std::optional<RunEntry> run =
        request.run.isEmpty() ? NewestToUndo(runs) : FindRun(runs, request.run);
    if (!run) {
        Error(request.run.isEmpty()
                  ? QStringLiteral("no run to undo (zarnex-cli undo --list shows the runs)")
                  : QStringLiteral("no run '%1' (zarnex-cli undo --list shows the runs)")
                        .arg(request.run));
        return kRefused;
    }
    // A running run is refused for both undo and finish, and finish also needs the run to be
    // interrupted.
    if (run->state == RunState::Running) {
        Error(QStringLiteral("run %1 is still going on").arg(run->head.stem));
        return kRefused;
    }
    if (request.finish && run->state != RunState::Interrupted) {
        Error(QStringLiteral("run %1 was not interrupted; there is nothing to finish")
                  .arg(run->head.stem));
        return kRefused;
    }
    QString error;
    const std::optional<Journal> journal = ReadJournal(run->head.path, error);
    if (!journal) {
        Error(QStringLiteral("cannot read the journal of run %1: %2").arg(run->head.stem, error));
        // A journal that cannot be read returns 1, not 2, because the run itself was found.
        return kSomeFailed;
    }
    const Direction direction = request.finish ? Direction::Forward : Direction::Back;
    // Journal kinds up to Individual are turned into RenameMode by their numeric value. Any later
    // kind, such as an undo or finish run, is shown as Individual.
    const RenameMode mode = journal->kind <= RunKind::Individual ? RenameMode(int(journal->kind))
                                                                 : RenameMode::Individual;
    // A dry run compares the journal with the files as they are now and plans the moves. It needs
    // no Job and moves nothing.
    if (request.dryRun) {
        const JournalInspection found = InspectJournal(*journal);
        const ReturnRows plan = PlanReturn(*journal, found, direction, messages);
        OutputWriter out(STDOUT_FILENO);
        if (request.json) {
            // The rows that would move; those that cannot stand as failures.
            RunResult refused;
            // In JSON the refused rows are wrapped as a RunResult whose failure count equals their
            // number, so they print in the failure shape after the preview.
            refused.rows = plan.refused;
            refused.failureCount = int(plan.refused.size());
            WritePreview(out, plan.rows, mode, true);
            if (!plan.refused.empty())
                WriteRunResult(out, RunReport{refused, mode, QString(), {}, false}, true);
        } else {
            WritePreview(out, plan.rows, mode, false);
            WriteRefused(out, plan.refused);
        }
        out.flush();
        // The summary goes to standard error, so standard output holds only rows. Standard output
        // is flushed first so the two appear in order.
        if (!request.json)
            PrintError(QStringLiteral("\n%1 file(s) would move back, %2 cannot, %3 already in "
                                      "place (dry run of %4 %5)\n")
                           .arg(plan.rows.size())
                           .arg(plan.refused.size())
                           .arg(plan.inPlace)
                           .arg(request.finish ? QStringLiteral("finish") : QStringLiteral("undo"),
                                run->head.stem));
        return plan.refused.empty() ? kOk : kSomeFailed;
    }

    Job job(messages);
    // A signal from now on sets the job's cancel flag, which lets ReturnRun stop between files.
    SetInterruptTarget(&job.cancelFlag());
    RunRequest runRequest;
    // --no-protocol drops only the protocol. The journal of this run is still written.
    runRequest.writeProtocol = writeProtocol && !request.noProtocol;
    runRequest.locale = locale;
    const RunOutcome outcome = ReturnRun(*journal, direction, runRequest, asker, job);
    const RunResult& result = outcome.result;
    // A journal failure returns before any rows are printed.
    if (!result.journalError.isEmpty()) {
        Error(PlainText(messages.text(Msg::JournalFailed)).trimmed() + QLatin1Char(' ') +
              result.journalError);
        return kSomeFailed;
    }
    {
        OutputWriter out(STDOUT_FILENO);
        WriteRunResult(out,
                       RunReport{result, mode,
                                 PlainText(RunSummaryText(messages, result)).simplified(),
                                 outcome.protocol, request.quiet},
                       request.json);
        out.flush();
    }
    // A failed protocol gives 1 even when every file moved.
    if (!outcome.protocol.error.isEmpty()) {
        Error(QStringLiteral("the protocol could not be written: %1").arg(outcome.protocol.error));
        return kSomeFailed;
    }
    // An interrupted run exits with the shell's convention of 128 plus the signal number, so
    // SIGINT (2) gives 130.
    if (WasInterrupted())
        return 128 + InterruptSignal();
    return result.failureCount > 0 || result.stopped ? kSomeFailed : kOk;
}

void WarnAboutInterruptedRuns() {
    // This quick check comes first, so the run list is read only when an interrupted run is
    // possible.
    if (!AnyRunMayBeInterrupted())
        return;
    for (const RunEntry& run : ListRuns()) {
        if (run.state != RunState::Interrupted)
            continue;
        PrintError(QStringLiteral("zarnex-cli: the renaming run %1 of %2 in %3 was interrupted; "
                                  "'zarnex-cli undo %1' takes it back, 'zarnex-cli finish %1' "
                                  "carries it to its end\n")
                       .arg(run.head.stem, WhenText(run.head), FolderText(run.head)));
    }
}

} // namespace zarnex
