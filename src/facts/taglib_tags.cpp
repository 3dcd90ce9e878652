#include "facts/taglib_tags.h"

#include "facts/id3_tag.h"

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

// Trimmed of code points up to U+0020 at both ends, as the ID3v1 fields are.
QString Text(const TagLib::String& s) {
    const std::wstring& w = s.toWString();
    std::size_t first = 0;
    std::size_t last = w.size();
    while (first < last && std::uint32_t(w[first]) <= 0x20)
        ++first;
    while (last > first && std::uint32_t(w[last - 1]) <= 0x20)
        --last;
    return QString::fromWCharArray(w.data() + first, qsizetype(last - first));
}

// The number a text starts with ("3" of "3/12"), 0 when there is none.
unsigned Number(QStringView text) {
    text = text.trimmed();
    qsizetype digits = 0;
    while (digits < text.size() && digits < 9 && text[digits].isDigit() &&
           text[digits].unicode() < 128)
        ++digits;
    return text.first(digits).toUInt();
}

// The number after the slash of "3/12", 0 when there is none.
unsigned NumberAfterSlash(QStringView text) {
    const qsizetype slash = text.indexOf(u'/');
    return slash < 0 ? 0 : Number(text.mid(slash + 1));
}

// The fields of one tag as it holds them; counts are 0 where it has none.
struct Fields {
    QString artist, album, title, comment, year, albumArtist, genre, composer;
    unsigned track = 0, totalTracks = 0, disc = 0;
};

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
    if (tag.year() > 0)
        f.year = QString::number(tag.year());
    f.track = tag.track();
    if (wanted == TagFields::Common)
        return f;
    const TagLib::PropertyMap properties = PropertiesOf(tag);
    f.albumArtist = Property(properties, "ALBUMARTIST");
    f.composer = Property(properties, "COMPOSER");
    f.disc = Number(Property(properties, "DISCNUMBER"));
    f.totalTracks = NumberAfterSlash(Property(properties, "TRACKNUMBER"));
    for (const char* key : {"TRACKTOTAL", "TOTALTRACKS"}) {
        if (f.totalTracks == 0)
            f.totalTracks = Number(Property(properties, key));
    }
    return f;
}

Fields FieldsOf(const AudioTags& v1) {
    Fields f;
    f.artist = v1.artist;
    f.album = v1.album;
    f.title = v1.title;
    f.comment = v1.comment;
    f.genre = v1.genre;
    f.year = v1.year;
    f.track = v1.track.toUInt();
    return f;
}

// The tags of the file, fullest first, and whether an ID3v1 tag follows them.
struct TagsInOrder {
    std::vector<const TagLib::Tag*> tags;
    bool id3v1 = false;
};

TagsInOrder Order(std::initializer_list<const TagLib::Tag*> tags, bool id3v1) {
    return {std::vector<const TagLib::Tag*>(tags), id3v1};
}

TagsInOrder TagsOf(TagLib::File& file) {
    using namespace TagLib;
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
    if (auto* f = dynamic_cast<RIFF::WAV::File*>(&file))
        return Order({f->ID3v2Tag(), f->InfoTag()}, false);
    return Order({file.tag()}, false);
}

// The ID3v1 tag in the last 128 bytes, as the classic reader decodes it.
std::optional<Fields> Id3v1FieldsOf(TagLib::IOStream& stream) {
    if (stream.length() < kId3v1TagSize)
        return std::nullopt;
    stream.seek(-kId3v1TagSize, TagLib::IOStream::End);
    const TagLib::ByteVector bytes = stream.readBlock(kId3v1TagSize);
    AudioTags v1;
    if (!ParseId3v1Tag(QByteArrayView(bytes.data(), bytes.size()), v1))
        return std::nullopt;
    return FieldsOf(v1);
}

// The field from the first tag that has it.
template <typename T> T FirstOf(const std::vector<Fields>& tags, T Fields::*field) {
    for (const Fields& f : tags) {
        if (!(f.*field == T{}))
            return f.*field;
    }
    return T{};
}

AudioTags Merged(const std::vector<Fields>& tags) {
    const auto number = [](unsigned n) { return n > 0 ? QString::number(n) : QString(); };
    AudioTags t;
    t.artist = FirstOf(tags, &Fields::artist);
    t.album = FirstOf(tags, &Fields::album);
    t.title = FirstOf(tags, &Fields::title);
    t.comment = FirstOf(tags, &Fields::comment);
    t.year = FirstOf(tags, &Fields::year);
    t.albumArtist = FirstOf(tags, &Fields::albumArtist);
    t.genre = FirstOf(tags, &Fields::genre);
    t.composer = FirstOf(tags, &Fields::composer);
    t.track = QString::number(FirstOf(tags, &Fields::track));
    if (t.track.size() < 2)
        t.track.prepend(u'0');
    t.totalTracks = number(FirstOf(tags, &Fields::totalTracks));
    t.disc = number(FirstOf(tags, &Fields::disc));
    return t;
}

} // namespace

std::optional<AudioTags> ReadTagLibTags(TagLib::IOStream& stream, TagFields wanted) {
    // Audio properties are not read: for the tags alone TagLib never walks the audio.
    TagLib::FileRef ref(&stream, false);
    if (ref.isNull() || !ref.file()->isValid())
        return std::nullopt;
    const TagsInOrder order = TagsOf(*ref.file());
    std::vector<Fields> fields;
    for (const TagLib::Tag* tag : order.tags) {
        if (tag)
            fields.push_back(FieldsOf(*tag, wanted));
    }
    if (order.id3v1) {
        if (std::optional<Fields> v1 = Id3v1FieldsOf(stream))
            fields.push_back(std::move(*v1));
    }
    return Merged(fields);
}

} // namespace zarnex
