#pragma once

#include "facts/fact_types.h"
#include "facts/timestamp.h"

#include <QString>

#include <optional>

namespace zarnex {

// EXIF DateTimeOriginal with SubSecTimeOriginal as milliseconds, a local time
// taken as it stands; with OffsetTimeOriginal it also holds its instant.
// nullopt when the file cannot be opened or its EXIF data not read; the zero
// value for a file without the tag or of a type exiv2 does not read (JPEG,
// TIFF and TIFF-based RAW, PSD, PNG, WebP, HEIF/AVIF and more carry EXIF).
std::optional<Timestamp> ReadCaptureTime(const QString& path);

// Capture time, pixel size and author from one EXIF read. When the metadata
// holds no size that the caller wants, the picture is measured instead.
ImageFacts ReadImageFacts(const QString& path, bool wantWidth, bool wantHeight);

} // namespace zarnex
