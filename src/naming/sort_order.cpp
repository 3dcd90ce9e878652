#include "naming/sort_order.h"

#include "facts/facts_source.h"

#include <algorithm>
#include <vector>

namespace zarnex {

namespace {

bool Cancelled(const CancelFlag* cancel) {
    return cancel && cancel->load();
}

} // namespace

bool SortForPreview(QStringList& paths, PreviewSortOrder order, FactsSource& facts,
                    const CancelFlag* cancel) {
    if (Cancelled(cancel))
        return false;
    const qsizetype count = paths.size();
    std::vector<qsizetype> idx(static_cast<size_t>(count));
    for (qsizetype i = 0; i < count; ++i)
        idx[size_t(i)] = i;

    switch (order) {
    case PreviewSortOrder::NameAscending:
    case PreviewSortOrder::NameDescending: {
        std::vector<qsizetype> slash(static_cast<size_t>(count));
        for (qsizetype i = 0; i < count; ++i)
            slash[size_t(i)] = paths[i].lastIndexOf(u'/');
        const bool descending = order == PreviewSortOrder::NameDescending;
        std::stable_sort(idx.begin(), idx.end(), [&](qsizetype l, qsizetype r) {
            const QStringView a(paths[l]);
            const QStringView b(paths[r]);
            const qsizetype sa = slash[size_t(l)];
            const qsizetype sb = slash[size_t(r)];
            int c = CompareFoldedOrdinal(a.mid(sa + 1), b.mid(sb + 1));
            if (c == 0)
                c = CompareFoldedOrdinal(a.left(sa + 1), b.left(sb + 1));
            return descending ? c > 0 : c < 0;
        });
        break;
    }
    case PreviewSortOrder::CreatedAscending:
    case PreviewSortOrder::CreatedDescending:
    case PreviewSortOrder::ChangedAscending:
    case PreviewSortOrder::ChangedDescending: {
        const bool created = order == PreviewSortOrder::CreatedAscending ||
                             order == PreviewSortOrder::CreatedDescending;
        const bool descending = order == PreviewSortOrder::CreatedDescending ||
                                order == PreviewSortOrder::ChangedDescending;
        std::vector<Timestamp> times;
        times.reserve(size_t(count));
        for (const QString& p : std::as_const(paths)) {
            if (Cancelled(cancel))
                return false;
            times.push_back(created ? facts.creationTime(p) : facts.changeTime(p));
        }
        std::stable_sort(idx.begin(), idx.end(), [&](qsizetype l, qsizetype r) {
            return descending ? times[size_t(r)] < times[size_t(l)]
                              : times[size_t(l)] < times[size_t(r)];
        });
        break;
    }
    default:
        return true;
    }

    if (Cancelled(cancel))
        return false;
    QStringList sorted;
    sorted.reserve(count);
    for (qsizetype i : idx)
        sorted.append(std::move(paths[i]));
    paths = std::move(sorted);
    return true;
}

} // namespace zarnex
