#pragma once

#include "facts/fact_types.h"

#include <QByteArrayView>
#include <QString>
#include <QtGlobal>

#include <cstddef>
#include <functional>

namespace zarnex {

// Reads exactly n bytes at offset into dst; false when they are not all there.
using ReadBytesAt = std::function<bool(quint64 offset, void* dst, std::size_t n)>;

// The fixed file version of a PE32 or PE32+ image of fileSize bytes, found by
// walking its resource directory to the version resource. Anything that does
// not add up (an offset or size outside the file, a wrong signature) gives
// all zeros.
FileVersion ParsePeVersion(quint64 fileSize, const ReadBytesAt& read);
FileVersion ParsePeVersion(QByteArrayView image);

// The version of a program file; all zeros for any other file.
FileVersion ReadFileVersion(const QString& path);

} // namespace zarnex
