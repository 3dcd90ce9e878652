#pragma once

#include "naming/options.h"
#include "naming/placeholders.h"

#include <QString>
#include <QtGlobal>

#include <optional>

namespace zarnex {

class FactsSource;

// The four name builders. Each is a pure function of its inputs: the file path
// (Numbering also takes a bare file name), the options, and for the modes that
// read file facts, a facts source. They return a bare file name; Dating and
// Tagging return nothing when the file gives no value (no usable date, no tags).

// index: 0-based position in the preview list; fileCount: entries of the file list.
QString BuildNumberName(const QString& pathOrName, qint64 index, qint64 fileCount,
                        const NumberOptions& options);

// datesFrom, when given: the file whose date the name takes (a companion file's shot).
std::optional<QString> BuildDateName(const QString& path, const DateOptions& options,
                                     FactsSource& facts, const QString* datesFrom = nullptr);

std::optional<QString> BuildTagName(const QString& path, const TagOptions& options,
                                    FactsSource& facts);

// filesListIndex: 0-based position of the path in the file list (not the preview).
// factsFrom, when given: the file whose facts and stem the name takes (a
// companion file's shot); the extension stays the path's own.
QString BuildIndividualName(const QString& path, qint64 filesListIndex, qint64 fileCount,
                            const IndividualOptions& options, FactsSource& facts,
                            const QString* factsFrom = nullptr);

// Whether the Individual names read the family: the templates as they are
// scanned for the names themselves.
bool IndividualReads(const IndividualOptions& options, PlaceholderFamily family);

} // namespace zarnex
