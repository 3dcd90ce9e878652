#pragma once

#include "i18n/message_ids.h"
#include "run/journal.h"
#include "run/pipeline.h"

#include <QString>

#include <vector>

namespace zarnex {

// What sets one run apart from another on its way to the disk.
struct RecordedRunKind {
    RenameMode mode = RenameMode::Numbering; // of the run, or of the run it undoes
    RunKind kind = RunKind::Numbering;
    Msg title = Msg::ProtocolTitleNumbering; // the protocol's header opens with it
    QString parent;                          // Undo, Finish: the run taken back or carried on
    const ListedFolders* listedFolders = nullptr;
    const std::vector<FileIdentity>* expected = nullptr; // see RunSettings
    bool expectedJustRead = false;                       // see RunSettings
};

// Every run goes this way: its journal made durable before the first move,
// the run, its protocol under the journal's name, its end marked. refused:
// rows that failed before the run (an undo's files that cannot go back); they
// stand among the failures of the result and in the protocol.
RunOutcome RunRecorded(const std::vector<PreviewRow>& rows, const RecordedRunKind& what,
                       const RunRequest& request, OverwriteAsker& asker, Job& job,
                       std::vector<ResultRow> refused = {});

} // namespace zarnex
