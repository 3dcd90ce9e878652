/*
 * Orders the file list for the Numbering preview. It returns the new order as indices into the
 * list, so callers can reorder other data in step. Name orders fold each file name into one shared
 * buffer and compare name first, then folder. Time orders read each file's time once through a
 * callback, which the FactsSource overload builds, and can be cancelled while reading.
 * SortForPreview applies the indices to the list itself. NaturalListRanks re-sorts each folder
 * listing naturally while keeping the list's other order.
 */
#include "naming/sort_order.h"

#include "base/natural_order.h"
#include "facts/facts_source.h"
#include "naming/camera_dates.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace zarnex {

namespace {

bool Cancelled(const CancelFlag* cancel) {
    return cancel && cancel->load();
}

// The name orders: the names, folded, side by side in one buffer, so that
// sorting a million paths reads one compact block instead of a million
// scattered strings (the sort was a quarter of a million-file preview).
std::vector<quint32> SortPlacesByName(const QStringList& files, bool descending, bool natural) {
    const qint64 count = files.size();
    struct Key {
        quint32 offset; // into names
        quint32 length;
        quint32 index; // into files
    };
    std::vector<char16_t> names;
    // Sixteen units per name is only a capacity guess; longer names just grow the buffer.
    names.reserve(size_t(count) * 16);
    std::vector<Key> keys(static_cast<size_t>(count));
    for (qint64 i = 0; i < count; ++i) {
        const QString& path = files[i];
        // With no slash, lastIndexOf gives -1, so start is 0 and the whole path is the name.
        const qsizetype start = path.lastIndexOf(u'/') + 1;
        keys[size_t(i)] = {quint32(names.size()), quint32(path.size() - start), quint32(i)};
        for (qsizetype k = start; k < path.size(); ++k)
            names.push_back(AsciiUpperOf(path[k].unicode()));
    }
    // The name decides first and the folder (with its trailing slash) only on a tie. So "/b/a.txt"
    // and "/a/a.txt" share the name A.TXT, and "/a/" puts the second first when ascending. Natural
    // compares the folded names but the folders as they are.
    const auto compare = [&](const Key& l, const Key& r) {
        const std::u16string_view a(names.data() + l.offset, l.length);
        const std::u16string_view b(names.data() + r.offset, r.length);
        const QString& pl = files[l.index];
        const QString& pr = files[r.index];
        const QStringView folderL = QStringView(pl).left(pl.size() - l.length);
        const QStringView folderR = QStringView(pr).left(pr.size() - r.length);
        if (natural) {
            if (const int c = CompareNatural(QStringView(a.data(), qsizetype(a.size())),
                                             QStringView(b.data(), qsizetype(b.size()))))
                return c;
            return CompareNatural(folderL, folderR);
        }
        if (a != b)
            return a < b ? -1 : 1;
        return CompareFoldedOrdinal(folderL, folderR);
    };
    // Same name and folder under the fold: the file list's order.
    std::stable_sort(keys.begin(), keys.end(), [&](const Key& l, const Key& r) {
        const int c = compare(l, r);
        // Descending flips the comparison rather than the sorted result, so files with equal keys
        // stay in list order both ways.
        return descending ? c > 0 : c < 0;
    });
    std::vector<quint32> order(static_cast<size_t>(count));
    for (size_t j = 0; j < keys.size(); ++j)
        order[j] = keys[j].index;
    return order;
}

// Only the time orders reach here; the two Changed orders take the default branch.
SortTime SortTimeOf(PreviewSortOrder order) {
    switch (order) {
    case PreviewSortOrder::CreatedAscending:
    case PreviewSortOrder::CreatedDescending:
        return SortTime::Created;
    case PreviewSortOrder::CapturedAscending:
    case PreviewSortOrder::CapturedDescending:
        return SortTime::Captured;
    default:
        return SortTime::Changed;
    }
}

bool SortPlacesByTime(const QStringList& paths, PreviewSortOrder order, const TimeOfPlace& timeOf,
                      std::vector<quint32>& places, const CancelFlag* cancel) {
    const SortTime which = SortTimeOf(order);
    const bool descending = order == PreviewSortOrder::CreatedDescending ||
                            order == PreviewSortOrder::ChangedDescending ||
                            order == PreviewSortOrder::CapturedDescending;
    // Cleared first, so a cancelled read leaves places empty.
    places.clear();
    std::vector<qint64> times; // the instants: no hour repeats when clocks go back
    times.reserve(size_t(paths.size()));
    for (qsizetype i = 0; i < paths.size(); ++i) {
        // Cancel is checked before each time is read, so a large list stops within one file of the
        // flag being set.
        if (Cancelled(cancel))
            return false;
        const Timestamp t = timeOf(i, which);
        times.push_back(which == SortTime::Captured ? ChronologicalKey(t) : t.orderKey());
    }
    places.resize(times.size());
    for (size_t i = 0; i < places.size(); ++i)
        places[i] = quint32(i);
    std::stable_sort(places.begin(), places.end(), [&](quint32 l, quint32 r) {
        // Swapping the operands for descending keeps equal times in list order, as the name sort
        // does.
        return descending ? times[r] < times[l] : times[l] < times[r];
    });
    return true;
}

} // namespace

bool SortPlaces(const QStringList& paths, PreviewSortOrder order, FactsSource& facts,
                std::vector<quint32>& places, const CancelFlag* cancel, bool natural) {
    return SortPlaces(
        paths, order,
        [&](qsizetype i, SortTime which) {
            // Captured falls out of the switch to the shot time, which ShotTimeOf reads for the
            // file.
            switch (which) {
            case SortTime::Created:
                return facts.creationTime(paths[i]);
            case SortTime::Changed:
                return facts.changeTime(paths[i]);
            case SortTime::Captured:
                break;
            }
            return ShotTimeOf(paths[i], facts).time;
        },
        places, cancel, natural);
}

bool SortPlaces(const QStringList& paths, PreviewSortOrder order, const TimeOfPlace& timeOf,
                std::vector<quint32>& places, const CancelFlag* cancel, bool natural) {
    places.clear();
    if (Cancelled(cancel))
        return false;
    // Name orders read no times, so they are not checked for cancel after this point.
    if (order == PreviewSortOrder::NameAscending || order == PreviewSortOrder::NameDescending) {
        places = SortPlacesByName(paths, order == PreviewSortOrder::NameDescending, natural);
        return true;
    }
    return SortPlacesByTime(paths, order, timeOf, places, cancel);
}

bool SortForPreview(QStringList& paths, PreviewSortOrder order, FactsSource& facts,
                    const CancelFlag* cancel, bool natural) {
    std::vector<quint32> places;
    if (!SortPlaces(paths, order, facts, places, cancel, natural))
        return false;
    QStringList sorted;
    sorted.reserve(paths.size());
    // Each index appears once in places, so every string is moved out of paths exactly once. On a
    // false return, paths is untouched.
    for (quint32 i : places)
        sorted.append(std::move(paths[qsizetype(i)]));
    paths = std::move(sorted);
    return true;
}

std::vector<quint32> NaturalListRanks(const QStringList& files) {
    std::vector<quint32> order(size_t(files.size()));
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = quint32(i);
    const auto folderOf = [&](qsizetype i) {
        const QString& path = files[i];
        return QStringView(path).left(path.lastIndexOf(u'/') + 1);
    };
    // With "/d/a10", "/d/a2", "/d/a1", the run stops at a1 because folded ordinal puts A2 after
    // A1. The run [a10, a2] sorts naturally to a2, a10. The ranks are then 1, 0, 2.
    for (qsizetype start = 0; start < files.size();) {
        // A folder's listing: paths of one folder in the listing's name order.
        // Files ticked one by one keep the order they were ticked in.
        const qsizetype cut = folderOf(start).size();
        // A run ends at a change of folder or where the paths stop ascending under the folded
        // ordinal compare, which marks files ticked one by one.
        qsizetype end = start + 1;
        while (end < files.size() && folderOf(end) == folderOf(start) &&
               CompareFoldedOrdinal(QStringView(files[end - 1]).mid(cut),
                                    QStringView(files[end]).mid(cut)) <= 0)
            ++end;
        std::stable_sort(order.begin() + start, order.begin() + end, [&](quint32 l, quint32 r) {
            return CompareNatural(QStringView(files[l]).mid(cut), QStringView(files[r]).mid(cut)) <
                   0;
        });
        start = end;
    }
    std::vector<quint32> ranks(order.size());
    // Inverts the order: order maps place to file, ranks maps file to place.
    for (size_t place = 0; place < order.size(); ++place)
        ranks[order[place]] = quint32(place);
    return ranks;
}

} // namespace zarnex
