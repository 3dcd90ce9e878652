#include "run/preview.h"

#include "base/ascii_fold.h"
#include "i18n/message_table.h"
#include "naming/builders.h"
#include "naming/name_rules.h"
#include "naming/placeholders.h"

#include <QHash>

#include <algorithm>
#include <atomic>
#include <string_view>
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
        QString newName = nameOf(path, j);
        if (newName.capacity() > newName.size() + 8)
            newName.squeeze(); // builders leave room to grow; a million rows keep it otherwise
        rows.push_back({*folder, TailOf(path, slash + 1), std::move(newName)});
        if (ctx.progress)
            ctx.progress(j + 1, total, path);
    }
    return rows;
}

template <typename NameOf>
std::vector<PreviewRow> BuildRows(const QStringList& paths, PreviewContext& ctx, NameOf nameOf) {
    return BuildRows(
        paths.size(), [&](qint64 j) -> const QString& { return paths[j]; }, ctx, nameOf);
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
                       std::vector<QString>& names, NameOf nameOf) {
    const qint64 chunks = (total + kParallelChunk - 1) / kParallelChunk;
    names.assign(size_t(total), QString());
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
    std::vector<QString> names;
    const qint64 done = NamesInParallel(total, pathAt, ctx, names, nameOf);
    PreviewContext assemble{ctx.facts, ctx.messages, ctx.cancel, {}};
    return BuildRows(done, pathAt, assemble,
                     [&](const QString&, qint64 j) { return std::move(names[size_t(j)]); });
}

bool WorthThreads(const PreviewContext& ctx, qint64 total) {
    return ctx.readers > 1 && total >= 2 * kParallelChunk;
}

// The paths in the order of a preview; empty when stopped while sorting.
QStringList Sorted(const QStringList& files, PreviewSortOrder order, PreviewContext& ctx) {
    QStringList paths = files;
    if (!SortForPreview(paths, order, ctx.facts, &ctx.cancel))
        return {};
    return paths;
}

} // namespace

std::vector<PreviewRow> BuildNumberPreview(const QStringList& files, PreviewSortOrder order,
                                           const NumberOptions& options, PreviewContext& ctx) {
    const qint64 count = files.size();
    return BuildRows(Sorted(files, order, ctx), ctx, [&](const QString& path, qint64 j) {
        return BuildNumberName(path, j, count, options);
    });
}

void RenumberPreview(std::vector<PreviewRow>& rows, qint64 fileCount,
                     const NumberOptions& options) {
    for (size_t i = 0; i < rows.size(); ++i)
        rows[i].newName = BuildNumberName(rows[i].oldName, qint64(i), fileCount, options);
}

std::vector<PreviewRow> BuildDatePreview(const QStringList& files, const DateOptions& options,
                                         PreviewContext& ctx) {
    return BuildRows(Sorted(files, PreviewSortOrder::NameAscending, ctx), ctx,
                     [&](const QString& path, qint64) {
                         return BuildDateName(path, options, ctx.facts, ctx.messages);
                     });
}

std::vector<PreviewRow> BuildTagPreview(const QStringList& files, const TagOptions& options,
                                        PreviewContext& ctx) {
    const QStringList paths = Sorted(files, PreviewSortOrder::NameAscending, ctx);
    const auto nameOf = [&](const QString& path) {
        return BuildTagName(path, options, ctx.facts, ctx.messages);
    };
    if (!WorthThreads(ctx, paths.size()))
        return BuildRows(paths, ctx, [&](const QString& path, qint64) { return nameOf(path); });
    return BuildRowsInParallel(
        paths.size(), [&](qint64 j) -> const QString& { return paths[j]; }, ctx,
        [&](qint64 j) { return nameOf(paths[j]); });
}

std::vector<PreviewRow> BuildIndividualPreview(const QStringList& files,
                                               const IndividualOptions& options,
                                               PreviewContext& ctx) {
    // The rows come by name then folder, but each file keeps the number of its
    // place in the file list; so the order is a permutation of list positions.
    const qint64 count = files.size();
    std::vector<quint32> order(static_cast<size_t>(count));
    {
        // The names, folded, side by side in one buffer: sorting a million
        // paths then reads one compact block instead of a million scattered
        // strings (the sort was a quarter of a million-file preview).
        struct Key {
            quint32 offset; // into names
            quint32 length;
            quint32 index; // into files
        };
        std::vector<char16_t> names;
        names.reserve(size_t(count) * 16);
        std::vector<Key> keys(static_cast<size_t>(count));
        for (qint64 i = 0; i < count; ++i) {
            const QString& path = files[i];
            const qsizetype start = path.lastIndexOf(u'/') + 1;
            keys[size_t(i)] = {quint32(names.size()), quint32(path.size() - start), quint32(i)};
            for (qsizetype k = start; k < path.size(); ++k) {
                const char16_t c = path[k].unicode();
                names.push_back(AsciiUpperOf(c));
            }
        }
        std::stable_sort(keys.begin(), keys.end(), [&](const Key& l, const Key& r) {
            const std::u16string_view a(names.data() + l.offset, l.length);
            const std::u16string_view b(names.data() + r.offset, r.length);
            if (a != b)
                return a < b;
            // Same name under the fold: by folder, else the file list's order.
            const QString& pl = files[l.index];
            const QString& pr = files[r.index];
            return CompareFoldedOrdinal(QStringView(pl).left(pl.size() - l.length),
                                        QStringView(pr).left(pr.size() - r.length)) < 0;
        });
        for (size_t j = 0; j < keys.size(); ++j)
            order[j] = keys[j].index;
    }
    if (Cancelled(ctx.cancel))
        return {};
    const auto pathAt = [&](qint64 j) -> const QString& { return files[order[size_t(j)]]; };
    const auto nameOf = [&](qint64 j) {
        return BuildIndividualName(pathAt(j), order[size_t(j)], count, options, ctx.facts);
    };
    // Image, media and video values come from libraries that are not known to
    // bear reading several files at once; every other family is ours or OpenSSL's.
    const QString detection = DetectionText(options);
    const bool threadSafe = !FamilyRequested(detection, PlaceholderFamily::Image) &&
                            !FamilyRequested(detection, PlaceholderFamily::Media) &&
                            !FamilyRequested(detection, PlaceholderFamily::Video);
    if (!threadSafe || !WorthThreads(ctx, count))
        return BuildRows(count, pathAt, ctx, [&](const QString&, qint64 j) { return nameOf(j); });
    return BuildRowsInParallel(count, pathAt, ctx, nameOf);
}

bool HasNoValueMarker(const PreviewRow& row, RenameMode mode, const MessageTable& messages) {
    int marker = -1;
    if (mode == RenameMode::Dating)
        marker = 18;
    else if (mode == RenameMode::Tagging)
        marker = 19;
    if (marker < 0)
        return false;
    const QString text = messages.text(marker);
    return !text.isEmpty() && row.newName.contains(text, Qt::CaseSensitive);
}

} // namespace zarnex
