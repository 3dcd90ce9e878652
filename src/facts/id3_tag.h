#pragma once

#include "facts/fact_types.h"

#include <QByteArrayView>
#include <QtGlobal>

namespace zarnex {

// Bytes taken from an audio file: the ID3v2 header at its start and the ID3v1
// tag at its end. Nothing else of the file is read.
constexpr int kId3v2HeaderSize = 10;
constexpr int kId3v1TagSize = 128;

// Decodes the tags of a file of fileSize bytes from its first
// min(10, fileSize) bytes (head) and its last min(128, fileSize) bytes (tail).
// The texts are trimmed and Track is padded, but nothing is removed yet for use
// in a file name. Fails when an ID3v2 header is cut short or claims more bytes
// than the file holds; a failed read gives the values of a file without tag.
AudioTagsResult ParseAudioTagBytes(QByteArrayView head, QByteArrayView tail, qint64 fileSize);

// The values of the ID3v1 tag in the last 128 bytes of a file, decoded and
// trimmed as above, Genre the standard name of its genre byte. False, and the
// tags untouched, when the bytes are no ID3v1 tag.
bool ParseId3v1Tag(QByteArrayView tail, AudioTags& tags);

} // namespace zarnex
