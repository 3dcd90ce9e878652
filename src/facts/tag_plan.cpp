#include "facts/tag_plan.h"

#include "facts/id3_tag.h"

#include <QtEndian>

#include <algorithm>

namespace zarnex {
namespace {

constexpr qint64 kApeFooterSize = 32;

bool StartsWithFrameSync(QByteArrayView head) {
    return head.size() >= 2 && uchar(head[0]) == 0xFF && (uchar(head[1]) & 0xE0) == 0xE0;
}

// TagLib reads a name ending in .mp3 (any letter case) as MPEG audio.
bool IsMp3Name(QByteArrayView name) {
    return name.size() >= 4 && name.last(4).compare(".mp3", Qt::CaseInsensitive) == 0;
}

// The values TagLib gives for a file whose only tag is this ID3v1 tag, or
// for one without any tag.
AudioTags Id3v1Alone(QByteArrayView tail) {
    AudioTags tags;
    if (tail.size() >= kId3v1TagSize)
        ParseId3v1Tag(tail.last(kId3v1TagSize), tags);
    return tags;
}

} // namespace

TagReadPlan PlanTagRead(QByteArrayView name, QByteArrayView head, QByteArrayView tail,
                        qint64 size) {
    TagReadPlan plan;
    if (!StartsWithFrameSync(head) || size < 2)
        return plan;
    // Offsets below count from the file's end; the tail holds its last bytes.
    const qint64 tailSize = tail.size();
    qint64 end = size;
    if (tailSize >= kId3v1TagSize && size >= kId3v1TagSize &&
        tail.sliced(tailSize - kId3v1TagSize, 3) == "TAG")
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
    if (IsMp3Name(name))
        plan.tags = Id3v1Alone(tail);
    else
        plan.tagLibStart = end;
    return plan;
}

} // namespace zarnex
