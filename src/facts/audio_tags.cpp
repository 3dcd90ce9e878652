#include "facts/audio_tags.h"

#include "base/native_name.h"
#include "facts/id3_tag.h"
#include "facts/regular_file.h"
#include "facts/taglib_stream.h"
#include "facts/taglib_tags.h"

#include <QtEndian>

#include <algorithm>
#include <new>

namespace zarnex {
namespace {

AudioTagsResult ReadId3v1(const RegularFile& file) {
    const qint64 size = file.size();
    char head[kId3v2HeaderSize];
    char tail[kId3v1TagSize];
    const qint64 headSize = std::min<qint64>(size, kId3v2HeaderSize);
    const qint64 tailSize = std::min<qint64>(size, kId3v1TagSize);
    const bool read = file.readAt(0, head, std::size_t(headSize)) &&
                      file.readAt(size - tailSize, tail, std::size_t(tailSize));
    AudioTagsResult result;
    if (read)
        result = ParseAudioTagBytes(QByteArrayView(head, headSize), QByteArrayView(tail, tailSize),
                                    size);
    result.failed = result.failed || !read;
    return result;
}

// Where TagLib is to start reading. MPEG audio that does not begin with an
// ID3v2 tag has its tags at its end (APE, ID3v1), but TagLib looks for an
// ID3v2 tag up to the first two frames it trusts, which in a broken or
// unusual file means reading all of it: it is shown the end alone.
qint64 TagStart(const RegularFile& file) {
    const qint64 size = file.size();
    unsigned char head[2];
    if (size < 2 || !file.readAt(0, head, 2) || head[0] != 0xFF || (head[1] & 0xE0) != 0xE0)
        return 0;
    qint64 end = size;
    char tag[3];
    if (size >= kId3v1TagSize && file.readAt(size - kId3v1TagSize, tag, 3) &&
        QByteArrayView(tag, 3) == "TAG")
        end = size - kId3v1TagSize;
    // An APE tag ends in a footer of 32 bytes; its size counts the items and the
    // footer, and a header of 32 bytes may stand before them.
    constexpr qint64 kApeFooter = 32;
    char footer[kApeFooter];
    if (end >= kApeFooter && file.readAt(end - kApeFooter, footer, kApeFooter) &&
        QByteArrayView(footer, 8) == "APETAGEX") {
        const quint32 items = qFromLittleEndian<quint32>(footer + 12);
        return std::max<qint64>(0, end - qint64(items) - kApeFooter);
    }
    return end;
}

// TagLib picks the type by the name's ending; only the name is handed on.
QByteArray NameOf(const QString& path) {
    return NativePath(QStringView(path).mid(path.lastIndexOf(u'/') + 1));
}

} // namespace

AudioTagsResult ReadAudioTags(const QString& path, TagSource source) {
    RegularFile file(path);
    if (!file.isOpen()) {
        AudioTagsResult failed;
        failed.failed = true;
        return failed;
    }
    if (source == TagSource::Id3v1)
        return ReadId3v1(file);
    TagLibStream stream(file, NameOf(path), TagStart(file));
    std::optional<AudioTags> tags;
    try {
        tags = ReadTagLibTags(stream);
    } catch (const std::bad_alloc&) {
        // A tag whose sizes ask for more memory than there is: read as no tags.
        tags = AudioTags();
    }
    if (!tags)
        return ReadId3v1(file);
    AudioTagsResult result;
    result.tags = std::move(*tags);
    result.failed = stream.readFailed();
    return result;
}

} // namespace zarnex
