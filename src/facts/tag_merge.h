#pragma once

#include "facts/fact_types.h"

#include <QString>
#include <QStringView>

#include <string>
#include <vector>

namespace zarnex {

// The fields of one tag as it holds them, before the tags of a file are
// merged; counts are 0 where it has none. Both TagLib's tags and ours read
// into it, so that one rule merges them.
struct TagFieldValues {
    QString artist, album, title, comment, year, albumArtist, genre, composer;
    unsigned track = 0, totalTracks = 0, disc = 0;
};

// A text as TagLib holds it (UTF-16 code units, one to a wchar_t), trimmed of
// code points up to U+0020 at both ends, as the ID3v1 fields are.
QString TrimmedTagText(const std::wstring& text);

// The number a text starts with ("3" of "3/12"), 0 when there is none.
unsigned LeadingNumber(QStringView text);

// The number after the slash of "3/12", 0 when there is none.
unsigned NumberAfterSlash(QStringView text);

// The values of an ID3v1 tag as one of the tags to merge.
TagFieldValues FieldValuesOf(const AudioTags& id3v1);

// The values of a file from its tags, fullest first: each field from the
// first tag that has it; track at least two digits, "00" when none has one.
AudioTags MergedTags(const std::vector<TagFieldValues>& tags);

} // namespace zarnex
