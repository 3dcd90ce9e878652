#include "run/preview.h"

#include "i18n/message_table.h"
#include "naming/builders.h"
#include "run/facts_cache.h"

#include <QHash>

#include <algorithm>
#include <atomic>
#include <thread>

namespace zarnex {
namespace {

bool Cancelled(const CancelFlag& cancel) {
    return cancel.load(std::memory_order_relaxed);
}

// The file name as the tail of the path's own text. The two share one buffer
// (a million rows would otherwise hold every name twice); the tail ends where
// the path ends, so it keeps the path's terminating zero.
QString TailOf(const QString& path, qsizetype start) {
    QString::DataPointer shared = path.data_ptr();
    if (!shared.d)
        return path.mid(start); // raw data: nothing to share
    shared.setBegin(shared.data() + start);
    shared.size -= start;
    return QString(std::move(shared));
}

// A built name as a row takes it: the text, or for a file without a value
// the mode's no-value message and the flag that says so.
struct RowName {
    QString text;
    bool noValue = false;
};
// Fills rows from paths in their final order. Rows of one folder share one
// folder text, so a preview of a million files holds each folder once.
template <typename PathAt, typename NameOf>
std::vector<PreviewRow> BuildRows(qint64 total, PathAt pathAt, PreviewContext& ctx, NameOf nameOf) {
    std::vector<PreviewRow> rows;
    rows.reserve(size_t(total));
    QHash<QStringView, QString> folders;
    for (qint64 j = 0; j < total; ++j) {
        if (Cancelled(ctx.cancel))
            break;
        const QString& path = pathAt(j);
        const qsizetype slash = path.lastIndexOf(u'/');
        const QStringView folderView = QStringView(path).left(slash + 1);
        auto folder = folders.constFind(folderView);
        if (folder == folders.constEnd())
            folder = folders.insert(folderView, folderView.toString());
        RowName newName = nameOf(path, j);
        if (newName.text.capacity() > newName.text.size() + 8)
            newName.text.squeeze(); // builders leave room to grow; a million rows keep it otherwise
        rows.push_back({*folder, TailOf(path, slash + 1), std::move(newName.text),
                        quint8(newName.noValue ? quint8(RowFlag::NoValue) : 0)});
        if (ctx.progress)
            ctx.progress(j + 1, total, path);
    }
    return rows;
}

constexpr qint64 kParallelChunk = 64;

// The names of total files built by several threads at once, in chunks taken
// in turn: reading file facts costs system calls per file, kernel work that
// grows with the number of files and that more cores share. nameOf(j) must be
// safe to call from any thread; progress is reported on the calling thread
// only. Returns how many leading names are built: all, unless a stop left a
// chunk unfinished.
template <typename PathAt, typename NameOf>
qint64 NamesInParallel(qint64 total, PathAt pathAt, PreviewContext& ctx,
                       std::vector<RowName>& names, NameOf nameOf) {
    const qint64 chunks = (total + kParallelChunk - 1) / kParallelChunk;
    names.assign(size_t(total), RowName());
    std::vector<char> finished(size_t(chunks), 0); // one writer per element
    std::atomic<qint64> next{0};
    std::atomic<qint64> built{0};
    const auto work = [&](bool reports) {
        for (qint64 c = next.fetch_add(1); c < chunks; c = next.fetch_add(1)) {
            const qint64 begin = c * kParallelChunk;
            const qint64 end = std::min(total, begin + kParallelChunk);
            qint64 j = begin;
            for (; j < end && !Cancelled(ctx.cancel); ++j)
                names[size_t(j)] = nameOf(j);
            if (j < end)
                return;
            finished[size_t(c)] = 1;
            const qint64 now = built.fetch_add(end - begin) + (end - begin);
            if (reports && ctx.progress)
                ctx.progress(now, total, pathAt(end - 1));
        }
    };
    std::vector<std::thread> helpers;
    for (int t = 1; t < ctx.readers; ++t)
        helpers.emplace_back(work, false);
    work(true);
    for (std::thread& helper : helpers)
        helper.join();
    const auto firstOpen = std::find(finished.begin(), finished.end(), 0);
    const qint64 done = std::min(total, qint64(firstOpen - finished.begin()) * kParallelChunk);
    if (done == total && total > 0 && ctx.progress)
        ctx.progress(total, total, pathAt(total - 1));
    return done;
}

// Rows whose names NamesInParallel builds; the rows themselves are put
// together on the calling thread, in order.
template <typename PathAt, typename NameOf>
std::vector<PreviewRow> BuildRowsInParallel(qint64 total, PathAt pathAt, PreviewContext& ctx,
                                            NameOf nameOf) {
    std::vector<RowName> names;
    const qint64 done = NamesInParallel(total, pathAt, ctx, names, nameOf);
    PreviewContext assemble{ctx.facts, ctx.messages, ctx.cancel, {}, 1, nullptr};
    return BuildRows(done, pathAt, assemble,
                     [&](const QString&, qint64 j) { return std::move(names[size_t(j)]); });
}

bool WorthThreads(const PreviewContext& ctx, qint64 total) {
    return ctx.readers > 1 && total >= 2 * kParallelChunk;
}

} // namespace

std::vector<quint32> PreviewOrder(const QStringList& files, PreviewSortOrder order,
                                  PreviewContext& ctx) {
    std::vector<quint32> places;
    const auto timeOf = [&](qsizetype i, bool created) {
        if (!ctx.cache)
            return created ? ctx.facts.creationTime(files[i]) : ctx.facts.changeTime(files[i]);
        FactsCache::File file = ctx.cache->file(i, &ctx.cancel);
        return created ? file.creationTime(files[i]) : file.changeTime(files[i]);
    };
    if (!SortPlaces(files, order, timeOf, places, &ctx.cancel))
        return {};
    return places;
}

std::vector<PreviewRow> NamePreviewRows(const QStringList& files, const std::vector<quint32>& order,
                                        const ModeOptions& options, PreviewContext& ctx) {
    const ModeDescriptor& mode = Describe(options);
    const qint64 count = files.size();
    const qint64 total = qint64(order.size());
    const QString noValue = mode.noValueText ? ctx.messages.text(*mode.noValueText) : QString();
    const auto pathAt = [&](qint64 j) -> const QString& { return files[order[size_t(j)]]; };
    const auto nameOf = [&](qint64 j) {
        const NameInput file{pathAt(j), j, qint64(order[size_t(j)]), count};
        std::optional<QString> name;
        if (ctx.cache) {
            FactsCache::File facts = ctx.cache->file(file.listIndex, &ctx.cancel);
            name = mode.name(options, file, facts);
        } else {
            name = mode.name(options, file, ctx.facts);
        }
        return name ? RowName{std::move(*name), false} : RowName{noValue, true};
    };
    if (!WorthThreads(ctx, total) || !mode.namesInParallel(options))
        return BuildRows(total, pathAt, ctx, [&](const QString&, qint64 j) { return nameOf(j); });
    return BuildRowsInParallel(total, pathAt, ctx, nameOf);
}

std::vector<PreviewRow> BuildPreview(const QStringList& files, const ModeOptions& options,
                                     PreviewSortOrder order, PreviewContext& ctx) {
    if (!Describe(options).userOrder)
        order = PreviewSortOrder::NameAscending;
    const std::vector<quint32> places = PreviewOrder(files, order, ctx);
    if (places.size() != size_t(files.size()))
        return {};
    return NamePreviewRows(files, places, options, ctx);
}

std::vector<PreviewRow> BuildNumberPreview(const QStringList& files, PreviewSortOrder order,
                                           const NumberOptions& options, PreviewContext& ctx) {
    return BuildPreview(files, options, order, ctx);
}

void RenumberPreview(std::vector<PreviewRow>& rows, qint64 fileCount,
                     const NumberOptions& options) {
    for (size_t i = 0; i < rows.size(); ++i)
        rows[i].newName = BuildNumberName(rows[i].oldName, qint64(i), fileCount, options);
}

std::vector<PreviewRow> BuildDatePreview(const QStringList& files, const DateOptions& options,
                                         PreviewContext& ctx) {
    return BuildPreview(files, options, PreviewSortOrder::NameAscending, ctx);
}

std::vector<PreviewRow> BuildTagPreview(const QStringList& files, const TagOptions& options,
                                        PreviewContext& ctx) {
    return BuildPreview(files, options, PreviewSortOrder::NameAscending, ctx);
}

std::vector<PreviewRow> BuildIndividualPreview(const QStringList& files,
                                               const IndividualOptions& options,
                                               PreviewContext& ctx) {
    return BuildPreview(files, options, PreviewSortOrder::NameAscending, ctx);
}

} // namespace zarnex
