#include "run/preview.h"

#include "i18n/message_table.h"
#include "naming/builders.h"
#include "naming/name_rules.h"

#include <QHash>

namespace zarnex {
namespace {

bool Cancelled(const CancelFlag& cancel) {
    return cancel.load(std::memory_order_relaxed);
}

// Fills rows from paths in their final order. Rows of one folder share one
// folder text, so a preview of a million files holds each folder once.
template <typename NameOf>
std::vector<PreviewRow> BuildRows(const QStringList& paths, PreviewContext& ctx, NameOf nameOf) {
    std::vector<PreviewRow> rows;
    rows.reserve(size_t(paths.size()));
    QHash<QStringView, QString> folders;
    const qint64 total = paths.size();
    for (qint64 j = 0; j < total; ++j) {
        if (Cancelled(ctx.cancel))
            break;
        const QString& path = paths[j];
        const qsizetype slash = path.lastIndexOf(u'/');
        const QStringView folderView = QStringView(path).left(slash + 1);
        auto folder = folders.constFind(folderView);
        if (folder == folders.constEnd())
            folder = folders.insert(folderView, folderView.toString());
        rows.push_back({*folder, path.mid(slash + 1), nameOf(path, j)});
        if (ctx.progress)
            ctx.progress(j + 1, total, path);
    }
    return rows;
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
    return BuildRows(Sorted(files, PreviewSortOrder::NameAscending, ctx), ctx,
                     [&](const QString& path, qint64) {
                         return BuildTagName(path, options, ctx.facts, ctx.messages);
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
