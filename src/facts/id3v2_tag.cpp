#include "facts/id3v2_tag.h"

#include "facts/id3v1_genres.h"

#include <QByteArray>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

// The values are those TagLib's ID3v2 reader gives, and are checked against it
// by a differential fuzz target: where TagLib's reading has quirks, they are
// followed (texts split and joined as it does, sizes as it takes them), and
// where it would depend on more than the bytes, the tag is declined.

namespace zarnex {
namespace {

using Text = std::wstring; // UTF-16 code units, one to a wchar_t, as TagLib holds texts
using Texts = std::vector<Text>;

constexpr qsizetype kHeaderSize = 10; // of the tag and of each frame (2.3 and 2.4)

uchar Byte(QByteArrayView bytes, qsizetype i) {
    return static_cast<uchar>(bytes[i]);
}

quint32 BigEndian(QByteArrayView four) {
    return quint32(Byte(four, 0)) << 24 | quint32(Byte(four, 1)) << 16 |
           quint32(Byte(four, 2)) << 8 | quint32(Byte(four, 3));
}

// Four bytes of seven bits each; nullopt when a byte has its top bit set.
std::optional<quint32> Syncsafe(QByteArrayView four) {
    quint32 n = 0;
    for (qsizetype i = 0; i < 4; ++i) {
        if (Byte(four, i) & 0x80)
            return std::nullopt;
        n = n << 7 | Byte(four, i);
    }
    return n;
}

// A size that should be syncsafe; some writers put a plain number there.
quint32 SyncsafeOrPlain(QByteArrayView four) {
    return Syncsafe(four).value_or(BigEndian(four));
}

// Undoes unsynchronisation: the zero byte written after each 0xFF goes.
QByteArray Resynchronised(QByteArrayView bytes) {
    QByteArray out;
    out.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        out += bytes[i];
        if (Byte(bytes, i) == 0xFF && i + 1 < bytes.size() && bytes[i + 1] == '\0')
            ++i;
    }
    return out;
}

// The up to n bytes from position on; none past the end.
QByteArrayView Within(QByteArrayView bytes, qint64 position, qint64 n) {
    if (position >= bytes.size())
        return QByteArrayView();
    return bytes.sliced(position, std::min(n, bytes.size() - position));
}

// Four capital letters or digits; fewer bytes are none.
bool IsFrameId(QByteArrayView id) {
    return id.size() == 4 && std::all_of(id.begin(), id.end(), [](char c) {
               return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
           });
}

// UTF-8 to UTF-16 code units; nullopt for anything but well-formed UTF-8 of
// characters (TagLib empties a text it cannot decode whole).
std::optional<Text> FromUtf8(QByteArrayView bytes) {
    Text out;
    out.reserve(std::size_t(bytes.size()));
    for (qsizetype i = 0; i < bytes.size();) {
        const uchar lead = Byte(bytes, i);
        int more = 0;
        char32_t c = 0;
        char32_t least = 0;
        if (lead < 0x80) {
            c = lead;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            more = 1, c = lead & 0x1F, least = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            more = 2, c = lead & 0x0F, least = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            more = 3, c = lead & 0x07, least = 0x10000;
        } else {
            return std::nullopt;
        }
        if (i + more >= bytes.size())
            return std::nullopt;
        for (int k = 1; k <= more; ++k) {
            const uchar next = Byte(bytes, i + k);
            if ((next & 0xC0) != 0x80)
                return std::nullopt;
            c = c << 6 | (next & 0x3F);
        }
        if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF) || c == 0xFFFE || c == 0xFFFF)
            return std::nullopt;
        if (c >= 0x10000) {
            out += wchar_t(0xD800 + ((c - 0x10000) >> 10));
            out += wchar_t(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            out += wchar_t(c);
        }
        i += 1 + more;
    }
    return out;
}

Text FromUtf16(QByteArrayView bytes, bool bigEndian) {
    Text out;
    out.reserve(std::size_t(bytes.size() / 2));
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2) {
        const uchar a = Byte(bytes, i);
        const uchar b = Byte(bytes, i + 1);
        out += wchar_t(bigEndian ? (a << 8 | b) : (b << 8 | a));
    }
    return out;
}

// One text in the frame's encoding (0 Latin-1, 1 UTF-16 after a byte order
// mark, 2 UTF-16BE, 3 UTF-8), ending at its first zero code unit.
std::optional<Text> Decoded(QByteArrayView bytes, int encoding) {
    Text text;
    switch (encoding) {
    case 0:
        for (const char c : bytes)
            text += wchar_t(static_cast<uchar>(c));
        break;
    case 1: {
        if (bytes.isEmpty())
            break;
        if (bytes.size() < 2)
            return std::nullopt;
        const bool little = Byte(bytes, 0) == 0xFF && Byte(bytes, 1) == 0xFE;
        const bool big = Byte(bytes, 0) == 0xFE && Byte(bytes, 1) == 0xFF;
        if (!little && !big)
            return std::nullopt;
        text = FromUtf16(bytes.sliced(2), big);
        break;
    }
    case 2:
        text = FromUtf16(bytes, true);
        break;
    case 3: {
        std::optional<Text> utf8 = FromUtf8(bytes);
        if (!utf8)
            return std::nullopt;
        text = std::move(*utf8);
        break;
    }
    default:
        return std::nullopt;
    }
    const std::size_t zero = text.find(wchar_t(0));
    if (zero != Text::npos)
        text.resize(zero);
    return text;
}

// How many bytes a code unit of the encoding takes, and so its zero terminator.
qsizetype UnitSize(int encoding) {
    return encoding == 1 || encoding == 2 ? 2 : 1;
}

// The pieces between zero terminators, found at whole code units only; at
// most max pieces when max > 0, the last one then holding the rest. A
// terminator at the end gives no empty piece after it.
std::vector<QByteArrayView> Split(QByteArrayView bytes, qsizetype unit, std::size_t max = 0) {
    std::vector<QByteArrayView> pieces;
    qsizetype previous = 0;
    for (qsizetype i = 0; i + unit <= bytes.size(); i += unit) {
        if (max > 0 && pieces.size() + 1 >= max)
            break;
        if (bytes[i] == '\0' && (unit == 1 || bytes[i + 1] == '\0')) {
            pieces.push_back(bytes.sliced(previous, i - previous));
            previous = i + unit;
        }
    }
    if (previous < bytes.size())
        pieces.push_back(bytes.sliced(previous));
    return pieces;
}

// The values of a text frame, empty ones dropped. A TXXX frame holds at least
// its description (its first value left, even an empty one dropped before it) and one value.
std::optional<Texts> TextValues(QByteArrayView body, bool userText) {
    Texts values;
    if (body.size() >= 2) {
        const int encoding = Byte(body, 0);
        const qsizetype unit = UnitSize(encoding);
        qsizetype length = body.size() - 1;
        while (length > 0 && body[length] == '\0')
            --length;
        while (length % unit != 0)
            ++length;
        const std::vector<QByteArrayView> pieces =
            Split(body.sliced(1, std::min(length, body.size() - 1)), unit);
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            if (pieces[i].isEmpty())
                continue;
            std::optional<Text> text = Decoded(pieces[i], encoding);
            if (!text)
                return std::nullopt;
            values.push_back(std::move(*text));
        }
    }
    if (userText) {
        if (values.empty())
            values.emplace_back();
        values.resize(std::max<std::size_t>(values.size(), 2));
    }
    return values;
}

struct Comment {
    Text description, text;
};

// A COMM frame: encoding, language, description, text.
std::optional<Comment> CommentOf(QByteArrayView body) {
    Comment comment;
    if (body.size() < 5)
        return comment;
    const int encoding = Byte(body, 0);
    if (encoding > 3)
        return std::nullopt;
    const std::vector<QByteArrayView> pieces = Split(body.sliced(4), UnitSize(encoding), 2);
    if (pieces.size() == 2) {
        std::optional<Text> description = Decoded(pieces[0], encoding);
        std::optional<Text> text = Decoded(pieces[1], encoding);
        if (!description || !text)
            return std::nullopt;
        comment = {std::move(*description), std::move(*text)};
    }
    return comment;
}

Text Joined(const Texts& values) {
    Text joined;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0)
            joined += L' ';
        joined += values[i];
    }
    return joined;
}

// What the C library's wcstol makes of a text, as TagLib reads numbers: the
// value of its leading digits, and whether they are all of it. nullopt where
// its reading could go its own way: leading blanks or signs, long numbers,
// characters beyond ASCII first.
struct Number {
    long value = 0;
    bool whole = false;
};

std::optional<Number> NumberIn(const Text& text) {
    if (text.empty())
        return Number{};
    const wchar_t first = text[0];
    if (first <= 0x20 || first >= 0x80 || first == L'+' || first == L'-')
        return std::nullopt;
    std::size_t digits = 0;
    Number n;
    while (digits < text.size() && text[digits] >= L'0' && text[digits] <= L'9') {
        if (++digits > 9)
            return std::nullopt;
        n.value = n.value * 10 + (text[digits - 1] - L'0');
    }
    n.whole = digits > 0 && digits == text.size();
    return n;
}

Text GenreName(long number) {
    return Id3v1GenreName(static_cast<unsigned char>(number)).toStdWString();
}

// The genre of a TCON frame: leading "(13)" references read as numbers (the
// ones of ID3v1 names that the text after them repeats dropped, "RX" and "CR"
// kept as they are), numbers as the ID3v1 names, each genre once.
std::optional<Text> Genre(const Texts& values) {
    Texts fields;
    for (Text s : values) {
        std::size_t end = 0;
        while (!s.empty() && s[0] == L'(' && (end = s.find(L')', 1)) != Text::npos) {
            const Text code = s.substr(1, end - 1);
            s = s.substr(end + 1);
            const std::optional<Number> n = NumberIn(code);
            if (!n)
                return std::nullopt;
            if ((n->whole && n->value <= 255 && GenreName(n->value) != s) || code == L"RX" ||
                code == L"CR")
                fields.push_back(code);
        }
        if (!s.empty())
            fields.push_back(s);
    }
    Texts genres;
    for (const Text& s : fields) {
        if (s.empty())
            continue;
        const std::optional<Number> n = NumberIn(s);
        if (!n)
            return std::nullopt;
        const Text genre = n->whole && n->value <= 255 ? GenreName(n->value) : s;
        if (std::find(genres.begin(), genres.end(), genre) == genres.end())
            genres.push_back(genre);
    }
    return Joined(genres);
}

// The keys of TagLib's property map that give the values beyond the common ones.
constexpr const char* kAlbumArtist = "ALBUMARTIST";
constexpr const char* kComposer = "COMPOSER";
constexpr const char* kDisc = "DISCNUMBER";
constexpr const char* kTrack = "TRACKNUMBER";

const char* PropertyKey(QByteArrayView id) {
    if (id == "TPE2")
        return kAlbumArtist;
    if (id == "TCOM")
        return kComposer;
    if (id == "TPOS")
        return kDisc;
    if (id == "TRCK")
        return kTrack;
    return nullptr;
}

// A TXXX description as a property key: ASCII letters made capitals.
QByteArray UserKey(const Text& description) {
    QByteArray key;
    for (const wchar_t c : description) {
        if (c >= 0x80)
            return QByteArray(); // no key of ours
        key += char(c >= L'a' && c <= L'z' ? c - L'a' + L'A' : c);
    }
    return key;
}

struct Frames {
    std::map<QByteArray, Texts> firstText; // the first frame of each text id
    std::vector<Comment> comments;
    std::map<QByteArray, Texts> properties;
};

// The frames this reader looks at, by their names after TagLib's renaming.
bool Wanted(QByteArrayView id, TagFields fields) {
    for (const char* common : {"TIT2", "TPE1", "TALB", "TCON", "TDRC", "TRCK", "COMM"}) {
        if (id == common)
            return true;
    }
    return fields == TagFields::All && (PropertyKey(id) || id == "TXXX");
}

bool AddFrame(Frames& frames, const QByteArray& id, QByteArrayView body) {
    if (id == "COMM") {
        std::optional<Comment> comment = CommentOf(body);
        if (!comment)
            return false;
        frames.comments.push_back(std::move(*comment));
        return true;
    }
    const bool userText = id == "TXXX";
    std::optional<Texts> values = TextValues(body, userText);
    if (!values)
        return false;
    if (userText) {
        const QByteArray key = UserKey(values->front());
        if (!key.isEmpty())
            frames.properties[key].insert(frames.properties[key].end(), values->begin() + 1,
                                          values->end());
        return true;
    }
    if (const char* key = PropertyKey(id)) {
        Texts& property = frames.properties[key];
        property.insert(property.end(), values->begin(), values->end());
    }
    frames.firstText.try_emplace(id, std::move(*values));
    return true;
}

std::optional<TagFieldValues> ValuesOf(const Frames& frames, TagFields wanted) {
    TagFieldValues v;
    const auto first = [&](const char* id) -> const Texts* {
        const auto it = frames.firstText.find(id);
        return it == frames.firstText.end() ? nullptr : &it->second;
    };
    const auto text = [&](const char* id) {
        const Texts* values = first(id);
        return values ? TrimmedTagText(Joined(*values)) : QString();
    };
    v.title = text("TIT2");
    v.artist = text("TPE1");
    v.album = text("TALB");
    if (!frames.comments.empty()) {
        const auto blank = std::find_if(frames.comments.begin(), frames.comments.end(),
                                        [](const Comment& c) { return c.description.empty(); });
        v.comment =
            TrimmedTagText(blank != frames.comments.end() ? blank->text : frames.comments[0].text);
    }
    if (const Texts* genre = first("TCON")) {
        const std::optional<Text> name = Genre(*genre);
        if (!name)
            return std::nullopt;
        v.genre = TrimmedTagText(*name);
    }
    if (const Texts* date = first("TDRC")) {
        const std::optional<Number> year = NumberIn(Joined(*date).substr(0, 4));
        if (!year)
            return std::nullopt;
        if (year->value > 0)
            v.year = QString::number(year->value);
    }
    if (const Texts* track = first("TRCK")) {
        const std::optional<Number> n = NumberIn(Joined(*track));
        if (!n)
            return std::nullopt;
        v.track = unsigned(n->value);
    }
    if (wanted == TagFields::Common)
        return v;
    const auto property = [&](const char* key) {
        const auto it = frames.properties.find(key);
        return it == frames.properties.end() ? QString() : TrimmedTagText(Joined(it->second));
    };
    v.albumArtist = property(kAlbumArtist);
    v.composer = property(kComposer);
    v.disc = LeadingNumber(property(kDisc));
    v.totalTracks = NumberAfterSlash(property(kTrack));
    for (const char* key : {"TRACKTOTAL", "TOTALTRACKS"}) {
        if (v.totalTracks == 0)
            v.totalTracks = LeadingNumber(property(key));
    }
    return v;
}

} // namespace

qint64 Id3v2TagExtent(QByteArrayView head) {
    if (head.size() < kHeaderSize || !head.startsWith("ID3"))
        return 0;
    if (Byte(head, 3) != 3 && Byte(head, 3) != 4)
        return 0;
    const std::optional<quint32> size = Syncsafe(head.sliced(6, 4));
    return size ? kHeaderSize + *size : 0;
}

std::optional<TagFieldValues> ParseId3v2Tag(QByteArrayView tag, TagFields wanted) {
    const qint64 extent = Id3v2TagExtent(tag);
    if (extent == 0 || extent > tag.size())
        return std::nullopt;
    const int major = Byte(tag, 3);
    const uchar flags = Byte(tag, 5);
    Frames frames;
    // TagLib reads no frames of a tag of size 0.
    if (extent == kHeaderSize)
        return ValuesOf(frames, wanted);
    QByteArray data = tag.sliced(kHeaderSize, extent - kHeaderSize).toByteArray();
    if ((flags & 0x80) && major == 3)
        data = Resynchronised(data);
    qsizetype position = 0;
    qsizetype length = data.size();
    if (flags & 0x40) {
        if (data.size() < 4)
            return std::nullopt;
        // TagLib skips the extended header by its size field alone, syncsafe or not.
        const qint64 size = SyncsafeOrPlain(QByteArrayView(data).first(4));
        if (size <= data.size()) {
            position += size;
            length -= size;
        }
    }
    if ((flags & 0x10) && length >= kHeaderSize)
        length -= kHeaderSize; // a footer is taken to end the data read
    if (length < kHeaderSize)
        return std::nullopt;
    while (position < length - kHeaderSize) {
        if (data[position] == '\0')
            break; // padding
        const QByteArrayView rest = QByteArrayView(data).sliced(position);
        const QByteArrayView id = rest.first(4);
        qint64 size = 0;
        bool packed = false, grouped = false, unsynchronised = false, lengthGiven = false;
        const uchar format = Byte(rest, 9);
        if (major == 3) {
            if (id[3] == '\0')
                return std::nullopt; // TagLib reads a 2.2 frame name there
            size = BigEndian(rest.sliced(4, 4));
            packed = format & 0xC0; // compressed or encrypted
            grouped = format & 0x20;
        } else {
            const std::optional<quint32> syncsafe = Syncsafe(rest.sliced(4, 4));
            if (!syncsafe)
                return std::nullopt;
            size = *syncsafe;
            // Some writers put plain numbers there; TagLib takes the one
            // after which a frame follows.
            if (size > 127 && !IsFrameId(Within(rest, size + kHeaderSize, 4))) {
                const qint64 plain = BigEndian(rest.sliced(4, 4));
                if (IsFrameId(Within(rest, plain + kHeaderSize, 4)))
                    size = plain;
            }
            grouped = format & 0x40;
            packed = format & 0x0C;
            unsynchronised = format & 0x02;
            lengthGiven = format & 0x01;
        }
        if (size <= (lengthGiven ? 4 : 0) || size > rest.size() || !IsFrameId(id))
            break;
        QByteArray name = id.toByteArray();
        if ((major == 3 && name == "TYER") || (major == 4 && name == "TRDC"))
            name = "TDRC"; // TagLib's renaming
        if (Wanted(name, wanted)) {
            if (packed || grouped || lengthGiven)
                return std::nullopt;
            QByteArrayView body = rest.sliced(kHeaderSize);
            body = body.first(std::min<qint64>(size, body.size()));
            QByteArray resynchronised;
            if (major == 4 && ((flags & 0x80) || unsynchronised)) {
                resynchronised = Resynchronised(body);
                body = resynchronised;
            }
            if (!AddFrame(frames, name, body))
                return std::nullopt;
        }
        position += size + kHeaderSize;
    }
    return ValuesOf(frames, wanted);
}

} // namespace zarnex
