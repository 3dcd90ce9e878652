#include "facts/audio_tags.h"

#include "facts/id3_tag.h"
#include "facts/regular_file.h"

#include <algorithm>

namespace zarnex {

AudioTagsResult ReadAudioTags(const QString& path) {
    RegularFile file(path);
    if (!file.isOpen()) {
        AudioTagsResult failed;
        failed.failed = true;
        return failed;
    }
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

} // namespace zarnex
