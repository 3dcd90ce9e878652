/*
 * TagLib's view of a stream is turned into one AudioTags value here. ReadTagLibTags opens the
 * stream with a FileRef, and TagsOf lists that file type's tags, fullest first. FieldsOf takes
 * each tag's common fields from the Tag accessors and, for TagFields::All, the others from its
 * property map through PropertiesOf. An ID3v1 tag is decoded separately from the stream's last
 * bytes by Id3v1FieldsOf. MergedTags then combines the list in that order.
 */
#include "facts/taglib_tags.h"

#include "facts/id3_tag.h"
#include "facts/tag_merge.h"

#include <taglib/apefile.h>
#include <taglib/apetag.h>
#include <taglib/asftag.h>
#include <taglib/fileref.h>
#include <taglib/flacfile.h>
#include <taglib/id3v2tag.h>
#include <taglib/infotag.h>
#include <taglib/mp4tag.h>
#include <taglib/mpcfile.h>
#include <taglib/mpegfile.h>
#include <taglib/tpropertymap.h>
#include <taglib/trueaudiofile.h>
#include <taglib/wavfile.h>
#include <taglib/wavpackfile.h>
#include <taglib/xiphcomment.h>

#include <array>
#include <vector>

namespace zarnex {
namespace {

// TagLib text is converted through a wide string and then trimmed by TrimmedTagText.
QString Text(const TagLib::String& s) {
    return TrimmedTagText(s.toWString());
}

using Fields = TagFieldValues;

// Tag::properties() is no virtual function in TagLib 1: each form is asked itself.
TagLib::PropertyMap PropertiesOf(const TagLib::Tag& tag) {
    using namespace TagLib;
    if (const auto* t = dynamic_cast<const ID3v2::Tag*>(&tag))
        return t->properties();
    if (const auto* t = dynamic_cast<const APE::Tag*>(&tag))
        return t->properties();
    if (const auto* t = dynamic_cast<const Ogg::XiphComment*>(&tag))
        return t->properties();
    if (const auto* t = dynamic_cast<const MP4::Tag*>(&tag))
        return t->properties();
    if (const auto* t = dynamic_cast<const ASF::Tag*>(&tag))
        return t->properties();
    if (const auto* t = dynamic_cast<const RIFF::Info::Tag*>(&tag))
        return t->properties();
    // Any other tag form falls back to the base class's own properties().
    return tag.properties();
}

QString Property(const TagLib::PropertyMap& properties, const char* key) {
    const auto it = properties.find(key);
    return it == properties.end() ? QString() : Text(it->second.toString());
}

Fields FieldsOf(const TagLib::Tag& tag, TagFields wanted) {
    Fields f;
    f.artist = Text(tag.artist());
    f.album = Text(tag.album());
    f.title = Text(tag.title());
    f.comment = Text(tag.comment());
    f.genre = Text(tag.genre());
    // A year of 0 leaves the field empty rather than the text "0".
    if (tag.year() > 0)
        f.year = QString::number(tag.year());
    f.track = tag.track();
    // This returns before the property map is built, so album artist, composer, disc and total
    // tracks keep their defaults.
    if (wanted == TagFields::Common)
        return f;
    const TagLib::PropertyMap properties = PropertiesOf(tag);
    f.albumArtist = Property(properties, "ALBUMARTIST");
    f.composer = Property(properties, "COMPOSER");
    f.disc = LeadingNumber(Property(properties, "DISCNUMBER"));
    f.totalTracks = NumberAfterSlash(Property(properties, "TRACKNUMBER"));
    // The fallback keys are consulted only while no total has been found yet, so TRACKTOTAL wins
    // over TOTALTRACKS. A total already taken from TRACKNUMBER skips both.
    for (const char* key : {"TRACKTOTAL", "TOTALTRACKS"}) {
        if (f.totalTracks == 0)
            f.totalTracks = LeadingNumber(Property(properties, key));
    }
    return f;
}

// The tags of the file, fullest first, and whether an ID3v1 tag follows them.
struct TagsInOrder {
    // Entries may be null when the file lacks that tag; ReadTagLibTags skips them.
    std::vector<const TagLib::Tag*> tags;
    bool id3v1 = false;
};

TagsInOrder Order(std::initializer_list<const TagLib::Tag*> tags, bool id3v1) {
    return {std::vector<const TagLib::Tag*>(tags), id3v1};
}

TagsInOrder TagsOf(TagLib::File& file) {
    using namespace TagLib;
    // For MPEG the ID3v2 tag comes before APE. The ID3v1 tag is not listed here but only flagged,
    // so it is decoded later by Id3v1FieldsOf.
    if (auto* f = dynamic_cast<MPEG::File*>(&file))
        return Order({f->ID3v2Tag(), f->APETag()}, f->hasID3v1Tag());
    if (auto* f = dynamic_cast<FLAC::File*>(&file))
        return Order({f->xiphComment(), f->ID3v2Tag()}, f->hasID3v1Tag());
    if (auto* f = dynamic_cast<APE::File*>(&file))
        return Order({f->APETag()}, f->hasID3v1Tag());
    if (auto* f = dynamic_cast<MPC::File*>(&file))
        return Order({f->APETag()}, f->hasID3v1Tag());
    if (auto* f = dynamic_cast<WavPack::File*>(&file))
        return Order({f->APETag()}, f->hasID3v1Tag());
    if (auto* f = dynamic_cast<TrueAudio::File*>(&file))
        return Order({f->ID3v2Tag()}, f->hasID3v1Tag());
    // WAV files are never checked for an ID3v1 tag.
    if (auto* f = dynamic_cast<RIFF::WAV::File*>(&file))
        return Order({f->ID3v2Tag(), f->InfoTag()}, false);
    // Any other file type gives only the single tag that File::tag() returns.
    return Order({file.tag()}, false);
}

// The ID3v1 tag in the last 128 bytes, as the classic reader decodes it.
std::optional<Fields> Id3v1FieldsOf(TagLib::IOStream& stream) {
    // A stream shorter than kId3v1TagSize cannot hold an ID3v1 tag.
    if (stream.length() < kId3v1TagSize)
        return std::nullopt;
    // The seek goes through the same stream, so these bytes may come from the caller's back buffer
    // or the stream's cached block instead of a new read.
    stream.seek(-kId3v1TagSize, TagLib::IOStream::End);
    const TagLib::ByteVector bytes = stream.readBlock(kId3v1TagSize);
    AudioTags v1;
    // A failed read returns an empty vector, which the parser rejects like any bytes that are not
    // an ID3v1 tag.
    if (!ParseId3v1Tag(QByteArrayView(bytes.data(), bytes.size()), v1))
        return std::nullopt;
    return FieldValuesOf(v1);
}

} // namespace

std::optional<AudioTags> ReadTagLibTags(TagLib::IOStream& stream, TagFields wanted) {
    // Audio properties are not read: for the tags alone TagLib never walks the audio.
    TagLib::FileRef ref(&stream, false);
    // A null ref means no file type matched the name's ending or first bytes.
    if (ref.isNull() || !ref.file()->isValid())
        return std::nullopt;
    const TagsInOrder order = TagsOf(*ref.file());
    std::vector<Fields> fields;
    for (const TagLib::Tag* tag : order.tags) {
        if (tag)
            fields.push_back(FieldsOf(*tag, wanted));
    }
    // The ID3v1 values go last, so they only fill fields that every fuller tag lacks.
    if (order.id3v1) {
        if (std::optional<Fields> v1 = Id3v1FieldsOf(stream))
            fields.push_back(std::move(*v1));
    }
    return MergedTags(fields);
}

} // namespace zarnex
