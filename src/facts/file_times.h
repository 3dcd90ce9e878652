#pragma once

#include "facts/timestamp.h"

#include <QString>

namespace zarnex {

// Birth and last-write time of one directory entry, in local time. The entry
// itself is looked at: a symbolic link gives its own times.
struct FileTimes {
    Timestamp creation; // zero value where the file system keeps no birth time
    Timestamp change;
};

// One statx call for both times; zero values for a file that cannot be found.
FileTimes ReadFileTimes(const QString& path);

// The zero value when the file cannot be found or keeps no birth time (a birth
// time reported as 0 counts as none).
Timestamp ReadCreationTime(const QString& path);
// The zero value when the file cannot be found.
Timestamp ReadChangeTime(const QString& path);

} // namespace zarnex
