/*
 * Merges the tags read from one audio file into one AudioTags. Each tag is first brought into
 * TagFieldValues; MergedTags then takes each field from the first tag whose value differs from the
 * type's default, so list order sets priority.
 */
#include "facts/tag_merge.h"

namespace zarnex {
namespace {

// The field from the first tag that has it.
template <typename T> T FirstOf(const std::vector<TagFieldValues>& tags, T TagFieldValues::*field) {
    for (const TagFieldValues& f : tags) {
        // Empty text and count 0 both mean absent, letting a later tag supply the field.
        if (!(f.*field == T{}))
            return f.*field;
    }
    return T{};
}

} // namespace

QString TrimmedTagText(const std::wstring& w) {
    std::size_t first = 0;
    std::size_t last = w.size();
    while (first < last && std::uint32_t(w[first]) <= 0x20)
        ++first;
    while (last > first && std::uint32_t(w[last - 1]) <= 0x20)
        --last;
    return QString::fromWCharArray(w.data() + first, qsizetype(last - first));
}

unsigned LeadingNumber(QStringView text) {
    text = text.trimmed();
    qsizetype digits = 0;
    // Nine ASCII digits at most fit in unsigned, so toUInt cannot overflow. Other Unicode digits
    // end the run, and no digits gives 0.
    while (digits < text.size() && digits < 9 && text[digits].isDigit() &&
           text[digits].unicode() < 128)
        ++digits;
    return text.first(digits).toUInt();
}

unsigned NumberAfterSlash(QStringView text) {
    const qsizetype slash = text.indexOf(u'/');
    return slash < 0 ? 0 : LeadingNumber(text.mid(slash + 1));
}

TagFieldValues FieldValuesOf(const AudioTags& v1) {
    TagFieldValues f;
    f.artist = v1.artist;
    f.album = v1.album;
    f.title = v1.title;
    f.comment = v1.comment;
    f.genre = v1.genre;
    f.year = v1.year;
    f.track = v1.track.toUInt();
    return f;
}

AudioTags MergedTags(const std::vector<TagFieldValues>& tags) {
    const auto number = [](unsigned n) { return n > 0 ? QString::number(n) : QString(); };
    AudioTags t;
    t.artist = FirstOf(tags, &TagFieldValues::artist);
    t.album = FirstOf(tags, &TagFieldValues::album);
    t.title = FirstOf(tags, &TagFieldValues::title);
    t.comment = FirstOf(tags, &TagFieldValues::comment);
    t.year = FirstOf(tags, &TagFieldValues::year);
    t.albumArtist = FirstOf(tags, &TagFieldValues::albumArtist);
    t.genre = FirstOf(tags, &TagFieldValues::genre);
    t.composer = FirstOf(tags, &TagFieldValues::composer);
    t.track = QString::number(FirstOf(tags, &TagFieldValues::track));
    // Track 7 becomes "07", 12 stays "12", and none gives "00", while totalTracks and disc stay
    // empty at 0.
    if (t.track.size() < 2)
        t.track.prepend(u'0');
    t.totalTracks = number(FirstOf(tags, &TagFieldValues::totalTracks));
    t.disc = number(FirstOf(tags, &TagFieldValues::disc));
    return t;
}

} // namespace zarnex
