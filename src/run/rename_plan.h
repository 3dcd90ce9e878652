#pragma once

#include "run/folder_view.h"
#include "run/rows.h"

#include <QString>

#include <memory>
#include <vector>

namespace zarnex {

// What a preview row will meet when the run comes to it; bit flags.
enum PlanConflict : unsigned {
    kNoConflict = 0,
    kDuplicateTarget = 1u << 0, // another row of the run has the same new name
    kTakenOutside = 1u << 1,    // an entry that is not part of the run holds the new name
    kInvalidName = 1u << 2,     // the new name cannot be the name of a file here
    kBecomesHidden = 1u << 3,   // the new name starts with a dot, the old one did not
    kHeldInRun = 1u << 4,       // a file of the run that keeps its name holds the new name
};

enum class StepKind {
    Move,          // the row's move, with every check of a single rename
    Exchange,      // the row and `other` swap their names
    ToTemporary,   // opens a cycle: the row's file leaves for a temporary name
    FromTemporary, // closes the cycle the row opened
    Refuse,        // the row fails with `reason` (kDuplicateTarget or kHeldInRun); nothing moves
};

struct PlanStep {
    StepKind kind = StepKind::Move;
    int row = -1;
    int other = -1;      // Exchange
    unsigned reason = 0; // Refuse
};

struct RenamePlan {
    // Every row once (twice for the row that opens and closes a cycle), in the
    // order the run takes them: a file that holds another row's new name moves
    // first; cycles go through a temporary name; unrelated rows keep their order.
    std::vector<PlanStep> steps;
    std::vector<unsigned> conflicts; // per row, PlanConflict flags
    // Per row: the row whose file holds its new name when the run starts, or -1.
    std::vector<int> holder;
    // Per row: the file of its old name when the plan was made (exists false when missing).
    std::vector<FolderView::Entry> sources;
    // Rows at which the overwrite question may come up, in the order of the steps.
    std::vector<int> questions;
};

// Plans the run of the rows over the folders as view shows them. Names are
// compared as the folder's file system compares them; rows without a value
// stay where they are.
RenamePlan PlanRename(const std::vector<PreviewRow>& rows, FolderView& view);

// What a check found of its rows' present names, kept for the next check of
// the same rows over a view that has not changed since (a preview built again
// for other options): that check looks at the new names only.
struct PlanScratch;
struct PlanMemo {
    PlanMemo();
    ~PlanMemo();
    quint64 viewState = 0;                  // FolderView::state() when kept; 0: nothing kept
    std::vector<QString> folders, oldNames; // per row
    std::vector<int> folder;                // per row
    std::vector<QString> folderTexts;
    std::vector<char> folds;   // per folder
    std::vector<char> present; // per row
    std::vector<quint64> oldHash;
    std::vector<quint64> holderSlots;
    std::unique_ptr<PlanScratch> scratch; // working room the next check reuses
};

// The check of the plan against the disk as view shows it (by default, as it is now): sets the
// conflict flags of every row (Duplicate, Taken, InvalidName, BecomesHidden) and returns the first
// target (folder + new name) the overwrite question may come up for, or an empty text. memo: see
// PlanMemo.
QString CheckPlan(std::vector<PreviewRow>& rows, FolderView& view, PlanMemo* memo = nullptr);
QString CheckPlan(std::vector<PreviewRow>& rows);

} // namespace zarnex
