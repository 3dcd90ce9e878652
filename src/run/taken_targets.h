#pragma once

#include "run/rows.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace zarnex {

struct TakenTarget {
    QString path;   // folder + new name
    bool existsNow; // false: free now, but two rows would take it
};

// The first target (folder + new name) that the overwrite question could be
// asked about: one that exists now as anything but a folder, or one that two
// rows share. Rows for which skip is true take no part. Reads each folder of
// the rows once, in place of one lstat per row.
std::optional<TakenTarget> FirstTakenTarget(const std::vector<PreviewRow>& rows,
                                            const std::function<bool(const PreviewRow&)>& skip);

} // namespace zarnex
