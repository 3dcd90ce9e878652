#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <functional>
#include <optional>
#include <vector>

namespace zarnex {

// The EXIF item of an ISO-BMFF picture (HEIF, HEIC, AVIF): the library we
// read EXIF with finds it only where the item's offset stands in the extent,
// not in the base offset that libheif and others write. Every read is
// bounds-checked; damaged boxes give no item, never a read outside the data.

// Where the item's bytes lie: in the file, or inside the meta box's idat.
struct ExifItemExtent {
    quint64 offset = 0;
    quint64 length = 0;
};
struct ExifItemPlace {
    bool inIdat = false; // offsets count from the start of the idat payload
    std::vector<ExifItemExtent> extents;
};

// The place of the first item of type "Exif", from the payload of the meta
// box (after its version and flags).
std::optional<ExifItemPlace> FindExifItem(const uchar* meta, size_t size);

// Reads size bytes at offset of the file into out; false when they are not all there.
using ReadAt = std::function<bool(quint64 offset, quint64 size, QByteArray& out)>;

// The TIFF block of the file's EXIF item (starting at "II" or "MM"), read
// through readAt from a file of fileSize bytes; empty when the file is no
// ISO-BMFF picture or has no readable EXIF item.
QByteArray ReadBmffExif(quint64 fileSize, const ReadAt& readAt);

// The same from the bytes of a whole file (tests, fuzzing).
QByteArray ReadBmffExif(const QByteArray& file);

} // namespace zarnex
