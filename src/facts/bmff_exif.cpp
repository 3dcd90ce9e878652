/*
 * Finds the EXIF item of an ISO-BMFF picture and returns its TIFF block. ReadBmffExif walks the
 * top-level boxes through readAt, requiring ftyp first, until it reaches meta, whose payload it
 * reads whole. FindExifItem takes iinf and iloc from that payload, ExifItemId finds the Exif
 * item's id, and ItemPlace turns that item's iloc entry into extents. The extents' bytes are
 * gathered from idat or from the file, and TiffOfItem cuts off the prefix. All parsing goes
 * through Cursor, whose failure is sticky: after an overrun every read gives 0, so a single ok()
 * check after several reads catches a short box.
 */
#include "facts/bmff_exif.h"

#include <algorithm>
#include <cstring>

namespace zarnex {
namespace {

// Limits that no real picture reaches: boxes past them are not read.
constexpr quint64 kMaxMetaSize = 16u << 20;
constexpr quint64 kMaxExifSize = 4u << 20;
constexpr int kMaxTopBoxes = 1024;

// A bounds-checked big-endian reader over one span; a read past its end
// marks it failed and gives 0.
class Cursor {
public:
    Cursor(const uchar* data, size_t size)
        : m_data(data)
        , m_size(size) {}

    bool ok() const { return m_ok; }
    // Once failed, the cursor reports nothing left, so loops guarded by left() or NextBox end.
    size_t left() const { return m_ok ? m_size - m_at : 0; }
    size_t at() const { return m_at; }
    const uchar* here() const { return m_data + m_at; }

    // Reads up to 8 bytes, big-endian: bytes 01 02 give 258. A read of 0 bytes gives 0 and does
    // not fail, which lets iloc fields whose size is 0 read as absent.
    quint64 read(int bytes) {
        if (!m_ok || bytes < 0 || bytes > 8 || size_t(bytes) > m_size - m_at) {
            m_ok = false;
            return 0;
        }
        quint64 v = 0;
        for (int i = 0; i < bytes; ++i)
            v = (v << 8) | m_data[m_at++];
        return v;
    }
    void skip(quint64 bytes) {
        // The check is made against the remaining bytes, not by adding to m_at, so a huge skip
        // fails instead of wrapping.
        if (!m_ok || bytes > m_size - m_at)
            m_ok = false;
        else
            m_at += size_t(bytes);
    }

private:
    const uchar* m_data;
    size_t m_size;
    size_t m_at = 0;
    bool m_ok = true;
};

struct Box {
    quint32 type = 0;
    Cursor body{nullptr, 0}; // the payload
};

// Packs four characters big-endian, as box types are stored: "ftyp" gives 0x66747970.
constexpr quint32 FourCc(const char (&s)[5]) {
    return quint32(uchar(s[0])) << 24 | quint32(uchar(s[1])) << 16 | quint32(uchar(s[2])) << 8 |
           quint32(uchar(s[3]));
}

// The next box of c, its payload cut to its size; nullopt at the end or on damage.
std::optional<Box> NextBox(Cursor& c) {
    // A size of 1 means a 64-bit size follows the type, giving a 16-byte header. A size of 0 means
    // the box runs to the end of the span. A 20-byte "iinf" box with an 8-byte header yields a
    // 12-byte payload. A size below its header or past the span ends the walk.
    if (c.left() < 8)
        return std::nullopt;
    const size_t start = c.at();
    const uchar* base = c.here();
    quint64 size = c.read(4);
    const quint32 type = quint32(c.read(4));
    if (size == 1)
        size = c.read(8);
    else if (size == 0)
        size = c.left() + (c.at() - start);
    const size_t header = c.at() - start;
    if (!c.ok() || size < header || size - header > c.left())
        return std::nullopt;
    Box box{type, Cursor(base + header, size_t(size - header))};
    c.skip(size - header);
    return box;
}

// The item id of the first infe entry of type "Exif" in iinf.
std::optional<quint32> ExifItemId(Cursor iinf) {
    // A full box starts with a version byte and three flag bytes. The entry count is read only to
    // move past it: the loop runs until the boxes run out.
    const quint64 version = iinf.read(1);
    iinf.skip(3);
    iinf.read(version == 0 ? 2 : 4); // entry count: the boxes tell
    while (std::optional<Box> infe = NextBox(iinf)) {
        if (infe->type != FourCc("infe"))
            continue;
        Cursor& e = infe->body;
        const quint64 v = e.read(1);
        e.skip(3);
        if (v < 2)
            continue; // no item type before version 2
        // Version 2 stores a 16-bit item id and later versions a 32-bit one. The item type follows
        // the 2-byte protection index.
        const quint64 id = e.read(v == 2 ? 2 : 4);
        e.read(2); // protection index
        const quint32 type = quint32(e.read(4));
        if (e.ok() && type == FourCc("Exif"))
            return quint32(id);
    }
    return std::nullopt;
}

std::optional<ExifItemPlace> ItemPlace(Cursor iloc, quint32 wanted) {
    const quint64 version = iloc.read(1);
    iloc.skip(3);
    // Four 4-bit field sizes in bytes: offset, length, base offset, and (in versions 1 and 2 only)
    // extent index. 0x4400 means 4-byte offsets and lengths, with no base and no index. Only 0, 4
    // and 8 are accepted.
    const quint64 sizes = iloc.read(2);
    const int offsetSize = int(sizes >> 12 & 0xF);
    const int lengthSize = int(sizes >> 8 & 0xF);
    const int baseSize = int(sizes >> 4 & 0xF);
    const int indexSize = version == 1 || version == 2 ? int(sizes & 0xF) : 0;
    for (int s : {offsetSize, lengthSize, baseSize, indexSize})
        if (s != 0 && s != 4 && s != 8)
            return std::nullopt;
    const quint64 count = iloc.read(version < 2 ? 2 : 4);
    // Each entry is parsed in full even when its id is not the wanted one, because entries differ
    // in length and the next entry begins only after it.
    for (quint64 i = 0; i < count && iloc.ok(); ++i) {
        const quint64 id = iloc.read(version < 2 ? 2 : 4);
        // The low nibble is the construction method: 0 reads from the file, 1 from idat. Methods
        // above 1 are refused once the wanted item is found.
        const quint64 method = version == 1 || version == 2 ? iloc.read(2) & 0xF : 0;
        iloc.read(2); // data reference: this file
        const quint64 base = iloc.read(baseSize);
        const quint64 extents = iloc.read(2);
        ExifItemPlace place;
        place.inIdat = method == 1;
        quint64 total = 0;
        for (quint64 k = 0; k < extents && iloc.ok(); ++k) {
            iloc.read(indexSize);
            const quint64 offset = iloc.read(offsetSize);
            const quint64 length = iloc.read(lengthSize);
            // Refuses any base offset plus extent offset that would wrap past 2^64.
            if (base > ~quint64(0) - offset)
                return std::nullopt;
            // Each length is clamped to one past the limit, so the sum cannot wrap, yet it still
            // exceeds the limit when any single extent does.
            total += std::min(length, kMaxExifSize + 1);
            place.extents.push_back({base + offset, length});
        }
        if (!iloc.ok())
            return std::nullopt;
        if (id != wanted)
            continue;
        // A file's other items or a length of "to the end" (0) are not for us.
        if (method > 1 || place.extents.empty() || total > kMaxExifSize ||
            std::any_of(place.extents.begin(), place.extents.end(),
                        [](const ExifItemExtent& e) { return e.length == 0; }))
            return std::nullopt;
        return place;
    }
    return std::nullopt;
}

// The TIFF block of an EXIF item's bytes: a 4-byte offset to the TIFF
// header, which some writers put behind "Exif\0\0".
QByteArray TiffOfItem(const QByteArray& item) {
    Cursor c(reinterpret_cast<const uchar*>(item.constData()), size_t(item.size()));
    const quint64 skip = c.read(4);
    c.skip(skip);
    if (!c.ok())
        return {};
    QByteArray tiff = item.mid(qsizetype(c.at()));
    if (tiff.startsWith(QByteArray("Exif\0\0", 6)))
        tiff.remove(0, 6);
    if (!tiff.startsWith("II*") && !tiff.startsWith(QByteArray("MM\0*", 4)))
        return {};
    return tiff;
}

} // namespace

std::optional<ExifItemPlace> FindExifItem(const uchar* meta, size_t size) {
    Cursor c(meta, size);
    std::optional<Cursor> iinf, iloc;
    // If the payload holds iinf or iloc more than once, the last one found is used.
    while (std::optional<Box> box = NextBox(c)) {
        if (box->type == FourCc("iinf"))
            iinf = box->body;
        else if (box->type == FourCc("iloc"))
            iloc = box->body;
    }
    if (!iinf || !iloc)
        return std::nullopt;
    const std::optional<quint32> id = ExifItemId(*iinf);
    if (!id)
        return std::nullopt;
    return ItemPlace(*iloc, *id);
}

QByteArray ReadBmffExif(quint64 fileSize, const ReadAt& readAt) {
    // The top-level boxes: ftyp first, then meta somewhere before the data.
    quint64 at = 0;
    QByteArray header;
    // At most kMaxTopBoxes boxes are walked, and only while a full 8-byte header fits. Up to 16
    // bytes are read so a 64-bit size fits too.
    for (int n = 0; n < kMaxTopBoxes && fileSize - at >= 8; ++n) {
        if (!readAt(at, std::min<quint64>(16, fileSize - at), header) || header.size() < 8)
            return {};
        Cursor h(reinterpret_cast<const uchar*>(header.constData()), size_t(header.size()));
        quint64 size = h.read(4);
        const quint32 type = quint32(h.read(4));
        if (size == 1)
            size = h.read(8);
        else if (size == 0)
            size = fileSize - at;
        const quint64 headerSize = h.at();
        if (!h.ok() || size < headerSize || size > fileSize - at)
            return {};
        if (n == 0 && type != FourCc("ftyp"))
            return {};
        if (type == FourCc("meta")) {
            // The meta box must at least hold its version and flags, which are skipped before its
            // child boxes are parsed.
            if (size - headerSize < 4 || size - headerSize > kMaxMetaSize)
                return {};
            QByteArray meta;
            if (!readAt(at + headerSize, size - headerSize, meta))
                return {};
            const auto* bytes = reinterpret_cast<const uchar*>(meta.constData()) + 4;
            const size_t metaSize = size_t(meta.size()) - 4;
            const std::optional<ExifItemPlace> place = FindExifItem(bytes, metaSize);
            if (!place)
                return {};
            QByteArray item;
            if (place->inIdat) {
                // The idat payload inside the meta box.
                Cursor c(bytes, metaSize);
                std::optional<Cursor> idat;
                while (std::optional<Box> box = NextBox(c))
                    if (box->type == FourCc("idat"))
                        idat = box->body;
                if (!idat)
                    return {};
                for (const ExifItemExtent& e : place->extents) {
                    // idat extents count from the idat payload's start, and each one must lie
                    // wholly inside it.
                    if (e.offset > idat->left() || e.length > idat->left() - e.offset)
                        return {};
                    item.append(reinterpret_cast<const char*>(idat->here() + e.offset),
                                qsizetype(e.length));
                }
            } else {
                for (const ExifItemExtent& e : place->extents) {
                    QByteArray part;
                    // File extents are checked against the file size before reading, so readAt is
                    // never asked for bytes past the end.
                    if (e.offset > fileSize || e.length > fileSize - e.offset ||
                        !readAt(e.offset, e.length, part))
                        return {};
                    item += part;
                }
            }
            return TiffOfItem(item);
        }
        // Since size is at least the header size, the position always moves forward.
        at += size;
    }
    return {};
}

QByteArray ReadBmffExif(const QByteArray& file) {
    // Serves readAt from the bytes in memory, and refuses any range that does not lie wholly
    // inside them.
    return ReadBmffExif(quint64(file.size()), [&](quint64 offset, quint64 size, QByteArray& out) {
        if (offset > quint64(file.size()) || size > quint64(file.size()) - offset)
            return false;
        out = file.mid(qsizetype(offset), qsizetype(size));
        return true;
    });
}

} // namespace zarnex
