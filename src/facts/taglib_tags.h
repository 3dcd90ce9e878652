#pragma once

#include "facts/fact_types.h"

#include <optional>

namespace TagLib {
class IOStream;
}

namespace zarnex {

// The values of every tag TagLib reads in the file behind the stream: the
// fullest tag of the file gives them (ID3v2 before APE before ID3v1; in FLAC
// the Vorbis comment first), and a field it lacks comes from the next tag
// that has it. The ID3v1 tag is decoded as ParseId3v1Tag decodes it. Texts
// keep their full length and are trimmed, nothing is removed for use in a
// file name yet. nullopt when TagLib knows no file type for the stream (its
// name's ending and its first bytes).
// TagFields::Common leaves album artist, disc, composer and total tracks empty.
std::optional<AudioTags> ReadTagLibTags(TagLib::IOStream& stream,
                                        TagFields fields = TagFields::All);

} // namespace zarnex
