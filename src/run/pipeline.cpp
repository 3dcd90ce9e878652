/*
 * Carries one mode's selection through listing, sample, preview, plan check and run, keeping what
 * it learned between those steps. setFiles installs a listed selection and resets the facts cache,
 * kept orders, natural ranks, reused row memory and the check view whenever the list differs.
 * sample and buildPreview read facts through m_facts and build names with the mode descriptor's
 * functions. Orders are kept per sort order and naturalness until facts are revalidated. checkPlan
 * and run hand rows on to CheckPlan and RunRecorded, and the free functions at the end turn
 * results and template refusals into message texts.
 */
#include "run/pipeline.h"

#include "run/power_options.h"

#include "base/native_name.h"
#include "naming/name_rules.h"
#include "naming/sort_order.h"
#include "run/facts_cache.h"
#include "run/folder_view.h"
#include "run/preview.h"
#include "run/recorded_run.h"
#include "run/rename_plan.h"
#include "run/selection.h"

#include <QDateTime>

#include <algorithm>
#include <thread>

namespace zarnex {
namespace {

// Threads that read facts and build names at once where the mode allows it:
// the system calls per file are kernel work that more cores share; beyond four
// the disk, not the cores, is what waits.
int FactReadingThreads() {
    // hardware_concurrency gives 0 when it cannot tell, which the clamp raises to 1; on 16 cores
    // this gives 4.
    return int(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
}

// Orders by name depend only on the list, not on facts, so revalidation in buildPreview keeps
// them.
bool IsNameOrder(PreviewSortOrder order) {
    return order == PreviewSortOrder::NameAscending || order == PreviewSortOrder::NameDescending;
}

} // namespace

// m_mode points into the static mode table, so it outlives the pipeline.
RenamePipeline::RenamePipeline(RenameMode mode)
    : m_mode(&Describe(mode))
    , m_facts(std::make_unique<FactsCache>())
    , m_reusedMemory(std::make_unique<ReusablePreviewMemory>()) {}

RenamePipeline::~RenamePipeline() = default;

ListOutcome RenamePipeline::listSelection(const QStringList& tickedEntries, Job& job) {
    const ProgressFn progress = job.progress();
    Selection selection = ListSelection(tickedEntries, &job.cancelFlag(), progress);
    ListOutcome out;
    out.skippedFolders = std::move(selection.skippedFolders);
    out.skippedEntries = std::move(selection.skippedEntries);
    // A stopped listing drops its files: m_files and everything built on it stay as they were, and
    // the counts returned describe that earlier list.
    if (job.cancelled()) {
        out.stopped = true;
        out.fileCount = m_files.size();
        out.leastDigits = leastDigits();
        return out;
    }
    // setFiles clears m_listedFolders when the list changes, so the folders must be assigned after
    // it, or they would be lost.
    setFiles(std::move(selection.files));
    m_listedFolders = std::move(selection.folders);
    // Watching a folder costs the kernel a pass over its entries: done here,
    // on the listing's thread, not when the live sample reads the first fact.
    m_facts->takeInChanges();
    // The last progress call reports count of count, marking the listing complete.
    out.fileCount = m_files.size();
    out.leastDigits = leastDigits();
    if (progress)
        progress(out.fileCount, out.fileCount, QString());
    return out;
}

void RenamePipeline::setFiles(QStringList files) {
    // An equal list keeps its facts, orders and check view; listSelection still replaces
    // m_listedFolders afterwards.
    if (files == m_files)
        return; // the same selection listed again keeps what is known of it
    m_listedFolders.clear();
    m_files = std::move(files);
    // Folders are tabulated from the new m_files, so this must follow the assignment above.
    m_folders = TabulateFolders(m_files);
    m_facts->reset(m_files);
    m_orders.clear();
    m_naturalRanks.clear();
    m_reusedMemory->clear();
    m_checkView.reset();
    m_checkMemo.reset();
}

void RenamePipeline::setSingleBuild(bool single) {
    // A single build tells the facts cache not to expect rebuilds, which sends checkPlan down the
    // path that checks only once.
    m_facts->setRebuildsExpected(!single);
}

int RenamePipeline::leastDigits() const {
    return AutoDigitCount(m_files.size());
}

SampleName RenamePipeline::sample(const ModeOptions& options, Job& job) {
    SampleName out;
    if (m_files.isEmpty())
        return out;
    const QString& path = m_files.constFirst();
    out.oldName = TextWithByteEscapes(FileNameOf(path));
    const ModeDescriptor& mode = Describe(options);
    // A changed first file drops every kept order, those by name included, unlike in buildPreview.
    if (m_facts->revalidate(0, path))
        m_orders.clear();
    // Set before the facts are read, so that when both digests are asked for, one read of the file
    // gives both.
    m_facts->setDigestsTogether(mode.digestsTogether(options));
    FactsCache::File facts = m_facts->file(0, &job.cancelFlag());
    std::optional<QString> name =
        mode.name(options, NameInput{path, 0, 0, NumberedFileCount(options, m_folders, 0)}, facts);
    if (name) {
        out.newName = TextWithByteEscapes(*name);
    } else {
        out.noValue = true;
        // Modes without a no-value text show an empty new name.
        out.newName = mode.noValueText ? job.messages().text(*mode.noValueText) : QString();
    }
    return out;
}

PreviewOutcome RenamePipeline::buildPreview(const ModeOptions& options, Job& job,
                                            PreviewSortOrder order) {
    const ModeDescriptor& mode = Describe(options);
    CancelFlag& cancel = job.cancelFlag();
    PreviewOutcome out;
    // Files written since their facts were read are read again, and orders by
    // time made again; orders by name hold as long as the list does.
    if (m_facts->revalidate(m_files, FactReadingThreads(), &cancel) > 0) {
        for (auto it = m_orders.begin(); it != m_orders.end();)
            it = IsNameOrder(it->first.first) ? std::next(it) : m_orders.erase(it);
    }
    m_facts->setDigestsTogether(mode.digestsTogether(options));
    PreviewContext ctx{nullptr,        job.messages(),       cancel,
                       job.progress(), FactReadingThreads(), m_facts.get(),
                       &m_folders,     m_reusedMemory.get()};
    // Modes without a user order always show name-ascending, so at most two orders are kept for
    // them, natural and not.
    if (!mode.userOrder)
        order = PreviewSortOrder::NameAscending;
    const bool natural = OrdersNaturally(options);
    // Ranks are made once per list; setFiles clears them, so a size mismatch means none have been
    // made yet.
    if (natural && m_naturalRanks.size() != size_t(m_files.size()))
        m_naturalRanks = NaturalListRanks(m_files);
    ctx.naturalRanks = natural ? &m_naturalRanks : nullptr;
    auto kept = m_orders.find({order, natural});
    if (kept == m_orders.end()) {
        KeptOrder made;
        made.places = PreviewOrder(m_files, order, ctx, natural, &made.shots);
        // A result that does not place every file is taken as a stopped build; it is not kept, so
        // the next call makes it again.
        if (made.places.size() != size_t(m_files.size())) {
            out.stopped = true;
            return out;
        }
        kept = m_orders.emplace(std::make_pair(order, natural), std::move(made)).first;
    }
    const KeptOrder& shown = kept->second;
    const auto* number = std::get_if<NumberOptions>(&options);
    const bool companions = GroupsCompanions(options);
    // Companion grouping is redone on every build and is not kept with the order.
    const std::vector<quint32> grouped =
        companions ? GroupCompanions(m_files, shown.places, m_folders, shown.shots)
                   : std::vector<quint32>();
    const std::vector<quint32>& places = companions ? grouped : shown.places;
    out.rows = NamePreviewRows(m_files, places, options, ctx);
    if (companions && !job.cancelled()) {
        // Numbering renumbers every row, so the regrouped companions take consecutive numbers; the
        // other modes name companions after their shot.
        if (number)
            RenumberPreview(out.rows, m_files.size(), *number, 0, out.rows.size());
        else
            NameCompanions(m_files, places, out.rows, options, ctx);
    }
    // Shot flags are set only when a shot was recorded for every file; the shot value indexes
    // kShotFlags, so it must be 0, 1 or 2 in that order.
    if (shown.shots.size() == size_t(m_files.size())) {
        constexpr RowFlag kShotFlags[] = {RowFlag::ShotByCapture, RowFlag::ShotByMedia,
                                          RowFlag::ShotByChange};
        for (size_t j = 0; j < out.rows.size(); ++j)
            out.rows[j].set(kShotFlags[int(shown.shots[places[j]])]);
    }
    out.stopped = job.cancelled();
    // Uniqueness is checked against the disk through a fresh view on each build.
    if (!out.stopped && MakesNamesUnique(options)) {
        DiskFolderView view;
        MakeNamesUnique(out.rows, view);
    }
    return out;
}

void RenamePipeline::takeBack(std::vector<PreviewRow> rows) {
    m_reusedMemory->takeBack(std::move(rows));
}

void RenamePipeline::renumber(std::vector<PreviewRow>& rows, const NumberOptions& options,
                              size_t first, size_t last) const {
    // With per-folder or companion numbering one moved row can change numbers outside first..last,
    // so every row is renumbered.
    if (options.perFolder || options.companions) // a moved row renumbers its folder or shot
        first = 0, last = rows.size();
    RenumberPreview(rows, m_files.size(), options, first, last);
}

PlanOutcome RenamePipeline::checkPlan(std::vector<PreviewRow>& rows) {
    PlanOutcome out;
    // Each row without a value adds one.
    for (const PreviewRow& row : rows)
        out.noValueRows += row.noValue();
    if (!m_facts->rebuildsExpected()) {
        // Nothing is checked again: the folders are not held open for it.
        out.firstAsked = CheckPlan(rows);
        return out;
    }
    // The view and memo last until setFiles resets them; the view asks the facts cache for folder
    // stamps to tell which folders changed.
    if (!m_checkView) {
        m_checkView = std::make_unique<DiskFolderView>();
        m_checkView->setFolderStamp(
            [facts = m_facts.get()](const QString& folder) { return facts->folderStamp(folder); });
        m_checkMemo = std::make_unique<PlanMemo>();
    }
    // Changes are taken into the facts cache first, so the view forgets exactly the folders
    // changed since the last check.
    m_facts->takeInChanges();
    m_checkView->forgetChangedFolders();
    out.firstAsked = CheckPlan(rows, *m_checkView, m_checkMemo.get());
    return out;
}

RunOutcome RenamePipeline::run(const std::vector<PreviewRow>& rows, const RunRequest& request,
                               OverwriteAsker& asker, Job& job) const {
    RecordedRunKind what;
    what.mode = m_mode->mode;
    // Relies on RunKind's first four values following RenameMode's order: Numbering, Dating,
    // Tagging, Individual.
    what.kind = RunKind(int(m_mode->mode));
    what.title = m_mode->protocolTitle;
    // Null when no listing supplied folders, for example after an empty or stopped listing.
    what.listedFolders = m_listedFolders.isEmpty() ? nullptr : &m_listedFolders;
    return RunRecorded(rows, what, request, asker, job);
}

QString RunSummaryText(const MessageTable& m, const RunResult& result) {
    const QString notOverwritten = m.text(Msg::TargetExists);
    qsizetype left = 0;
    // Failures whose error is the target-exists text count as left as they were, not as failed: 5
    // failures with 2 of them gives failed 3, left 2.
    for (const ResultRow& row : result.rows)
        if (row.status == RowStatus::Failed)
            left += row.errorText == notOverwritten;
    const qsizetype unchanged = result.unchangedCount;
    const qsizetype failed = result.failureCount - left;
    const auto count = [&m](qsizetype n, Msg many, Msg one) {
        // A pattern with %1 gets the count; one without it, such as a text for a single file, is
        // used as it stands.
        const QString pattern = m.text(n == 1 ? one : many);
        return pattern.contains(QStringLiteral("%1")) ? pattern.arg(n) : pattern;
    };
    QString text = m.text(Msg::SummaryBefore) + QString::number(result.successCount) +
                   m.text(result.successCount == 1 ? Msg::SummaryBetweenOne : Msg::SummaryBetween) +
                   QString::number(failed) +
                   m.text(failed == 1 ? Msg::SummaryAfterOne : Msg::SummaryAfter);
    if (left > 0)
        text += count(left, Msg::SummaryLeftAsTheyWere, Msg::SummaryLeftAsTheyWereOne);
    if (unchanged > 0)
        text += count(unchanged, Msg::SummaryUnchanged, Msg::SummaryUnchangedOne);
    const qsizetype untouched = result.untouchedCount;
    // Files never reached are mentioned only when the run was stopped.
    if (result.stopped && untouched > 0)
        text += count(untouched, Msg::SummaryUntouched, Msg::SummaryUntouchedOne);
    return text;
}

QString PatternErrorText(const MessageTable& messages, const TemplateCheck& check) {
    // The offset is 0-based and shown 1-based: offset 4 appears as 5.
    return messages.text(Msg::PatternWhere)
        .arg(check.patternError, QString::number(check.patternOffset + 1));
}

MessageDialogTexts TemplateRefusalTexts(const MessageTable& messages, const TemplateCheck& check) {
    MessageDialogTexts out;
    out.title = messages.text(check.title);
    for (size_t i = 0; i < check.content.size(); ++i) {
        // Texts are joined by an empty line, CRLF CRLF, with no separator before the first.
        if (i > 0)
            out.content += QStringLiteral("\r\n\r\n");
        out.content += messages.text(check.content[i]);
    }
    // The pattern error is added only when there is a place; Refused sets -1, so plain template
    // refusals get none.
    if (check.patternOffset >= 0)
        out.content += QStringLiteral("\r\n\r\n") + PatternErrorText(messages, check);
    return out;
}

} // namespace zarnex
