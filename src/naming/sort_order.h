#pragma once

namespace zarnex {

// The six orders of the Numbering preview, in the order of its choice list.
enum class PreviewSortOrder {
    NameAscending = 0,
    NameDescending = 1,
    CreatedAscending = 2,
    CreatedDescending = 3,
    ChangedAscending = 4,
    ChangedDescending = 5,
};

} // namespace zarnex
