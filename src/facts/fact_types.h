#pragma once

#include "facts/timestamp.h"

#include <QString>
#include <QtGlobal>

namespace zarnex {

// The six ID3v1 texts; a value the file does not supply is empty, Track "00".
struct AudioTags {
    QString artist, album, track = QStringLiteral("00"), title, comment, year;
};

struct AudioTagsResult {
    AudioTags tags;
    bool failed = false; // the file could not be opened or its tags not read
};

// What the EXIF read gives for one image.
struct ImageFacts {
    bool readable = false;         // the EXIF read ran to its end
    Timestamp captureTime;         // zero value when the tag is missing
    QString width, height, author; // "0" when the metadata holds no size
};

// Texts exactly as the media library reports them; empty when it reports nothing.
struct VideoFacts {
    QString width, height, duration;
};

// The fixed file version of a program file; all zero for any other file.
struct FileVersion {
    quint16 major = 0, minor = 0, release = 0, build = 0;

    QString majorText() const { return QString::number(major); }
    // Minor, release and build written one after another: 2.10.0.3 gives "1003".
    QString minorText() const {
        return QString::number(minor) + QString::number(release) + QString::number(build);
    }
};

} // namespace zarnex
