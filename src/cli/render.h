#pragma once

#include "run/protocol.h"
#include "run/rename_run.h"
#include "run/reports.h"
#include "run/rows.h"

#include <QString>

#include <vector>

namespace zarnex {

class MessageTable;
class OutputWriter;

// The preview rows (folder, old name, new name). Rows carrying the mode's
// no-value marker are marked '!' (text) or "noValue": true (JSON); the
// conflicts the check of the plan flagged follow the names in brackets (text)
// or stand in "conflicts" (JSON). Returns how many rows carry the marker.
qint64 WritePreview(OutputWriter& out, const std::vector<PreviewRow>& rows, RenameMode mode,
                    bool json);

struct RunReport {
    const RunResult& run;
    RenameMode mode;
    QString summary; // plain text
    ProtocolOutcome protocol;
    bool quiet = false; // only failures
};

void WriteRunResult(OutputWriter& out, const RunReport& report, bool json);

void WriteReports(OutputWriter& out, const QVector<ReportEntry>& reports, bool json);

} // namespace zarnex
