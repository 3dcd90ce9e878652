/*
 * Forwards capture-time and image-fact requests to readers in a separately loaded module, found
 * through its entry function. When the module or its entry is missing, capture time is nullopt and
 * image facts are a default ImageFacts.
 */
#include "facts/image_facts.h"

#include "facts/image_reading.h"
#include "facts/module_loader.h"

namespace zarnex {
namespace {

const ImageReading* LoadReading() {
    using Entry = const ImageReading* (*)();
    const auto entry = reinterpret_cast<Entry>(
        LoadModuleEntry(ZARNEX_IMAGE_READING_MODULE, ZARNEX_IMAGE_READING_ENTRY));
    return entry ? entry() : nullptr;
}

// nullptr when the module cannot be loaded: every image fact is then unreadable.
const ImageReading* Reading() {
    // The module is looked up once, on first use, and its result, null included, is kept for every
    // later call.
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
