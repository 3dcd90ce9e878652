#pragma once

#include "facts/fact_types.h"

#include <QByteArrayView>
#include <QtGlobal>

#include <optional>

namespace zarnex {

// How much of a file's start and end the plan below looks at: an ID3v2 header,
// and an APE footer followed by an ID3v1 tag.
constexpr int kTagPlanHeadSize = 10;
constexpr int kTagPlanTailSize = 32 + 128;

// How the tags of one file are read, decided from its name, its first
// min(kTagPlanHeadSize, size) bytes and its last min(kTagPlanTailSize, size).
struct TagReadPlan {
    // Set when no reader is needed: an MP3 that starts with audio and holds no
    // APE tag has at most the ID3v1 tag at its end, and these are its values
    // as TagLib would give them.
    std::optional<AudioTags> tags;
    // Otherwise where TagLib is to start reading. MPEG audio that does not
    // begin with an ID3v2 tag has its tags at its end (APE, ID3v1), but TagLib
    // looks for an ID3v2 tag up to the first two frames it trusts, which in a
    // broken or unusual file means reading all of it: it is shown the end alone.
    qint64 tagLibStart = 0;
};

TagReadPlan PlanTagRead(QByteArrayView name, QByteArrayView head, QByteArrayView tail, qint64 size);

// Whether TagLib reads a file of this name (its ending) as MPEG audio.
bool IsMp3Name(QByteArrayView name);

// The values TagLib gives for an MP3 (by its name) of size bytes whose tags
// are an ID3v2.3 or 2.4 tag at its start, which tag holds whole, and at most
// an ID3v1 tag at its end (tail: its last min(kTagPlanTailSize, size) bytes),
// no APE tag. nullopt for any other file, and whenever our reading of the
// ID3v2 tag could differ from TagLib's (id3v2_tag.h).
std::optional<AudioTags> ReadId3v2Mp3Tags(QByteArrayView name, QByteArrayView tag,
                                          QByteArrayView tail, qint64 size, TagFields fields);

} // namespace zarnex
