// libFuzzer target: the ID3 tag bytes of any file decode without crashing or
// reading out of bounds, and Track is always a number of at least two digits.
#include "facts/id3_tag.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArrayView file(data, qsizetype(size));
    const qsizetype head = std::min<qsizetype>(file.size(), zarnex::kId3v2HeaderSize);
    const qsizetype tail = std::min<qsizetype>(file.size(), zarnex::kId3v1TagSize);
    const zarnex::AudioTagsResult r =
        zarnex::ParseAudioTagBytes(file.first(head), file.last(tail), qint64(size));
    bool number = false;
    r.tags.track.toInt(&number);
    if (!number || r.tags.track.size() < 2)
        std::abort();
    return 0;
}
