// libFuzzer target: any bytes, read as a file of each type TagLib knows by
// name and as one of no known type, give tags without crashing or reading out
// of bounds; Track is always a number of at least two digits, Disc and Total
// tracks empty or a number.
#include "facts/taglib_tags.h"

#include <taglib/tbytevectorstream.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// The bytes under a name whose ending picks the file type.
class NamedStream : public TagLib::ByteVectorStream {
public:
    NamedStream(const TagLib::ByteVector& bytes, const char* name)
        : TagLib::ByteVectorStream(bytes)
        , m_name(name) {}
    TagLib::FileName name() const override { return m_name; }

private:
    const char* m_name;
};

bool NumberOrEmpty(const QString& text, int minDigits) {
    if (text.isEmpty())
        return minDigits == 0;
    bool number = false;
    text.toUInt(&number);
    return number && text.size() >= minDigits;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const TagLib::ByteVector bytes(reinterpret_cast<const char*>(data), (unsigned int)size);
    for (const char* name : {"a.mp3", "a.flac", "a.ogg", "a.opus", "a.m4a", "a.wav", "a.wma",
                             "a.ape", "a.aiff", "a.bin"}) {
        NamedStream stream(bytes, name);
        const std::optional<zarnex::AudioTags> tags = zarnex::ReadTagLibTags(stream);
        if (!tags)
            continue;
        if (!NumberOrEmpty(tags->track, 2) || !NumberOrEmpty(tags->disc, 0) ||
            !NumberOrEmpty(tags->totalTracks, 0))
            std::abort();
    }
    return 0;
}
