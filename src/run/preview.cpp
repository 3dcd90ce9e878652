#include "run/preview.h"

#include "i18n/message_table.h"
#include "naming/builders.h"
#include "naming/name_rules.h"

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

// The names of paths built by several threads at once, in chunks taken in turn.
// A tag costs an open, two small reads and a close: kernel work that grows
// with the number of files and that a second core shares. Progress is reported
// on the calling thread only. Returns how many leading names are built: all,
// unless a stop left a chunk unfinished.
template <typename NameOf>
qint64 NamesInParallel(const QStringList& paths, PreviewContext& ctx, int threads,
                       std::vector<QString>& names, NameOf nameOf) {
    const qint64 total = paths.size();
    const qint64 chunks = (total + kParallelChunk - 1) / kParallelChunk;
    names.assign(size_t(total), QString());
    std::vector<char> finished(size_t(chunks), 0); // one writer per element
    std::atomic<qint64> next{0};
    std::atomic<qint64> built{0};
    const auto work = [&](bool reports) {
        for (qint64 c = next.fetch_add(1); c < chunks; c = next.fetch_add(1)) {
            const qint64 end = std::min(total, (c + 1) * kParallelChunk);
            qint64 j = c * kParallelChunk;
            for (; j < end && !Cancelled(ctx.cancel); ++j)
                names[size_t(j)] = nameOf(paths[j]);
            if (j < end)
                return;
            finished[size_t(c)] = 1;
            const qint64 now = built.fetch_add(end - c * kParallelChunk) + end - c * kParallelChunk;
            if (reports && ctx.progress)
                ctx.progress(now, total, paths[end - 1]);
        }
    };
    std::vector<std::thread> helpers;
    for (int t = 1; t < threads; ++t)
        helpers.emplace_back(work, false);
    work(true);
    for (std::thread& helper : helpers)
        helper.join();
    const auto firstOpen = std::find(finished.begin(), finished.end(), 0);
    const qint64 done = std::min(total, qint64(firstOpen - finished.begin()) * kParallelChunk);
    if (done == total && ctx.progress)
        ctx.progress(total, total, paths[total - 1]);
    return done;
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
    const auto nameOf = [&](const QString& path) {
        return BuildTagName(path, options, ctx.facts, ctx.messages);
    };
    QStringList paths = Sorted(files, PreviewSortOrder::NameAscending, ctx);
    if (ctx.tagReaders <= 1 || paths.size() < 2 * kParallelChunk)
        return BuildRows(paths, ctx, [&](const QString& path, qint64) { return nameOf(path); });

    std::vector<QString> names;
    const qint64 done = NamesInParallel(paths, ctx, ctx.tagReaders, names, nameOf);
    PreviewContext assemble{ctx.facts, ctx.messages, ctx.cancel, {}};
    return BuildRows(
        done, [&](qint64 j) -> const QString& { return paths[j]; }, assemble,
        [&](const QString&, qint64 j) { return std::move(names[size_t(j)]); });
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
                names.push_back(c >= u'a' && c <= u'z' ? char16_t(c - 32) : c);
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
    return BuildRows(
        count, [&](qint64 j) -> const QString& { return files[order[size_t(j)]]; }, ctx,
        [&](const QString& path, qint64 j) {
            return BuildIndividualName(path, order[size_t(j)], count, options, ctx.facts);
        });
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
