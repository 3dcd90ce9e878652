#pragma once

#include "base/cancel.h"
#include "base/rename_mode.h"

#include <QString>

namespace zarnex {

// One planned rename: the preview is the plan that the run carries out.
struct PreviewRow {
    QString folder;  // absolute, ending in '/'
    QString oldName; // present name with extension
    QString newName; // name to give, or a no-value message in Dating/Tagging
};

enum class RowStatus { Failed = 0, Renamed = 1 };

struct ResultRow {
    RowStatus status = RowStatus::Failed;
    QString folder;
    QString oldName;
    QString newName; // "-" for a row that carried the no-value marker
    QString errorText;
};

} // namespace zarnex
