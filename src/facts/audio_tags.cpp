#include "facts/audio_tags.h"

#include "base/native_name.h"
#include "facts/id3_tag.h"
#include "facts/regular_file.h"
#include "facts/taglib_stream.h"
#include "facts/taglib_tags.h"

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
    TagLibStream stream(file, NameOf(path));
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
