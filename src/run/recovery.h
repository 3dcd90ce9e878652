#pragma once

#include "run/journal.h"
#include "run/pipeline.h"

#include <QString>

#include <optional>
#include <vector>

namespace zarnex {

// Runs as their journals record them, where their files are now, and the runs
// that take them back (undo) or carry an interrupted one to its end (finish).
// Both are planned runs over the rows of the journal, through the same
// planner, with their own journal and protocol.

enum class RunState {
    Done,        // ended, or an interrupted run finished since
    Interrupted, // cut short (a crash, a kill, a power loss); neither undone nor finished
    Running,     // a run going on now holds its journal
    Undone,      // taken back by a run that is not itself undone
};
QString RunStateWord(RunState state); // done, interrupted, running, undone

struct RunEntry {
    JournalHead head;
    RunState state = RunState::Done;
};

// The runs whose journals lie beside protocolFolder (ProtocolFolder() when
// empty), newest first. Journals cut before their moves were all written are
// left out: nothing moved by them.
std::vector<RunEntry> ListRuns(const QString& protocolFolder = QString());

// False when every journal records the end of its run (or its finish), so
// that none can be interrupted: a look at the last bytes of each, which every
// start of the command line can afford. True when one may be (ListRuns tells).
bool AnyRunMayBeInterrupted(const QString& protocolFolder = QString());

// The run named by its name (the stem of its protocol and journal), or by the
// path of either file.
std::optional<RunEntry> FindRun(const std::vector<RunEntry>& runs, const QString& name);

// The newest run that is neither undone nor going on, leaving undo runs aside
// (so that undo after undo goes further back); none when there is none.
std::optional<RunEntry> NewestToUndo(const std::vector<RunEntry>& runs);

enum class FileAt : quint8 {
    NewName,
    OldName,
    Temporary,
    Replaced, // not found, and another file holds its new or old name
    Missing,
    FolderChanged,
};

// Where each planned move's file is now, found by its identity.
struct JournalInspection {
    std::vector<FileAt> at;            // per move of the journal
    std::vector<QByteArray> temporary; // per move: the hidden name it is under, when Temporary
    // Per move: the file as found where it is (NewName, OldName, Temporary).
    std::vector<FileIdentity> identity;
    int atNew = 0, atOld = 0, atTemporary = 0, lost = 0; // lost: any other place
};
JournalInspection InspectJournal(const Journal& journal);

enum class Direction { Back, Forward }; // undo, finish

// The rows of an undo or a finish: every file not yet where the direction
// wants it, from where it is now; files that cannot be moved stand in refused
// with the reason.
struct ReturnRows {
    std::vector<PreviewRow> rows;
    std::vector<FileIdentity> expected; // per row: the run's file as the inspection found it
    ListedFolders folders;              // the run's folders as the journal knows them
    std::vector<ResultRow> refused;
    int inPlace = 0; // files already where the direction wants them
};
ReturnRows PlanReturn(const Journal& journal, const JournalInspection& found, Direction direction,
                      const MessageTable& messages);

// Undoes or finishes the run of journal: plans, runs (never replacing a
// file), writes the protocol and journal of this run, and marks the journal
// of the run it worked on.
RunOutcome ReturnRun(const Journal& journal, Direction direction, const RunRequest& request,
                     OverwriteAsker& asker, Job& job);

} // namespace zarnex
