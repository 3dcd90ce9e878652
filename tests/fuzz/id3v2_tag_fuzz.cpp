// libFuzzer target, differential: any bytes, read as an MP3 whose ID3v2 tag
// our own reader takes, give exactly the values TagLib gives for them, with
// the common fields and with all; our reader never crashes or reads out of
// bounds, whatever it takes or declines.
#include "facts/tag_plan.h"
#include "facts/taglib_tags.h"
#include "tag_fuzz_support.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArrayView file(data, qsizetype(size));
    const QByteArrayView tail =
        file.last(std::min<qsizetype>(file.size(), zarnex::kTagPlanTailSize));
    for (const zarnex::TagFields fields : {zarnex::TagFields::Common, zarnex::TagFields::All}) {
        const std::optional<zarnex::AudioTags> ours =
            zarnex::ReadId3v2Mp3Tags("a.mp3", file, tail, qint64(size), fields);
        if (!ours)
            continue;
        zarnex::fuzz::NamedStream stream(
            TagLib::ByteVector(reinterpret_cast<const char*>(data), (unsigned int)size), "a.mp3");
        const std::optional<zarnex::AudioTags> theirs = zarnex::ReadTagLibTags(stream, fields);
        if (!theirs || !zarnex::fuzz::SameTags(*ours, *theirs))
            std::abort();
    }
    return 0;
}
