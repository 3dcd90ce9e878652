#include "facts/audio_tags.h"

#include "base/native_name.h"
#include "facts/id3_tag.h"
#include "facts/id3v2_tag.h"
#include "facts/module_loader.h"
#include "facts/regular_file.h"
#include "facts/tag_plan.h"
#include "facts/tag_reading.h"

#include <algorithm>

namespace zarnex {
namespace {

// nullptr when the module cannot be loaded: tags beyond ID3v1 are then unreadable.
const TagReading* Reading() {
    static const TagReading* const reading = [] {
        using Entry = const TagReading* (*)();
        const auto entry = reinterpret_cast<Entry>(
            LoadModuleEntry(ZARNEX_TAG_READING_MODULE, ZARNEX_TAG_READING_ENTRY));
        return entry ? entry() : nullptr;
    }();
    return reading;
}

// The first and last bytes of a file: they tell where its tags are, and hold
// most of them. The first 4 KiB hold a usual ID3v2 tag; the last bytes an ID3v1
// tag and the APE footer before it, all that TagLib looks at there.
struct Ends {
    static constexpr qint64 kHead = 4096;
    static_assert(kHead >= kTagPlanHeadSize);

    char head[kHead];
    char tail[kTagPlanTailSize];
    qint64 headSize = 0, tailSize = 0;
    bool read = false;

    explicit Ends(const RegularFile& file)
        : headSize(std::min<qint64>(file.size(), kHead))
        , tailSize(std::min<qint64>(file.size(), kTagPlanTailSize))
        , read(file.readAt(0, head, std::size_t(headSize)) &&
               file.readAt(file.size() - tailSize, tail, std::size_t(tailSize))) {}

    QByteArrayView headBytes() const { return QByteArrayView(head, headSize); }
    QByteArrayView tailBytes() const { return QByteArrayView(tail, tailSize); }
};

AudioTagsResult ReadId3v1(const Ends& ends, qint64 size) {
    AudioTagsResult result;
    if (ends.read) {
        const QByteArrayView tail = ends.tailBytes();
        const QByteArrayView head = ends.headBytes();
        result = ParseAudioTagBytes(head.first(std::min<qint64>(head.size(), kId3v2HeaderSize)),
                                    tail.last(std::min<qint64>(tail.size(), kId3v1TagSize)), size);
    }
    result.failed = result.failed || !ends.read;
    return result;
}

// The longest ID3v2 tag read without TagLib; longer ones mostly hold pictures.
constexpr qint64 kLongestOwnId3v2Tag = qint64(1) << 20;

// An MP3 whose tags are an ID3v2 tag at its start and at most an ID3v1 tag at
// its end is read without TagLib, as most are; nullopt for other files and
// whenever our reading could differ from TagLib's. A tag longer than the head
// is read on to its end.
std::optional<AudioTags> ReadId3v2Mp3(const RegularFile& file, const Ends& ends,
                                      const QByteArray& name, TagFields fields) {
    const QByteArrayView head = ends.headBytes();
    const qint64 extent = Id3v2TagExtent(head);
    if (extent == 0 || extent > file.size() || extent > kLongestOwnId3v2Tag || !IsMp3Name(name))
        return std::nullopt;
    QByteArray longer;
    QByteArrayView tag = head.first(std::min(extent, head.size()));
    if (extent > head.size()) {
        longer.resize(extent);
        if (!file.readAt(0, longer.data(), std::size_t(extent)))
            return std::nullopt;
        tag = longer;
    }
    return ReadId3v2Mp3Tags(name, tag, ends.tailBytes(), file.size(), fields);
}

// TagLib picks the type by the name's ending; only the name is handed on.
QByteArray NameOf(const QString& path) {
    return NativePath(QStringView(path).mid(path.lastIndexOf(u'/') + 1));
}

} // namespace

AudioTagsResult ReadAudioTags(const QString& path, TagSource source, TagFields fields) {
    RegularFile file(path);
    if (!file.isOpen()) {
        AudioTagsResult failed;
        failed.failed = true;
        return failed;
    }
    const Ends ends(file);
    if (source == TagSource::Id3v1 || !ends.read)
        return ReadId3v1(ends, file.size());
    const QByteArray name = NameOf(path);
    const QByteArrayView head = ends.headBytes();
    const QByteArrayView tail = ends.tailBytes();
    TagReadPlan plan =
        PlanTagRead(name, head.first(std::min<qint64>(head.size(), kTagPlanHeadSize)),
                    tail.last(std::min<qint64>(tail.size(), kTagPlanTailSize)), file.size());
    AudioTagsResult result;
    if (plan.tags) {
        result.tags = std::move(*plan.tags);
        return result;
    }
    if (std::optional<AudioTags> tags = ReadId3v2Mp3(file, ends, name, fields)) {
        result.tags = std::move(*tags);
        return result;
    }
    const TagReading* reading = Reading();
    if (!reading) {
        result = ReadId3v1(ends, file.size());
        result.failed = true;
        return result;
    }
    std::optional<AudioTags> tags =
        reading->read(file, name, plan.tagLibStart, head, tail, fields, result.failed);
    if (!tags)
        return ReadId3v1(ends, file.size());
    result.tags = std::move(*tags);
    return result;
}

} // namespace zarnex
