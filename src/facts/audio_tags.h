#pragma once

#include "facts/fact_types.h"

#include <QString>

namespace zarnex {

// The tag values of a file, ready for a file name once cleaned. With
// TagSource::Id3v1, only the 128-byte trailer (and the ID3v2 header size, to
// see whether the tag claims more than the file holds): one open, two small
// reads. With TagSource::All, every tag TagLib reads in the file; a file of a
// type TagLib does not know gives its ID3v1 values.
// TagFields::Common leaves out what the common values do not need.
AudioTagsResult ReadAudioTags(const QString& path, TagSource source,
                              TagFields fields = TagFields::All);

} // namespace zarnex
