#include "naming/sort_order.h"

#include "naming/facts_source.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace zarnex {

namespace {

char16_t Fold(char16_t c) {
    return (c >= u'a' && c <= u'z') ? char16_t(c - 32) : c;
}

bool Cancelled(const CancelFlag* cancel) {
    return cancel && cancel->load();
}

} // namespace

int CompareFoldedOrdinal(QStringView a, QStringView b) {
    const qsizetype n = std::min(a.size(), b.size());
    const char16_t* pa = a.utf16();
    const char16_t* pb = b.utf16();
    qsizetype i = 0;
    // Names in one folder often share long prefixes; equal code units stay
    // equal after folding, so skip them four at a time.
    for (; i + 4 <= n; i += 4) {
        quint64 x, y;
        std::memcpy(&x, pa + i, sizeof x);
        std::memcpy(&y, pb + i, sizeof y);
        if (x != y)
            break;
    }
    for (; i < n; ++i) {
        if (pa[i] == pb[i])
            continue;
        const char16_t x = Fold(pa[i]);
        const char16_t y = Fold(pb[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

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
