// libFuzzer target: any bytes, read as a file of each type TagLib knows by
// name and as one of no known type, give tags without crashing or reading out
// of bounds; Track is always a number of at least two digits, Disc and Total
// tracks empty or a number. An MP3 that our own reader takes without TagLib
// gives exactly the values TagLib gives for it.
#include "facts/tag_plan.h"
#include "facts/taglib_tags.h"
#include "tag_fuzz_support.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

bool NumberOrEmpty(const QString& text, int minDigits) {
    if (text.isEmpty())
        return minDigits == 0;
    bool number = false;
    text.toUInt(&number);
    return number && text.size() >= minDigits;
}

// The plan's own values for an MP3 against TagLib's, which is shown the file
// from its ID3v1 tag on, as it was before the plan took such files.
void CompareWithTagLib(const uint8_t* data, size_t size) {
    const QByteArrayView file(data, qsizetype(size));
    const qsizetype head = std::min<qsizetype>(file.size(), zarnex::kTagPlanHeadSize);
    const qsizetype tail = std::min<qsizetype>(file.size(), zarnex::kTagPlanTailSize);
    const zarnex::TagReadPlan plan =
        zarnex::PlanTagRead("a.mp3", file.first(head), file.last(tail), qint64(size));
    if (!plan.tags)
        return;
    const bool v1 = size >= 128 && file.last(128).startsWith("TAG");
    const TagLib::ByteVector end(reinterpret_cast<const char*>(data) + (v1 ? size - 128 : size),
                                 v1 ? 128u : 0u);
    zarnex::fuzz::NamedStream stream(end, "a.mp3");
    const std::optional<zarnex::AudioTags> tags = zarnex::ReadTagLibTags(stream);
    if (!tags || !zarnex::fuzz::SameTags(*tags, *plan.tags))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const TagLib::ByteVector bytes(reinterpret_cast<const char*>(data), (unsigned int)size);
    for (const char* name : {"a.mp3", "a.flac", "a.ogg", "a.opus", "a.m4a", "a.wav", "a.wma",
                             "a.ape", "a.aiff", "a.bin"}) {
        zarnex::fuzz::NamedStream stream(bytes, name);
        const std::optional<zarnex::AudioTags> tags = zarnex::ReadTagLibTags(stream);
        if (!tags)
            continue;
        if (!NumberOrEmpty(tags->track, 2) || !NumberOrEmpty(tags->disc, 0) ||
            !NumberOrEmpty(tags->totalTracks, 0))
            std::abort();
    }
    CompareWithTagLib(data, size);
    return 0;
}
