#include "facts/image_facts.h"

#include "facts/image_reading.h"

#include <QByteArray>

#include <climits>
#include <dlfcn.h>
#include <unistd.h>

namespace zarnex {
namespace {

// The folder of the running program, ending in '/'.
QByteArray ProgramFolder() {
    char path[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path);
    if (length <= 0 || length == ssize_t(sizeof path))
        return {};
    QByteArray folder(path, qsizetype(length));
    return folder.left(folder.lastIndexOf('/') + 1);
}

// The module beside the program in a build tree, else where it is installed.
const ImageReading* LoadReading() {
    const QByteArray beside = ProgramFolder();
    const QByteArray places[] = {beside, beside + ZARNEX_MODULE_DIR_FROM_BIN "/",
                                 QByteArray(ZARNEX_MODULE_INSTALL_DIR "/")};
    for (const QByteArray& folder : places) {
        if (folder.size() <= 1)
            continue;
        void* module =
            ::dlopen((folder + ZARNEX_IMAGE_READING_MODULE).constData(), RTLD_NOW | RTLD_LOCAL);
        if (!module)
            continue;
        using Entry = const ImageReading* (*)();
        if (auto entry = reinterpret_cast<Entry>(::dlsym(module, ZARNEX_IMAGE_READING_ENTRY)))
            return entry();
        ::dlclose(module);
    }
    return nullptr;
}

// nullptr when the module cannot be loaded: every image fact is then unreadable.
const ImageReading* Reading() {
    static const ImageReading* const reading = LoadReading();
    return reading;
}

} // namespace

std::optional<Timestamp> ReadCaptureTime(const QString& path) {
    const ImageReading* reading = Reading();
    return reading ? reading->captureTime(path) : std::nullopt;
}

ImageFacts ReadImageFacts(const QString& path, bool wantWidth, bool wantHeight) {
    const ImageReading* reading = Reading();
    return reading ? reading->imageFacts(path, wantWidth, wantHeight) : ImageFacts{};
}

} // namespace zarnex
