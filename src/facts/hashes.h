#pragma once

#include "base/cancel.h"

#include <QString>

namespace zarnex {

// MD5 of the whole content, 32 upper-case hex digits; empty when the file
// cannot be opened, a read fails or cancel is set between two blocks. A
// zero-length file gives the MD5 of empty input.
QString FileMd5Hex(const QString& path, const CancelFlag* cancel = nullptr);

// SHA-1 of the first size bytes, size taken when the file is opened; 40
// lower-case hex digits. Empty for a zero-length file, a file that shrank
// meanwhile, a read error, or when cancel is set between two blocks.
QString FileSha1Hex(const QString& path, const CancelFlag* cancel = nullptr);

struct FileDigests {
    QString md5, sha1; // as the two functions above give them
};

// Both digests from one read of the file, each with the rules above; both
// empty when the read fails or cancel is set between two blocks.
FileDigests FileMd5AndSha1Hex(const QString& path, const CancelFlag* cancel = nullptr);

} // namespace zarnex
