#pragma once

#include "base/progress.h"
#include "run/folder_view.h"
#include "run/rows.h"

#include <QString>

#include <vector>

namespace zarnex {

class JournalWriter;
class MessageTable;
struct FileIdentity;

// The standing answer to the overwrite question.
enum class OverwriteMode { Ask = 0, All = 1, None = 2 };

// The five answers of the overwrite question, in the order of its buttons.
enum class OverwriteAnswer { OverwriteThis, OverwriteAll, SkipThis, SkipAll, CancelRun };

// Puts the overwrite question to the user. Called on the thread that runs the
// rename; a front end with a window blocks here until the user has answered.
// Each front end words the question in its own way.
class OverwriteAsker {
public:
    virtual ~OverwriteAsker() = default;
    // target: folder + new name, as a user reads it.
    virtual OverwriteAnswer ask(const QString& target) = 0;
};

struct RunResult {
    // Failures first in the order they happened, then successes, then unchanged rows.
    std::vector<ResultRow> rows;
    int successCount = 0;
    int failureCount = 0;
    int unchangedCount = 0;         // rows whose new name was their name: no move, no failure
    int untouchedCount = 0;         // rows a stopped run did not come to (no result row)
    bool stopped = false;           // ended by the cancel flag or the cancel answer
    bool cancelledByAnswer = false; // the cancel answer of the overwrite question ended it
    QString journalError;           // the journal could not be written, so nothing moved
    // With RunSettings::noOneToAsk: the target (folder and name) of the first
    // question the run would have asked; nothing moved.
    QString refusedForQuestion;
};

struct RunSettings {
    RenameMode mode = RenameMode::Numbering;
    OverwriteMode overwrite = OverwriteMode::Ask; // standing answer at the start
    // The folders as the listing found them: a row whose folder is no longer
    // that folder fails. None: folders are taken as they are found now.
    const ListedFolders* listedFolders = nullptr;
    // Where the planned moves are written, durably, before the first file
    // moves; nothing moves when they cannot be. None: no journal.
    JournalWriter* journal = nullptr;
    // Per row: the file the row is to move (an undo moves back only the file
    // the run moved); an invalid identity or none: any file of the old name.
    const std::vector<FileIdentity>* expected = nullptr;
    // Set when expected was read off the disk just before the run, at the
    // rows' old names: the journal takes those identities as they are instead
    // of reading every file a second time.
    bool expectedJustRead = false;
    // Nobody can answer the overwrite question (no terminal): when the plan
    // would ask it, nothing moves and the result names the first target.
    bool noOneToAsk = false;
};

// Renames every preview row inside its folder. Never replaces a file unless
// the overwrite answer allowed it. The caller clears cancel before it starts
// the run, so that a stop asked for before the first row is not lost.
RunResult RenameRun(const std::vector<PreviewRow>& rows, const RunSettings& settings,
                    const MessageTable& messages, OverwriteAsker& asker, CancelFlag& cancel,
                    const ProgressFn& progress = {});

} // namespace zarnex
