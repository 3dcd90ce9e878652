#include "facts/id3_tag.h"

#include "base/windows1252.h"
#include "facts/id3v1_genres.h"

namespace zarnex {
namespace {

// A text field: cut at its first zero byte (the rest is padding or leftovers of
// an older value), decoded and trimmed of code points up to U+0020.
QString DecodeField(QByteArrayView bytes) {
    const qsizetype end = bytes.indexOf('\0');
    if (end >= 0)
        bytes = bytes.first(end);
    // Bytes up to 0x20 decode to the same code points, so trimming the bytes first
    // trims the text and leaves one allocation.
    const auto blank = [&](qsizetype i) { return static_cast<unsigned char>(bytes[i]) <= 0x20; };
    qsizetype first = 0;
    qsizetype last = bytes.size();
    while (first < last && blank(first))
        ++first;
    while (last > first && blank(last - 1))
        --last;
    return DecodeWindows1252(bytes.sliced(first, last - first));
}

// Size of the ID3v2 tag at the start of the file, 0 when there is none, or -1
// when a header begins but is cut short.
qint64 Id3v2TagSize(QByteArrayView head) {
    if (head.size() < 3 || !head.startsWith("ID3"))
        return 0;
    if (head.size() < kId3v2HeaderSize)
        return -1;
    const auto byte = [&](int i) { return static_cast<unsigned char>(head[i]); };
    // Version bytes of 0xFF and size bytes with the top bit set mark no valid header.
    if (byte(3) == 0xFF || byte(4) == 0xFF)
        return 0;
    qint64 size = 0;
    for (int i = 6; i < 10; ++i) {
        if (byte(i) & 0x80)
            return 0;
        size = (size << 7) | byte(i);
    }
    const bool footer = byte(3) >= 4 && (byte(5) & 0x10);
    return kId3v2HeaderSize + size + (footer ? kId3v2HeaderSize : 0);
}

} // namespace

AudioTagsResult ParseAudioTagBytes(QByteArrayView head, QByteArrayView tail, qint64 fileSize) {
    AudioTagsResult result;
    const qint64 v2Size = Id3v2TagSize(head);
    result.failed = v2Size < 0 || v2Size > fileSize;
    // A failed read ends before the ID3v1 tag: the values of a file without tag.
    if (!result.failed)
        ParseId3v1Tag(tail, result.tags);
    return result;
}

bool ParseId3v1Tag(QByteArrayView tail, AudioTags& tags) {
    if (tail.size() != kId3v1TagSize || !tail.startsWith("TAG"))
        return false;
    tags.title = DecodeField(tail.sliced(3, 30));
    tags.artist = DecodeField(tail.sliced(33, 30));
    tags.album = DecodeField(tail.sliced(63, 30));
    tags.year = DecodeField(tail.sliced(93, 4));
    // ID3v1.1: a zero byte before a non-zero last comment byte makes that byte the track.
    const bool hasTrack = tail[125] == '\0' && tail[126] != '\0';
    tags.comment = DecodeField(tail.sliced(97, hasTrack ? 28 : 30));
    const int track = hasTrack ? static_cast<unsigned char>(tail[126]) : 0;
    tags.track = QString::number(track);
    if (tags.track.size() < 2)
        tags.track.prepend(u'0');
    tags.genre = Id3v1GenreName(static_cast<unsigned char>(tail[127]));
    return true;
}

} // namespace zarnex
