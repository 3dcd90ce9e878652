/*
 * Reads dates and video facts from media files through the media-information library, which is
 * loaded at run time with dlopen. MediaLibraryLoader tries its candidate files in order under a
 * mutex and keeps the first one whose five entry points all resolve. Each read gets that table,
 * checks that the path names a regular file, and opens one MediaFile. The MediaFile pairs the
 * library's New and Open with Close and Delete and copies every answer into a QString. Date texts
 * reach ParseMediaDate and ParseRecordedDate only after that MediaFile has been destroyed.
 */
#include "facts/media_info.h"

#include "base/app_paths.h"
#include "base/native_name.h"
#include "facts/media_date.h"
#include "facts/regular_file.h"

#include <QFile>

#include <cstddef>
#include <dlfcn.h>
#include <string>

namespace zarnex {

// The wide-character C interface of the library (wchar_t is UTF-32 here).
struct MediaInfoApi {
    void* handle = nullptr;
    void* (*newInstance)() = nullptr;
    void (*deleteInstance)(void*) = nullptr;
    std::size_t (*open)(void*, const wchar_t*) = nullptr;
    void (*close)(void*) = nullptr;
    const wchar_t* (*get)(void*, int streamKind, std::size_t streamNumber, const wchar_t* parameter,
                          int infoKind, int searchKind) = nullptr;
};

namespace {

constexpr int kStreamGeneral = 0;
constexpr int kStreamVideo = 1;
constexpr int kInfoText = 1;
constexpr int kInfoName = 0;

template <typename F> bool Resolve(void* library, const char* name, F& function) {
    function = reinterpret_cast<F>(::dlsym(library, name));
    return function != nullptr;
}

// RTLD_NOW binds all of the library's symbols at once, so a broken file fails here rather than at
// a later call. The handle is kept only when all five names resolve; otherwise it is closed and
// nullptr lets api() go on to the next candidate.
std::unique_ptr<MediaInfoApi> Load(const QString& file) {
    void* library = ::dlopen(QFile::encodeName(file).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!library)
        return nullptr;
    auto api = std::make_unique<MediaInfoApi>();
    api->handle = library;
    if (Resolve(library, "MediaInfo_New", api->newInstance) &&
        Resolve(library, "MediaInfo_Delete", api->deleteInstance) &&
        Resolve(library, "MediaInfo_Open", api->open) &&
        Resolve(library, "MediaInfo_Close", api->close) &&
        Resolve(library, "MediaInfo_Get", api->get))
        return api;
    ::dlclose(library);
    return nullptr;
}

// One open file of the library; every text is copied at once, because the
// library reuses its buffer on the next call.
class MediaFile {
public:
    // The RegularFile lives until the constructor ends, so a /proc/self/fd path it hands out still
    // names an open descriptor while the library opens the file.
    MediaFile(const MediaInfoApi& api, const QString& path)
        : m_api(api) {
        // The library takes text and spells it in the locale's encoding: a
        // name that is not UTF-8, or too long a path, goes by this open file.
        const RegularFile file(path);
        m_instance = m_api.newInstance();
        if (m_instance && file.isOpen())
            m_api.open(m_instance,
                       NameToText(file.pathForLibrary(path, true)).toStdWString().c_str());
    }
    ~MediaFile() {
        if (m_instance) {
            m_api.close(m_instance);
            m_api.deleteInstance(m_instance);
        }
    }
    MediaFile(const MediaFile&) = delete;
    MediaFile& operator=(const MediaFile&) = delete;

    QString get(int streamKind, const wchar_t* parameter) const {
        if (!m_instance)
            return {};
        const wchar_t* text = m_api.get(m_instance, streamKind, 0, parameter, kInfoText, kInfoName);
        return text ? QString::fromWCharArray(text) : QString();
    }

private:
    // Refers to the loader's table; a MediaFile lives only within one call on that loader, so the
    // table outlives it.
    const MediaInfoApi& m_api;
    void* m_instance = nullptr;
};

} // namespace

MediaLibraryLoader::MediaLibraryLoader(QStringList candidates)
    : m_candidates(std::move(candidates)) {}

// The library stays loaded until the program ends; unloading it at exit gains nothing.
MediaLibraryLoader::~MediaLibraryLoader() = default;

// Candidates are tried only while nothing is loaded, so the first success serves every later call.
// After all of them fail, each call tries every one again. m_api is never reset once set, so the
// pointer stays valid as long as the loader.
const MediaInfoApi* MediaLibraryLoader::api() {
    const std::lock_guard<std::mutex> lock(m_mutex);
    for (qsizetype i = 0; !m_api && i < m_candidates.size(); ++i)
        m_api = Load(m_candidates[i]);
    return m_api.get();
}

MediaLibraryLoader& MediaLibraryLoader::shared() {
    static MediaLibraryLoader loader({ProgramDataFolder() + QStringLiteral("/libmediainfo.so.0"),
                                      QStringLiteral("libmediainfo.so.0")});
    return loader;
}

// The container's Encoded_Date is asked for only when the first video stream has none and the file
// reports at least one video stream, so an audio-only file yields no encoded date.
MediaDates ReadMediaDates(const QString& path, MediaLibraryLoader& library) {
    MediaDates dates;
    const MediaInfoApi* api = library.api();
    // The library would wait forever on a FIFO.
    if (!api || !IsRegularFile(path))
        return dates;
    QString encoded, recorded;
    try {
        const MediaFile file(*api, path);
        encoded = file.get(kStreamVideo, L"Encoded_Date");
        if (encoded.isEmpty() && file.get(kStreamGeneral, L"VideoCount").toInt() > 0)
            encoded = file.get(kStreamGeneral, L"Encoded_Date");
        recorded = file.get(kStreamGeneral, L"com.apple.quicktime.creationdate");
    } catch (...) {
        // A throw part way leaves both dates as default-built, and nothing is parsed.
        return dates;
    }
    ParseMediaDate(encoded, dates.encoded);
    dates.recorded = ParseRecordedDate(recorded);
    return dates;
}

MediaDates ReadMediaDates(const QString& path) {
    return ReadMediaDates(path, MediaLibraryLoader::shared());
}

DateFields ReadMediaDate(const QString& path, MediaLibraryLoader& library) {
    return ReadMediaDates(path, library).encoded;
}

DateFields ReadMediaDate(const QString& path) {
    return ReadMediaDate(path, MediaLibraryLoader::shared());
}

VideoFacts ReadVideoFacts(const QString& path, MediaLibraryLoader& library) {
    VideoFacts facts;
    const MediaInfoApi* api = library.api();
    if (!api || !IsRegularFile(path))
        return facts;
    // Unlike ReadMediaDates, a throw here keeps the fields read before it.
    try {
        const MediaFile file(*api, path);
        facts.width = file.get(kStreamVideo, L"Width");
        facts.height = file.get(kStreamVideo, L"Height");
        facts.duration = file.get(kStreamVideo, L"PlayTime_String1");
    } catch (...) {
    }
    return facts;
}

VideoFacts ReadVideoFacts(const QString& path) {
    return ReadVideoFacts(path, MediaLibraryLoader::shared());
}

} // namespace zarnex
