#pragma once

#include "base/progress.h"
#include "naming/options.h"
#include "naming/sort_order.h"
#include "run/rows.h"

#include <QStringList>

#include <vector>

namespace zarnex {

class FactsSource;
class MessageTable;

// Everything a preview build needs besides the options of its mode.
struct PreviewContext {
    FactsSource& facts;
    const MessageTable& messages;
    CancelFlag& cancel;       // checked between files; a stop keeps the rows built so far
    ProgressFn progress = {}; // n of N while rows are built, always on the calling thread
    // Threads that build names at once where the facts they read allow it
    // (Tagging; Individual without image, media or video values). Above 1 the
    // facts source must bear concurrent calls (FileFacts does).
    int readers = 1;
};

// Numbering: rows in the chosen order, numbered from the top.
std::vector<PreviewRow> BuildNumberPreview(const QStringList& files, PreviewSortOrder order,
                                           const NumberOptions& options, PreviewContext& ctx);
// After a manual reorder: every row gets the number of its new place.
void RenumberPreview(std::vector<PreviewRow>& rows, qint64 fileCount, const NumberOptions& options);

// Dating, Tagging and Individual list their rows by name, then folder.
std::vector<PreviewRow> BuildDatePreview(const QStringList& files, const DateOptions& options,
                                         PreviewContext& ctx);
std::vector<PreviewRow> BuildTagPreview(const QStringList& files, const TagOptions& options,
                                        PreviewContext& ctx);
std::vector<PreviewRow> BuildIndividualPreview(const QStringList& files,
                                               const IndividualOptions& options,
                                               PreviewContext& ctx);

// True when a Dating or Tagging row carries its mode's no-value marker.
bool HasNoValueMarker(const PreviewRow& row, RenameMode mode, const MessageTable& messages);

} // namespace zarnex
