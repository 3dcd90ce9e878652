#pragma once

// One road for every front end. The whole of a rename, as a newcomer would
// read it (the command line walks it just so; the window walks the same steps
// at different moments, each marked step on a worker thread):
//
//   RunOutcome RenameAll(const QStringList& ticked, const ModeOptions& options,
//                        const MessageTable& texts, OverwriteAsker& asker) {
//       RenamePipeline pipeline(ModeOf(options));
//       if (!pipeline.checkTemplate(options).accepted)          // options page, forward
//           return {};
//       Job list(texts);
//       pipeline.listSelection(ticked, list);                  // selection page, forward (worker)
//       Job build(texts);
//       PreviewOutcome preview = pipeline.buildPreview(options, build);   // preview (worker)
//       pipeline.checkPlan(preview.rows);                      // before the start (worker)
//       Job run(texts);
//       return pipeline.run(preview.rows, RunRequest{}, asker, run);      // result (worker)
//   }
//
// Between those steps the window asks sample() for the live sample line (worker),
// renumber() after a drag in the Numbering preview (UI thread), and
// buildPreview() again for another Numbering order or changed options: the
// pipeline keeps the order and the facts of its files, so only names are made
// anew. One pipeline serves one wizard; its steps never run at the same time,
// and only renumber() and checkTemplate() may run beside one.

#include "base/progress.h"
#include "naming/camera_dates.h"
#include "naming/sort_order.h"
#include "run/folder_table.h"
#include "run/job.h"
#include "run/mode.h"
#include "run/power_options.h"
#include "run/protocol.h"
#include "run/rename_run.h"
#include "run/rows.h"

#include <QLocale>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace zarnex {

class DiskFolderView;
class FactsCache;
struct PlanMemo;
struct ReusablePreviewMemory;

struct ListOutcome {
    qint64 fileCount = 0;       // 0: show the nothing-selected message (Msg::NothingSelected*)
    int leastDigits = 1;        // digits of the file count (the Numbering digits field's floor)
    QStringList skippedFolders; // folders that could not be read; their files are left out
    QStringList skippedEntries; // ticked paths that are missing or neither file nor folder
    bool stopped = false;       // cancelled: the file list is left as it was
};

// The live sample of the options page: the first file of the list renamed.
struct SampleName {
    QString oldName; // file name of the sample file; empty when the list is empty
    QString newName; // its new name, or the mode's no-value message
    bool noValue = false;
};

struct PreviewOutcome {
    std::vector<PreviewRow> rows; // in preview order; a stop keeps the rows built so far
    bool stopped = false;
};

// What the check of the plan found; it flags the rows themselves.
struct PlanOutcome {
    qint64 noValueRows = 0; // rows the run will leave alone for lack of a value
    // The first target (folder + new name) the overwrite question may come up
    // for: a file outside the run, or the file itself under its own name. Empty: none.
    QString firstAsked;
};

struct RunRequest {
    OverwriteMode overwrite = OverwriteMode::Ask; // the standing answer at the start
    bool writeProtocol = true;                    // the CreateProtocols setting
    QString protocolFolder;                       // empty: ProtocolFolder(); journals beside it
    QLocale locale;                               // the messages' language (month name)
    bool noOneToAsk = false;                      // see RunSettings
};

struct RunOutcome {
    RunResult result;         // result rows (failures first) and totals
    ProtocolOutcome protocol; // the protocol written, or why not (empty when none was asked)
    QString journal;          // the run's journal; empty when none could be made
};

class RenamePipeline {
public:
    explicit RenamePipeline(RenameMode mode);
    ~RenamePipeline();
    RenamePipeline(const RenamePipeline&) = delete;
    RenamePipeline& operator=(const RenamePipeline&) = delete;

    const ModeDescriptor& mode() const { return *m_mode; }

    // A front end that builds one preview and runs it (the command line) says
    // so before the listing: then nothing is spent on noticing files that
    // change before a second build.
    void setSingleBuild(bool single);

    // Selection page forward (worker thread): the ticked entries, in tick
    // order, become the file list. Progress: files found so far, total 0,
    // the folder in hand. A stop leaves the previous list.
    ListOutcome listSelection(const QStringList& tickedEntries, Job& job);
    // The file list as it stands (also to set one without a listing).
    const QStringList& files() const { return m_files; }
    void setFiles(QStringList files);
    int leastDigits() const;

    // Options page (worker thread): the new name of the first file of the list
    // for these options. Reads only that file's facts, and keeps them; a stop
    // cuts a long read (a digest) short and keeps nothing of it.
    SampleName sample(const ModeOptions& options, Job& job);

    // Options page forward (any thread): ok, or the message dialog to show.
    TemplateCheck checkTemplate(const ModeOptions& options) const {
        if (TemplateCheck pattern = CheckReplacePattern(options); !pattern.accepted)
            return pattern;
        return m_mode->checkTemplate(options);
    }

    // Preview page (worker thread): the rows for the options. order counts
    // only where the mode lets the user order (Numbering). Progress: rows of N.
    PreviewOutcome buildPreview(const ModeOptions& options, Job& job,
                                PreviewSortOrder order = PreviewSortOrder::NameAscending);
    // Rows of an earlier preview that nothing shows any more (worker thread,
    // before the next build): that build writes into their memory.
    void takeBack(std::vector<PreviewRow> rows);
    // After the user dragged rows of a Numbering preview (UI thread): the rows
    // in [first, last), the only ones whose places changed.
    void renumber(std::vector<PreviewRow>& rows, const NumberOptions& options, size_t first = 0,
                  size_t last = SIZE_MAX) const;

    // Before the start (worker thread): flags every row the run would refuse
    // or that needs the user's eye; the window colours the rows by their flags.
    // Folders found unchanged since the last check are not listed again.
    PlanOutcome checkPlan(std::vector<PreviewRow>& rows);

    // The run (worker thread): renames the rows, asks asker (on this thread)
    // when a target is taken, writes the protocol and gives the totals.
    // Progress: rows of N, the file in hand.
    RunOutcome run(const std::vector<PreviewRow>& rows, const RunRequest& request,
                   OverwriteAsker& asker, Job& job) const;

private:
    const ModeDescriptor* m_mode;
    QStringList m_files;
    ListedFolders m_listedFolders; // as the last listing found them; empty for files set otherwise
    // Order once, name many: the facts of the files and the orders made of
    // them, kept until the file list changes (facts of changed files are read again).
    std::unique_ptr<FactsCache> m_facts;
    FolderTable m_folders;
    struct KeptOrder {
        std::vector<quint32> places;
        std::vector<ShotTimeSource> shots; // capture orders: where each file's time came from
    };
    std::map<std::pair<PreviewSortOrder, bool>, KeptOrder> m_orders; // (order, natural)
    std::vector<quint32> m_naturalRanks; // NaturalListRanks of the files, once asked for
    std::unique_ptr<ReusablePreviewMemory> m_reusedMemory;
    // The folders as the last check of the plan found them, and what it
    // found of its rows' present names.
    std::unique_ptr<DiskFolderView> m_checkView;
    std::unique_ptr<PlanMemo> m_checkMemo;
};

// The totals line of a run as the window shows it (with the messages' markup):
// message 34 + successes + 35 + failures + 36, each count with its singular
// form where it is 1; failures count without the files left as they were
// (not overwritten), which follow with their own text, then the files whose
// new names were their names (unchanged, counted apart); a stopped run says
// how many files it left untouched. Each front end composes its own.
QString RunSummaryText(const MessageTable& messages, const RunResult& result);

// The message dialog of a refused template, as title and content texts.
struct MessageDialogTexts {
    QString title;
    QString content; // the texts joined by CRLF CRLF
};
MessageDialogTexts TemplateRefusalTexts(const MessageTable& messages, const TemplateCheck& check);
// The words and place of a refused regular expression (message 152).
QString PatternErrorText(const MessageTable& messages, const TemplateCheck& check);

} // namespace zarnex
