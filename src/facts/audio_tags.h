#pragma once

#include "facts/fact_types.h"

#include <QString>

namespace zarnex {

// The ID3v1 values of a file, ready for a file name. One open, two small reads.
AudioTagsResult ReadAudioTags(const QString& path);

} // namespace zarnex
