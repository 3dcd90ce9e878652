// libFuzzer target: the ID3 tag bytes of any file decode without crashing or
// reading out of bounds, and Track is always a number of at least two digits;
// the plan of how a file's tags are read, made from the same bytes, never
// reads past them and never sends TagLib outside the file.
#include "facts/id3_tag.h"
#include "facts/tag_plan.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void RequireTrack(const QString& track) {
    bool number = false;
    track.toInt(&number);
    if (!number || track.size() < 2)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArrayView file(data, qsizetype(size));
    const qsizetype head = std::min<qsizetype>(file.size(), zarnex::kId3v2HeaderSize);
    const qsizetype tail = std::min<qsizetype>(file.size(), zarnex::kId3v1TagSize);
    RequireTrack(
        zarnex::ParseAudioTagBytes(file.first(head), file.last(tail), qint64(size)).tags.track);
    const qsizetype planHead = std::min<qsizetype>(file.size(), zarnex::kTagPlanHeadSize);
    const qsizetype planTail = std::min<qsizetype>(file.size(), zarnex::kTagPlanTailSize);
    for (const char* name : {"a.mp3", "a.MP3", "a.flac"}) {
        const zarnex::TagReadPlan plan =
            zarnex::PlanTagRead(name, file.first(planHead), file.last(planTail), qint64(size));
        if (plan.tags)
            RequireTrack(plan.tags->track);
        else if (plan.tagLibStart < 0 || plan.tagLibStart > qint64(size))
            std::abort();
    }
    return 0;
}
