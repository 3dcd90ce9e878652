/*
 * Carries a run to disk: the journal opens before anything moves, RenameRun renames with it
 * attached, refused rows join the failures, the protocol is written under the journal's stem, and
 * the journal's end is marked last. A run refused for a question discards its journal.
 */
#include "run/recorded_run.h"

#include <QDateTime>

namespace zarnex {

RunOutcome RunRecorded(const std::vector<PreviewRow>& rows, const RecordedRunKind& what,
                       const RunRequest& request, OverwriteAsker& asker, Job& job,
                       std::vector<ResultRow> refused) {
    RunOutcome out;
    const MessageTable& m = job.messages();
    JournalWriter journal;
    QString error;
    // When the journal cannot open, the result is marked stopped and no rename is attempted.
    if (!journal.open(JournalFolderFor(request.protocolFolder), what.kind, what.parent, error)) {
        out.result.stopped = true;
        out.result.journalError = error;
        return out;
    }
    out.journal = journal.path();
    RunSettings settings{what.mode, request.overwrite, what.listedFolders,
                         &journal,  what.expected,     what.expectedJustRead};
    settings.noOneToAsk = request.noOneToAsk;
    out.result = RenameRun(rows, settings, m, asker, job.cancelFlag(), job.progress());
    if (!out.result.refusedForQuestion.isEmpty()) {
        // Nothing moved: no record of a run that did not take place.
        journal.discard();
        out.journal.clear();
        return out;
    }
    if (!refused.empty()) {
        out.result.failureCount += int(refused.size());
        // Refused rows go in at the index of the run's own failure count: 3 failures and 2 refused
        // put them at 3.
        out.result.rows.insert(
            out.result.rows.begin() + (out.result.failureCount - int(refused.size())),
            std::make_move_iterator(refused.begin()), std::make_move_iterator(refused.end()));
    }
    // A journal error skips both the protocol and the end mark.
    if (!out.result.journalError.isEmpty()) {
        return out;
    }
    // A stopped run still leaves its record: every file it renamed is in the protocol.
    if (request.writeProtocol) {
        const QStringList captions{m.text(Msg::ColumnFolder), m.text(Msg::ColumnOldName),
                                   m.text(Msg::ColumnNewName), m.text(Msg::ColumnError)};
        out.protocol =
            WriteProtocol(out.result, what.title, m, captions, QDateTime::currentDateTime(),
                          request.protocolFolder, request.locale, journal.stem());
    }
    // The counts include the refused rows.
    journal.end(out.result.successCount, out.result.failureCount);
    return out;
}

} // namespace zarnex
