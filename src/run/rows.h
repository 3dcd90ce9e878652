#pragma once

#include <QString>

#include <atomic>

namespace zarnex {

enum class RenameMode { Numbering = 0, Dating = 1, Tagging = 2, Individual = 3 };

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

// Stop request shared by a worker and the front end that may cancel it.
using CancelFlag = std::atomic<bool>;

} // namespace zarnex
