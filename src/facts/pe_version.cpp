#include "facts/pe_version.h"

#include "facts/regular_file.h"

#include <QByteArray>

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

namespace zarnex {
namespace {

constexpr quint32 kRtVersion = 16;
constexpr quint32 kFixedInfoSignature = 0xFEEF04BD;
constexpr quint32 kSubdirectoryFlag = 0x80000000u;
// VS_VERSIONINFO header, its key and VS_FIXEDFILEINFO fit well within this.
constexpr std::size_t kVersionHeadBytes = 256;

quint16 U16(const unsigned char* p) {
    return quint16(p[0] | (p[1] << 8));
}
quint32 U32(const unsigned char* p) {
    return quint32(p[0]) | (quint32(p[1]) << 8) | (quint32(p[2]) << 16) | (quint32(p[3]) << 24);
}

struct Section {
    quint32 virtualAddress = 0;
    quint32 rawSize = 0;
    quint32 rawOffset = 0;
};

class PeReader {
public:
    PeReader(quint64 size, const ReadBytesAt& read)
        : m_size(size)
        , m_read(read) {}

    FileVersion version() {
        const std::optional<quint32> resourceRva = readHeaders();
        if (!resourceRva)
            return {};
        // Type RT_VERSION, then the first name, then the first language.
        const std::optional<quint32> byType = findEntry(*resourceRva, 0, kRtVersion);
        if (!byType || !(*byType & kSubdirectoryFlag))
            return {};
        const std::optional<quint32> byName =
            findEntry(*resourceRva, *byType & ~kSubdirectoryFlag, std::nullopt);
        if (!byName || !(*byName & kSubdirectoryFlag))
            return {};
        const std::optional<quint32> leaf =
            findEntry(*resourceRva, *byName & ~kSubdirectoryFlag, std::nullopt);
        if (!leaf || (*leaf & kSubdirectoryFlag))
            return {};
        unsigned char dataEntry[8];
        if (!readRva(quint64(*resourceRva) + *leaf, dataEntry, sizeof dataEntry))
            return {};
        return fixedInfo(U32(dataEntry), U32(dataEntry + 4));
    }

private:
    bool readAt(quint64 offset, void* dst, std::size_t n) const {
        return offset <= m_size && n <= m_size - offset && m_read(offset, dst, n);
    }

    // The file offset of n bytes at an address of the loaded image, when all
    // of them lie in the file data of one section.
    bool readRva(quint64 rva, void* dst, std::size_t n) const {
        for (const Section& s : m_sections) {
            if (rva < s.virtualAddress || rva - s.virtualAddress >= s.rawSize)
                continue;
            const quint64 inSection = rva - s.virtualAddress;
            if (n > s.rawSize - inSection)
                return false;
            return readAt(quint64(s.rawOffset) + inSection, dst, n);
        }
        return false;
    }

    // Checks the headers, reads the section table and gives the address of the
    // resource directory.
    std::optional<quint32> readHeaders() {
        unsigned char dos[64];
        if (!readAt(0, dos, sizeof dos) || dos[0] != 'M' || dos[1] != 'Z')
            return std::nullopt;
        const quint64 peOffset = U32(dos + 0x3C);
        unsigned char coff[24];
        if (!readAt(peOffset, coff, sizeof coff) || std::memcmp(coff, "PE\0\0", 4) != 0)
            return std::nullopt;
        const quint16 sectionCount = U16(coff + 6);
        const quint16 optionalSize = U16(coff + 20);
        // Any count the 16-bit field holds: the table (2.6 MB at most) must
        // lie within the file like every other read.
        if (sectionCount == 0)
            return std::nullopt;

        const quint64 optionalOffset = peOffset + sizeof coff;
        unsigned char optional[240]; // the PE32+ header with all 16 directories
        const std::size_t optionalRead = std::min<std::size_t>(optionalSize, sizeof optional);
        if (!readAt(optionalOffset, optional, optionalRead) || optionalRead < 2)
            return std::nullopt;
        std::size_t countAt = 0;
        switch (U16(optional)) {
        case 0x10B: // PE32
            countAt = 92;
            break;
        case 0x20B: // PE32+
            countAt = 108;
            break;
        default:
            return std::nullopt;
        }
        // The resource directory is data directory 2, after the export and import ones.
        const std::size_t resourceAt = countAt + 4 + 2 * 8;
        if (optionalRead < resourceAt + 8 || U32(optional + countAt) < 3)
            return std::nullopt;
        const quint32 resourceRva = U32(optional + resourceAt);
        if (resourceRva == 0 || U32(optional + resourceAt + 4) == 0)
            return std::nullopt;

        QByteArray table(qsizetype(sectionCount) * 40, Qt::Uninitialized);
        if (!readAt(optionalOffset + optionalSize, table.data(), std::size_t(table.size())))
            return std::nullopt;
        const auto* raw = reinterpret_cast<const unsigned char*>(table.constData());
        for (int i = 0; i < sectionCount; ++i) {
            const unsigned char* s = raw + i * 40;
            m_sections.push_back({U32(s + 12), U32(s + 16), U32(s + 20)});
        }
        return resourceRva;
    }

    // The offset field of a directory entry: the one with the given id, or the
    // first entry when no id is asked for.
    std::optional<quint32> findEntry(quint32 resourceRva, quint32 directory,
                                     std::optional<quint32> id) const {
        const quint64 at = quint64(resourceRva) + directory;
        unsigned char head[16];
        if (!readRva(at, head, sizeof head))
            return std::nullopt;
        const std::size_t count = std::size_t(U16(head + 12)) + U16(head + 14);
        if (count == 0)
            return std::nullopt;
        if (!id) {
            unsigned char entry[8];
            if (!readRva(at + 16, entry, sizeof entry))
                return std::nullopt;
            return U32(entry + 4);
        }
        QByteArray entries(qsizetype(count) * 8, Qt::Uninitialized);
        if (!readRva(at + 16, entries.data(), std::size_t(entries.size())))
            return std::nullopt;
        const auto* raw = reinterpret_cast<const unsigned char*>(entries.constData());
        for (std::size_t i = 0; i < count; ++i) {
            // Named entries have the top bit of their name field set.
            if (U32(raw + i * 8) == *id)
                return U32(raw + i * 8 + 4);
        }
        return std::nullopt;
    }

    // VS_VERSIONINFO: length, value length, type, the key "VS_VERSION_INFO",
    // padding to four bytes, then VS_FIXEDFILEINFO.
    FileVersion fixedInfo(quint32 rva, quint32 size) const {
        unsigned char block[kVersionHeadBytes] = {};
        const std::size_t n = std::min<std::size_t>(size, sizeof block);
        if (n < 6 || !readRva(rva, block, n))
            return {};
        std::size_t keyEnd = 6;
        while (keyEnd + 2 <= n && U16(block + keyEnd) != 0)
            keyEnd += 2;
        const std::size_t valueAt = (keyEnd + 2 + 3) & ~std::size_t(3);
        if (U16(block + 2) < 16 || valueAt + 16 > n || U32(block + valueAt) != kFixedInfoSignature)
            return {};
        const quint32 ms = U32(block + valueAt + 8);
        const quint32 ls = U32(block + valueAt + 12);
        return {quint16(ms >> 16), quint16(ms), quint16(ls >> 16), quint16(ls)};
    }

    quint64 m_size;
    const ReadBytesAt& m_read;
    std::vector<Section> m_sections;
};

} // namespace

FileVersion ParsePeVersion(quint64 fileSize, const ReadBytesAt& read) {
    return PeReader(fileSize, read).version();
}

FileVersion ParsePeVersion(QByteArrayView image) {
    const ReadBytesAt read = [image](quint64 offset, void* dst, std::size_t n) {
        if (offset > quint64(image.size()) || n > quint64(image.size()) - offset)
            return false;
        std::memcpy(dst, image.data() + offset, n);
        return true;
    };
    return ParsePeVersion(quint64(image.size()), read);
}

FileVersion ReadFileVersion(const QString& path) {
    const RegularFile file(path);
    if (!file.isOpen())
        return {};
    const ReadBytesAt read = [&file](quint64 offset, void* dst, std::size_t n) {
        return file.readAt(qint64(offset), dst, n);
    };
    return ParsePeVersion(quint64(file.size()), read);
}

} // namespace zarnex
