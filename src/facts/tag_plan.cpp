#include "facts/tag_plan.h"

#include "facts/id3_tag.h"
#include "facts/id3v2_tag.h"
#include "facts/tag_merge.h"

#include <QtEndian>

#include <algorithm>

namespace zarnex {
namespace {

constexpr qint64 kApeFooterSize = 32;

bool StartsWithFrameSync(QByteArrayView head) {
    return head.size() >= 2 && uchar(head[0]) == 0xFF && (uchar(head[1]) & 0xE0) == 0xE0;
}

// The values TagLib gives for a file whose only tag is this ID3v1 tag, or
// for one without any tag.
AudioTags Id3v1Alone(QByteArrayView tail) {
    AudioTags tags;
    if (tail.size() >= kId3v1TagSize)
        ParseId3v1Tag(tail.last(kId3v1TagSize), tags);
    return tags;
}

// Whether the tail holds an ID3v1 tag, at the end of a file of size bytes.
bool HasId3v1(QByteArrayView tail, qint64 size) {
    return tail.size() >= kId3v1TagSize && size >= kId3v1TagSize &&
           tail.sliced(tail.size() - kId3v1TagSize, 3) == "TAG";
}

} // namespace

// TagLib reads a name ending in .mp3 (any letter case) as MPEG audio.
bool IsMp3Name(QByteArrayView name) {
    return name.size() >= 4 && name.last(4).compare(".mp3", Qt::CaseInsensitive) == 0;
}

std::optional<AudioTags> ReadId3v2Mp3Tags(QByteArrayView name, QByteArrayView tag,
                                          QByteArrayView tail, qint64 size, TagFields fields) {
    if (!IsMp3Name(name) || Id3v2TagExtent(tag) > size)
        return std::nullopt;
    // TagLib looks for an APE footer before the ID3v1 tag, or at the end.
    const bool id3v1 = HasId3v1(tail, size);
    const qint64 footerEnd = tail.size() - (id3v1 ? kId3v1TagSize : 0);
    if (footerEnd < kApeFooterSize || size < tail.size() ||
        tail.sliced(footerEnd - kApeFooterSize, 8) == "APETAGEX")
        return std::nullopt;
    // Nor does TagLib take the "TAG" inside an APE footer's "APETAGEX" for an ID3v1 tag.
    if (id3v1 && tail.sliced(tail.size() - kId3v1TagSize - 3, 3) == "APE")
        return std::nullopt;
    std::optional<TagFieldValues> id3v2 = ParseId3v2Tag(tag, fields);
    if (!id3v2)
        return std::nullopt;
    std::vector<TagFieldValues> tags{std::move(*id3v2)};
    AudioTags v1;
    if (id3v1 && ParseId3v1Tag(tail.last(kId3v1TagSize), v1))
        tags.push_back(FieldValuesOf(v1));
    return MergedTags(tags);
}

TagReadPlan PlanTagRead(QByteArrayView name, QByteArrayView head, QByteArrayView tail,
                        qint64 size) {
    TagReadPlan plan;
    if (!StartsWithFrameSync(head) || size < 2)
        return plan;
    // Offsets below count from the file's end; the tail holds its last bytes.
    const qint64 tailSize = tail.size();
    qint64 end = size;
    if (HasId3v1(tail, size))
        end = size - kId3v1TagSize;
    const qint64 footerEnd = tailSize - (size - end); // where the footer would end in the tail
    if (end >= kApeFooterSize && footerEnd >= kApeFooterSize) {
        const QByteArrayView footer = tail.sliced(footerEnd - kApeFooterSize, kApeFooterSize);
        if (footer.first(8) == "APETAGEX") {
            // Its size counts the items and the footer; a header of 32 bytes may stand before them.
            const quint32 items = qFromLittleEndian<quint32>(footer.data() + 12);
            plan.tagLibStart = std::max<qint64>(0, end - qint64(items) - kApeFooterSize);
            return plan;
        }
    }
    // TagLib takes no ID3v1 tag whose "TAG" lies inside an APE footer's
    // "APETAGEX"; such a file is shown to it whole.
    if (IsMp3Name(name) && end < size && tailSize >= kId3v1TagSize + 3 &&
        tail.sliced(tailSize - kId3v1TagSize - 3, 8) == "APETAGEX")
        return plan;
    if (IsMp3Name(name))
        plan.tags = Id3v1Alone(tail);
    else
        plan.tagLibStart = end;
    return plan;
}

} // namespace zarnex
