#pragma once

#include "facts/timestamp.h"

#include <QString>
#include <QtGlobal>

namespace zarnex {

// The texts of a file's audio tags; a value the file does not supply is
// empty, Track "00". Track has at least two digits, Disc and TotalTracks are
// plain numbers from 1 up.
struct AudioTags {
    QString artist, album, track = QStringLiteral("00"), title, comment, year;
    QString albumArtist, disc, genre, composer, totalTracks;
};

// Which tags of a file give its values: every tag TagLib reads (the fullest
// first, the others filling its gaps), or only the 128-byte ID3v1 trailer.
enum class TagSource { All = 0, Id3v1 = 1 };

// Which values a read of every tag must give: the common ones (artist, album,
// track, title, comment, year, genre), or also album artist, disc, composer
// and total tracks, which cost TagLib a look through all of a tag's frames.
enum class TagFields { Common, All };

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

// The two dates a video may carry: the encoded date of its first video stream
// (every field "0" when not read) and the QuickTime creation date that phones
// write, local time as the phone showed it with its instant (the zero value
// when the file has none).
struct MediaDates {
    DateFields encoded = DateFields::zeros();
    Timestamp recorded = Timestamp::zero();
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
