// libFuzzer target: any file handed to the ISO-BMFF reader gives an EXIF
// block that starts with a TIFF header, or nothing; it never reads outside
// the file.
#include "facts/bmff_exif.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray file =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const QByteArray tiff = zarnex::ReadBmffExif(file);
    if (!tiff.isEmpty() && !tiff.startsWith("II*") && !tiff.startsWith(QByteArray("MM\0*", 4)))
        std::abort();
    return 0;
}
