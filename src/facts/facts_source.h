#pragma once

#include "facts/fact_types.h"
#include "facts/timestamp.h"

#include <QString>

#include <optional>

namespace zarnex {

// Everything a name builder may want to know about a file. The builders ask
// only for the families their template needs; the real source (FileFacts)
// reads each family from disk once per file, tests may substitute a fake.
class FactsSource {
public:
    virtual ~FactsSource() = default;

    // The zero value when the file cannot be found or its time not converted.
    virtual Timestamp creationTime(const QString& path) = 0;
    virtual Timestamp changeTime(const QString& path) = 0;
    // EXIF DateTimeOriginal; nullopt when the file cannot be opened or its EXIF
    // data not read, the zero value when the file simply has no capture time.
    virtual std::optional<Timestamp> captureTime(const QString& path) = 0;
    // Encoded date of the first video stream; every field not read holds "0".
    virtual DateFields mediaDate(const QString& path) = 0;
    // QuickTime com.apple.quicktime.creationdate, local time as written with
    // its instant; the zero value when the file has none. Sources that know
    // no such date keep this answer.
    virtual Timestamp recordedTime(const QString& path) {
        (void)path;
        return Timestamp::zero();
    }
    // With TagFields::Common the values beyond the common ones may be empty.
    virtual AudioTagsResult audioTags(const QString& path, TagSource source, TagFields fields) = 0;
    virtual ImageFacts imageFacts(const QString& path, bool wantWidth, bool wantHeight) = 0;
    virtual VideoFacts videoFacts(const QString& path) = 0;
    // Upper-case MD5 hex; empty when the file cannot be read.
    virtual QString md5(const QString& path) = 0;
    // Lower-case SHA-1 hex; empty for a zero-length file, a read error or a cancel.
    virtual QString sha1(const QString& path) = 0;
    virtual FileVersion fileVersion(const QString& path) = 0;
    // The local clock, read anew on every call.
    virtual Timestamp now() = 0;
};

} // namespace zarnex
