#include "facts/pe_version.h"
#include "facts_test_util.h"

#include <QFile>

#include <gtest/gtest.h>

#include <functional>

namespace zarnex::test {
namespace {

// Stores a value little-endian, low byte first, as PE fields are laid out.
void Put16(QByteArray& b, qsizetype at, quint16 v) {
    b[at] = char(v);
    b[at + 1] = char(v >> 8);
}
// A 32-bit value is written as two little-endian halves: 0x00030001 is stored as the bytes 01 00
// 03 00.
void Put32(QByteArray& b, qsizetype at, quint32 v) {
    Put16(b, at, quint16(v));
    Put16(b, at + 2, quint16(v >> 16));
}

// A small PE image with one resource section holding a version resource.
// Every field a hostile file could bend is a member, so a case changes one.
struct PeImage {
    bool plus = true; // PE32+ or PE32
    quint16 sectionCount = 1;
    // The virtual address of the resource data, matched against the section's VirtualAddress of
    // 0x1000; moving it leaves the directory in no section.
    quint32 resourceRva = 0x1000;
    // File offset of the section data. The headers fill 0x200 bytes, so rsrc begins exactly there.
    quint32 rawPointer = 0x200;
    // The count of ID entries in the root directory. Only one entry is written, so a larger count
    // reads past it.
    quint16 rootIdEntries = 1;
    // The high bit marks a subdirectory, and the low bits give its offset inside rsrc, here 0x18.
    quint32 typeEntry = 0x80000018; // -> name directory
    quint32 nameEntry = 0x80000030; // -> language directory
    // Without the high bit, 0x48 names a data entry that holds an RVA and a size.
    quint32 languageEntry = 0x48;   // -> data entry
    // 0x1058 is the section's 0x1000 plus offset 0x58, where the version block starts.
    quint32 dataRva = 0x1058;
    // The fixed-file-info signature; a single bit off makes the block invalid.
    quint32 signature = 0xFEEF04BD;
    // The high 16 bits of each word come first: 0x00030001 gives 3 and 1, and 0x00040001 gives 4
    // and 1.
    quint32 versionMs = 0x00030001, versionLs = 0x00040001; // 3.1.4.1
    // Zero bytes added after the headers. rawPointer is shifted by the same amount, so the section
    // still points at rsrc.
    quint32 gap = 0; // room for a long section table before the resource data

    QByteArray bytes() const {
        // rsrc is 0x58 bytes of directory tree and data entry plus the 92-byte version block, 180
        // bytes in all; every offset below is relative to its start.
        QByteArray rsrc(0x58 + 92, '\0');
        // Each 16-byte directory keeps its ID entry count at offset 0x0E, with its 8-byte entries
        // right after it: the root is at 0, the name level at 0x18 and the language level at 0x30.
        Put16(rsrc, 0x0E, rootIdEntries);
        Put32(rsrc, 0x10, 16); // RT_VERSION
        Put32(rsrc, 0x14, typeEntry);
        Put16(rsrc, 0x18 + 0x0E, 1);
        Put32(rsrc, 0x28, 1);
        Put32(rsrc, 0x2C, nameEntry);
        Put16(rsrc, 0x30 + 0x0E, 1);
        Put32(rsrc, 0x40, 0x409);
        Put32(rsrc, 0x44, languageEntry);
        // The data entry gives the RVA of the version block and its length of 92 bytes.
        Put32(rsrc, 0x48, dataRva);
        Put32(rsrc, 0x4C, 92);
        // The version block opens with its length 92 and value length 52, followed by the UTF-16
        // key from offset 6.
        Put16(rsrc, 0x58, 92);
        Put16(rsrc, 0x5A, 52);
        const char16_t key[] = u"VS_VERSION_INFO";
        for (int i = 0; key[i]; ++i)
            Put16(rsrc, 0x58 + 6 + 2 * i, key[i]);
        // The key and its terminator fill offsets 6 to 37, so the fixed info starts at the aligned
        // offset 40: the signature sits there and the version words at 48 and 52.
        Put32(rsrc, 0x58 + 40, signature);
        Put32(rsrc, 0x58 + 48, versionMs);
        Put32(rsrc, 0x58 + 52, versionLs);

        // The optional header is 16 bytes longer for PE32+, and its data directories start at 112
        // instead of 96.
        const int optionalSize = plus ? 240 : 224;
        QByteArray image(qsizetype(0x200 + gap), '\0');
        image[0] = 'M';
        image[1] = 'Z';
        // e_lfanew at 0x3C points to the PE signature at 0x40. The COFF header follows it, holding
        // the machine, the section count and the optional header size.
        Put32(image, 0x3C, 0x40);
        image.replace(0x40, 4, QByteArray("PE\0\0", 4));
        Put16(image, 0x44, plus ? 0x8664 : 0x14C);
        Put16(image, 0x46, sectionCount);
        Put16(image, 0x54, quint16(optionalSize));
        const int optional = 0x58;
        Put16(image, optional, plus ? 0x20B : 0x10B);
        const int directories = optional + (plus ? 112 : 96);
        // NumberOfRvaAndSizes sits just before the directories, and the resource directory is the
        // third 8-byte entry, at byte 16.
        Put32(image, directories - 4, 16);
        Put32(image, directories + 16, resourceRva);
        Put32(image, directories + 20, quint32(rsrc.size()));
        // The section table follows the optional header, at 0x148 for PE32+ or 0x138 for PE32;
        // only the first 40-byte entry is filled.
        const int section = optional + optionalSize;
        image.replace(section, 5, ".rsrc");
        Put32(image, section + 8, quint32(rsrc.size()));
        Put32(image, section + 12, 0x1000);
        Put32(image, section + 16, quint32(rsrc.size()));
        // The raw data pointer includes the gap, because that is where image ends and rsrc is
        // appended.
        Put32(image, section + 20, rawPointer + gap);
        return image + rsrc;
    }
};

struct Version {
    quint16 major, minor, release, build;
};

void ExpectVersion(const FileVersion& v, Version want) {
    EXPECT_EQ(v.major, want.major);
    EXPECT_EQ(v.minor, want.minor);
    EXPECT_EQ(v.release, want.release);
    EXPECT_EQ(v.build, want.build);
}

TEST(ReadFileVersion, RealProgramFiles) {
    struct Case {
        const char* name;
        const char *major, *minor;
    } const cases[] = {{"version-pe32.dll", "1", "234"}, {"version-pe32plus.dll", "1", "2007"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FileVersion v = ReadFileVersion(Fixture(c.name));
        EXPECT_EQ(v.majorText(), QString::fromUtf8(c.major));
        EXPECT_EQ(v.minorText(), QString::fromUtf8(c.minor));
    }
    // A file that holds no PE image gives all zeros.
    ExpectVersion(ReadFileVersion(Fixture("make-fixtures.sh")), {0, 0, 0, 0});

    // A PE file built by others: Debian's MinGW zlib.
    const QString zlib = QStringLiteral("/usr/x86_64-w64-mingw32/lib/zlib1.dll");
    // The installed MinGW zlib is a PE file built outside this project; without it, the rest of
    // the test is skipped.
    if (!QFile::exists(zlib))
        GTEST_SKIP() << "libz-mingw-w64 is not installed";
    ExpectVersion(ReadFileVersion(zlib), {1, 2, 13, 0});
}

TEST(ParsePeVersion, HostileResourceTrees) {
    struct Case {
        const char* name;
        std::function<void(PeImage&)> bend;
        Version want;
    } const cases[] = {
        {"sound PE32+", [](PeImage&) {}, {3, 1, 4, 1}},
        {"sound PE32", [](PeImage& p) { p.plus = false; }, {3, 1, 4, 1}},
        {"type entry points at its own directory",
         [](PeImage& p) { p.typeEntry = 0x80000000; },
         {0, 0, 0, 0}},
        {"name entry points back to the root",
         [](PeImage& p) { p.nameEntry = 0x80000000; },
         {0, 0, 0, 0}},
        {"language entry is a directory again",
         [](PeImage& p) { p.languageEntry = 0x80000030; },
         {0, 0, 0, 0}},
        {"language entry points into the root's entries",
         [](PeImage& p) { p.languageEntry = 0x10; },
         {0, 0, 0, 0}},
        {"subdirectory beyond the section",
         [](PeImage& p) { p.nameEntry = 0x8FFFFFF0; },
         {0, 0, 0, 0}},
        {"version data outside the file", [](PeImage& p) { p.dataRva = 0x7FFFFFF0; }, {0, 0, 0, 0}},
        {"version data straddles the section end",
         [](PeImage& p) { p.dataRva = 0x1000 + 0x90; },
         {0, 0, 0, 0}},
        {"section data beyond the end of the file",
         [](PeImage& p) { p.rawPointer = 0x100000; },
         {0, 0, 0, 0}},
        {"resource directory in no section",
         [](PeImage& p) { p.resourceRva = 0x5000; },
         {0, 0, 0, 0}},
        {"root claims 65535 entries", [](PeImage& p) { p.rootIdEntries = 0xFFFF; }, {0, 0, 0, 0}},
        {"a table of 200 sections",
         [](PeImage& p) {
             // 200 section entries take 8000 bytes, from 0x148 to 0x2088, so a 0x2000 gap keeps
             // them clear of rsrc at 0x2200; only the first entry holds data, and the rest are
             // zeros.
             p.sectionCount = 200;
             p.gap = 0x2000;
         },
         {3, 1, 4, 1}},
        {"section count beyond the table",
         [](PeImage& p) { p.sectionCount = 0xFFFF; },
         {0, 0, 0, 0}},
        {"wrong signature", [](PeImage& p) { p.signature = 0xFEEF04BC; }, {0, 0, 0, 0}},
    };
    // Each case starts from a sound image and bends only its own fields, so a wrong result points
    // at that one field. In the straddling case the 92-byte block starts at 0x90 and ends at 236,
    // past the 180-byte section. The looping cases point an entry back at offset 0 or 0x30 and
    // must end in zeros.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PeImage image;
        c.bend(image);
        ExpectVersion(ParsePeVersion(image.bytes()), c.want);
    }
}

TEST(ParsePeVersion, EveryTruncationOfARealDll) {
    const QByteArray dll = TempDir::read(Fixture("version-pe32.dll"));
    ASSERT_GT(dll.size(), 1000);
    ExpectVersion(ParsePeVersion(dll), {1, 2, 3, 4});
    for (qsizetype size = 0; size < dll.size(); ++size) {
        // first(size) views a prefix of the buffer without copying it.
        const FileVersion v = ParsePeVersion(QByteArrayView(dll).first(size));
        if (v.major != 0 || v.minor != 0 || v.release != 0 || v.build != 0) {
            SCOPED_TRACE(size);
            ExpectVersion(v, {1, 2, 3, 4});
        }
    }
}

TEST(ReadFileVersion, UnreadableFilesGiveZeros) {
    TempDir dir;
    const BadInputs bad(dir);
    const QString empty = dir.write(QStringLiteral("empty.dll"));
    const QString mzOnly = dir.write(QStringLiteral("stub.exe"), "MZ");
    // An empty file and a file holding only the MZ bytes both end before any PE header.
    for (const QString& path : {bad.missing, bad.folder, bad.fifo, empty, mzOnly}) {
        SCOPED_TRACE(path.toStdString());
        ExpectVersion(ReadFileVersion(path), {0, 0, 0, 0});
    }
    const QString copy = dir.path(QStringLiteral("locked.dll"));
    ASSERT_TRUE(QFile::copy(Fixture("version-pe32.dll"), copy));
    ::chmod(QFile::encodeName(copy).constData(), 0);
    const WithoutPrivileges user(dir.path());
    if (!user.possible())
        GTEST_SKIP() << "cannot drop root rights to test a file without read permission";
    ExpectVersion(ReadFileVersion(copy), {0, 0, 0, 0});
}

} // namespace
} // namespace zarnex::test
