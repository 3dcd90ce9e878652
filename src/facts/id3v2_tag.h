#pragma once

#include "facts/fact_types.h"
#include "facts/tag_merge.h"

#include <QByteArrayView>
#include <QtGlobal>

#include <optional>

namespace zarnex {

// The bytes an ID3v2 tag at the start of a file takes (its header and the
// size it declares), from the file's first 10 bytes; 0 when they hold no
// header we read (no "ID3", a version other than 2.3 and 2.4, a size byte
// with its top bit set).
qint64 Id3v2TagExtent(QByteArrayView head);

// The values of the ID3v2.3 or 2.4 tag that tag holds whole, as TagLib gives
// them for that tag alone. nullopt whenever its reading could differ from
// TagLib's: other versions, a tag declaring more bytes than tag holds,
// compressed, encrypted or grouped frames among the ones read, texts TagLib
// would read in some way of its own (broken UTF-8, numbers after blanks).
// TagFields::Common leaves album artist, composer, disc and total tracks 0
// or empty.
std::optional<TagFieldValues> ParseId3v2Tag(QByteArrayView tag, TagFields fields);

} // namespace zarnex
