#pragma once

#include "facts/fact_types.h"
#include "facts/timestamp.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <mutex>

namespace zarnex {

struct MediaInfoApi;

// Loads the media-information library from the first candidate file that
// loads, once; after a failure the next call tries again, so a library put in
// place later is picked up without a restart.
class MediaLibraryLoader {
public:
    explicit MediaLibraryLoader(QStringList candidates);
    ~MediaLibraryLoader();
    MediaLibraryLoader(const MediaLibraryLoader&) = delete;
    MediaLibraryLoader& operator=(const MediaLibraryLoader&) = delete;

    // The resolved entry points, or nullptr while the library cannot be loaded.
    const MediaInfoApi* api();

    // The program data folder's copy first, then the system's.
    static MediaLibraryLoader& shared();

private:
    QStringList m_candidates;
    std::mutex m_mutex;
    std::unique_ptr<MediaInfoApi> m_api;
};

// Encoded date of the first video stream (the container's, when that stream
// carries none, as in MKV and WebM); every field not read holds "0".
DateFields ReadMediaDate(const QString& path, MediaLibraryLoader& library);
DateFields ReadMediaDate(const QString& path);

// The encoded date as ReadMediaDate reads it and the QuickTime creation date,
// from one opening of the file.
MediaDates ReadMediaDates(const QString& path, MediaLibraryLoader& library);
MediaDates ReadMediaDates(const QString& path);

// Width, height and duration of the first video stream, as the library writes them.
VideoFacts ReadVideoFacts(const QString& path, MediaLibraryLoader& library);
VideoFacts ReadVideoFacts(const QString& path);

} // namespace zarnex
