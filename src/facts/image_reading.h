#pragma once

#include "facts/fact_types.h"
#include "facts/timestamp.h"

#include <QString>

#include <optional>

// The EXIF and picture readers live in a module of their own, loaded the
// first time a file's image facts are asked for: the libraries they need
// (exiv2, QtGui and what those pull in) cost a short job more to map at
// start-up than the job itself takes.

#define ZARNEX_IMAGE_READING_EXPORT __attribute__((visibility("default")))
#define ZARNEX_IMAGE_READING_ENTRY "zarnex_image_reading"

namespace zarnex {

// The module's readers; image_facts.h describes what they return.
struct ImageReading {
    std::optional<Timestamp> (*captureTime)(const QString& path);
    ImageFacts (*imageFacts)(const QString& path, bool wantWidth, bool wantHeight);
};

} // namespace zarnex

// The module's one entry point.
extern "C" ZARNEX_IMAGE_READING_EXPORT const zarnex::ImageReading* zarnex_image_reading();
