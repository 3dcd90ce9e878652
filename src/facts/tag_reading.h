#pragma once

#include "facts/fact_types.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QtGlobal>

#include <optional>

// TagLib lives in a module of its own, loaded the first time a file's tags
// are read by it: most jobs never read a tag, and an MP3 whose tags are
// ID3v1 or a plain ID3v2 tag at its start is read without it.

#define ZARNEX_TAG_READING_EXPORT __attribute__((visibility("default")))
#define ZARNEX_TAG_READING_ENTRY "zarnex_tag_reading"

namespace zarnex {

class RegularFile;

// The module's reader: the tags TagLib reads in the open file from byte start
// on, as ReadTagLibTags gives them (taglib_tags.h); a tag whose sizes ask for
// more memory than there is reads as no tag. nullopt when TagLib knows no
// file type for it. front and back: the file's first and last bytes, read
// already; fields: see ReadTagLibTags. readFailed is set when a read failed on the way.
struct TagReading {
    std::optional<AudioTags> (*read)(const RegularFile& file, const QByteArray& name, qint64 start,
                                     QByteArrayView front, QByteArrayView back, TagFields fields,
                                     bool& readFailed);
};

} // namespace zarnex

// The module's one entry point.
extern "C" ZARNEX_TAG_READING_EXPORT const zarnex::TagReading* zarnex_tag_reading();
