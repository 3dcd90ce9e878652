#pragma once

#include "base/progress.h"
#include "naming/camera_dates.h"
#include "naming/options.h"
#include "naming/sort_order.h"
#include "run/mode.h"
#include "run/packed_texts.h"
#include "run/rows.h"

#include <QStringList>

#include <vector>

namespace zarnex {

class FactsCache;
class FactsSource;
struct FolderTable;
class MessageTable;

// Memory one build leaves to the next: fresh memory costs a page fault per
// 4 KiB, and a second build of 100,000 rows from cached facts spent most of
// its time on them.
struct ReusablePreviewMemory {
    std::vector<PreviewRow> rows; // emptied, for their storage
    std::vector<quint32> placeOf;
    std::vector<char> built;
    PackedTexts::SpareBlocks names;

    // Rows of an earlier build that nothing shows any more.
    void takeBack(std::vector<PreviewRow> shown);
    void clear() { *this = ReusablePreviewMemory(); }
};

// Everything a preview build needs besides the options of its mode.
struct PreviewContext {
    FactsSource* facts;           // read when no cache is given
    const MessageTable& messages; // the no-value texts
    CancelFlag& cancel;           // checked between files; a stop keeps the rows built so far
    ProgressFn progress = {};     // n of N while rows are built, always on the calling thread
    // Threads that build names at once where the facts the options read allow
    // it (the mode's namesInParallel). Above 1 the facts source must bear
    // concurrent calls (FileFacts does).
    int readers = 1;
    // When set, facts are read through the cache (file i of the list is its
    // index i) and facts may be null.
    FactsCache* cache = nullptr;
    // The folders of the file list, when known already (else worked out per build).
    const FolderTable* folders = nullptr;
    // Where the build takes its memory from and leaves it, when set.
    ReusablePreviewMemory* reusedMemory = nullptr;
    // The files' places in natural order (NaturalListRanks), when known
    // already (else worked out per build where the options order naturally).
    const std::vector<quint32>* naturalRanks = nullptr;
};

// The order of a preview as places in the file list. Name orders compare the
// A-Z folded file names, then the folders; time orders read each file's time
// once. Equal keys keep the order of the file list. Empty when stopped.
// shotSources, when given, receives for the capture orders where each file's
// time came from (index as in files), and stays empty for the others.
std::vector<quint32> PreviewOrder(const QStringList& files, PreviewSortOrder order,
                                  PreviewContext& ctx, bool natural = false,
                                  std::vector<ShotTimeSource>* shotSources = nullptr);

// Rows for the files in the given order, named by the options' mode. A file
// without value gets the mode's no-value message and the NoValue flag. Rows of
// one folder share one folder text.
std::vector<PreviewRow> NamePreviewRows(const QStringList& files, const std::vector<quint32>& order,
                                        const ModeOptions& options, PreviewContext& ctx);

// Numbering with companion files: the places with the files of one shot
// (same folder, same name before the extension, letter case aside) moved
// together, to the place of the first of them that has a capture or media
// date in shots (where given), else of the first of them.
std::vector<quint32> GroupCompanions(const QStringList& files, const std::vector<quint32>& places,
                                     const FolderTable& folders,
                                     const std::vector<ShotTimeSource>& shots);

// Whether the options treat the files of one shot as one (any mode).
bool GroupsCompanions(const ModeOptions& options);

// Dating and Individual with companion files, after the rows of the grouped
// places are named: every file of a shot but one takes the name of that one
// with its own extension. That one is the first with a value (Dating) or
// with a capture or media date (Individual), else the first.
void NameCompanions(const QStringList& files, const std::vector<quint32>& places,
                    std::vector<PreviewRow>& rows, const ModeOptions& options, PreviewContext& ctx);

// The file count a Numbering name of file i counts its digits from: the
// files of its folder when numbering per folder, else all files. All files
// for the other modes.
qint64 NumberedFileCount(const ModeOptions& options, const FolderTable& folders, qsizetype i);

// NamePreviewRows for the places of an order, with companion files moved
// together and numbered or named as one. shots as PreviewOrder gives them.
std::vector<PreviewRow> NamePreviewRowsOfShots(const QStringList& files,
                                               std::vector<quint32> places,
                                               const std::vector<ShotTimeSource>& shots,
                                               const ModeOptions& options, PreviewContext& ctx);

// Order, then name. Modes without an order of the user's list by name, then folder.
std::vector<PreviewRow> BuildPreview(const QStringList& files, const ModeOptions& options,
                                     PreviewSortOrder order, PreviewContext& ctx);

// After a manual reorder: every row in [first, last) gets the Numbering name
// of its new place; the others keep theirs. Numbering per folder counts the
// places among the rows of each folder, companion files count as one (all
// rows should then be renumbered).
void RenumberPreview(std::vector<PreviewRow>& rows, qint64 fileCount, const NumberOptions& options,
                     size_t first, size_t last);

} // namespace zarnex
