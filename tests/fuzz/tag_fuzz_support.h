#pragma once
// What the tag fuzz targets share: bytes shown to TagLib under a name, and
// the comparison of two reads.
#include "facts/fact_types.h"

#include <taglib/tbytevectorstream.h>

namespace zarnex::fuzz {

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

inline bool SameTags(const AudioTags& a, const AudioTags& b) {
    return a.artist == b.artist && a.album == b.album && a.track == b.track && a.title == b.title &&
           a.comment == b.comment && a.year == b.year && a.albumArtist == b.albumArtist &&
           a.disc == b.disc && a.genre == b.genre && a.composer == b.composer &&
           a.totalTracks == b.totalTracks;
}

} // namespace zarnex::fuzz
