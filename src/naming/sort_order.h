#pragma once

#include "base/ascii_fold.h"
#include "base/cancel.h"
#include "facts/timestamp.h"

#include <QStringList>
#include <QStringView>

#include <functional>
#include <vector>

namespace zarnex {

class FactsSource;

// The orders of the Numbering preview, in the order of its choice list.
enum class PreviewSortOrder {
    NameAscending = 0,
    NameDescending = 1,
    CreatedAscending = 2,
    CreatedDescending = 3,
    ChangedAscending = 4,
    ChangedDescending = 5,
    // By when the picture or video was taken: capture date, else media date,
    // else change time.
    CapturedAscending = 6,
    CapturedDescending = 7,
};
constexpr int kPreviewSortOrderCount = 8;

// The time a time order reads of each file.
enum class SortTime { Created, Changed, Captured };

// Sorts paths into the order. Name orders compare the file names, then the
// folders (both descending for NameDescending); natural: digit runs by value. Time orders read each
// file's time once through facts, unreadable times (the zero value) first when ascending; files
// with equal times keep their relative order. When cancel is set while the times are read, the list
// is left as it was and false returned. The order as places in paths; the same order as
// SortForPreview gives. False, places left empty, when cancel is set before or while times are
// read.
bool SortPlaces(const QStringList& paths, PreviewSortOrder order, FactsSource& facts,
                std::vector<quint32>& places, const CancelFlag* cancel = nullptr,
                bool natural = false);
// The same, with the time of paths[i] read through timeOf. Capture times are
// compared by ChronologicalKey, the others by their order keys.
using TimeOfPlace = std::function<Timestamp(qsizetype i, SortTime which)>;
bool SortPlaces(const QStringList& paths, PreviewSortOrder order, const TimeOfPlace& timeOf,
                std::vector<quint32>& places, const CancelFlag* cancel = nullptr,
                bool natural = false);

bool SortForPreview(QStringList& paths, PreviewSortOrder order, FactsSource& facts,
                    const CancelFlag* cancel = nullptr, bool natural = false);

// The place of every file in the file list once the files of each folder
// listing (each run of consecutive paths of one folder in ascending name
// order, as a listing gives them) are in natural order: ranks[i] is the new
// place of files[i]. Files ticked one by one in another order keep it.
std::vector<quint32> NaturalListRanks(const QStringList& files);

} // namespace zarnex
