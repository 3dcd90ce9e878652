/*
 * Builds JPEG, PNG, TIFF and PSD files in a temporary folder, writes EXIF into them with exiv2,
 * and checks what ReadImageFacts and ReadCaptureTime report. Capture times come back as clock
 * fields plus an instant in milliseconds when an offset of a known form is written. Sizes and
 * author come back as text: a missing size reads 0, while an unreadable file or a size that is no
 * number gives an empty text. The decoder measures a file only when width or height is asked for
 * and the metadata lacks it. Further tests cover HEIF, AVIF and DNG files, non-UTF-8 and over-long
 * paths, damaged files and files that cannot be opened.
 */
#include "facts/image_facts.h"

#include "base/native_name.h"
#include "base/path_open.h"
#include "facts_test_util.h"
#include "media_builders.h"

#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QImage>

#include <exiv2/exiv2.hpp>

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

namespace zarnex::test {
namespace {

// Little-endian writers for the TIFF builder, low byte first.
void Put16(QByteArray& b, quint16 v) {
    b.append(char(v & 0xFF)).append(char(v >> 8));
}
void Put32(QByteArray& b, quint32 v) {
    Put16(b, quint16(v));
    Put16(b, quint16(v >> 16));
}
// Big-endian writers for the PSD builder, high byte first.
void PutBig16(QByteArray& b, quint16 v) {
    b.append(char(v >> 8)).append(char(v & 0xFF));
}
void PutBig32(QByteArray& b, quint32 v) {
    PutBig16(b, quint16(v >> 16));
    PutBig16(b, quint16(v));
}

// An uncompressed 8x6 grey TIFF, little-endian. nextIfd lets IFD0 point on.
QByteArray Tiff(quint32 nextIfd = 0) {
    // II marks little-endian order and 42 is the TIFF magic number; the next four bytes place IFD0
    // right after the header, at offset 8.
    QByteArray b("II*\0", 4);
    Put32(b, 8);
    const quint16 count = 8;
    // The pixels start after the 8-byte header, the 2-byte entry count, eight 12-byte entries and
    // the 4-byte next-IFD pointer, so 8 + 2 + 96 + 4 = 110.
    const quint32 pixelsAt = 8 + 2 + count * 12 + 4;
    Put16(b, count);
    // Each entry holds one value in place: the tag, the type (3 is short, 4 is long), a count of
    // 1, and the value.
    const auto entry = [&](quint16 tag, quint16 type, quint32 value) {
        Put16(b, tag);
        Put16(b, type);
        Put32(b, 1);
        Put32(b, value);
    };
    entry(256, 3, 8);        // width
    entry(257, 3, 6);        // height
    entry(258, 3, 8);        // bits per sample
    entry(259, 3, 1);        // no compression
    entry(262, 3, 1);        // black is zero
    entry(273, 4, pixelsAt); // strip offset
    entry(278, 3, 6);        // rows per strip
    entry(279, 4, 48);       // strip byte count
    // Zero ends the chain of IFDs; 8 makes IFD0 name itself as its own successor.
    Put32(b, nextIfd);
    // 48 grey bytes, one per pixel of the 8x6 image, matching the strip byte count.
    return b + QByteArray(48, '\x80');
}

// A one-channel 8x6 Photoshop file without layers.
QByteArray Psd() {
    // The signature and version 1, then six reserved zero bytes.
    QByteArray b("8BPS");
    PutBig16(b, 1);
    b += QByteArray(6, '\0');
    PutBig16(b, 1); // channels
    PutBig32(b, 6); // height
    PutBig32(b, 8); // width
    PutBig16(b, 8); // depth
    PutBig16(b, 1); // greyscale
    PutBig32(b, 0); // colour mode data
    PutBig32(b, 0); // image resources
    PutBig32(b, 0); // layers and masks
    // Compression 0 means the 48 bytes that follow are the raw pixels of the 8x6 single channel.
    PutBig16(b, 0); // raw image data
    return b + QByteArray(48, '\x40');
}

void AddBytes(Exiv2::ExifData& data, const char* key, const QByteArray& bytes) {
    // An array of unsigned bytes, for tags such as XPAuthor that hold encoded text as plain bytes.
    Exiv2::Value::AutoPtr value = Exiv2::Value::create(Exiv2::unsignedByte);
    value->read(reinterpret_cast<const Exiv2::byte*>(bytes.constData()), long(bytes.size()),
                Exiv2::littleEndian);
    data.add(Exiv2::ExifKey(key), value.get());
}

QByteArray Utf16Le(const QString& text) {
    // UTF-16LE text followed by a two-byte zero terminator.
    QByteArray bytes(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    return bytes + QByteArray(2, '\0');
}

// Sets a capture time with fraction 25 (250 ms), sizes stored as a long and as a short, and an
// author in XPAuthor beside an Artist that must lose to it.
void FillPhoto(Exiv2::ExifData& d) {
    d["Exif.Photo.DateTimeOriginal"] = "2015:07:03 09:05:07";
    d["Exif.Photo.SubSecTimeOriginal"] = "25";
    d["Exif.Photo.PixelXDimension"] = uint32_t(4000);
    d["Exif.Photo.PixelYDimension"] = uint16_t(3000);
    AddBytes(d, "Exif.Image.XPAuthor", Utf16Le(QStringLiteral("J\u00F6rg: A/B \u65E5\u672C")));
    d["Exif.Image.Artist"] = "Not used while XPAuthor is there";
}

// Sets only the clock fields; the other members keep their defaults.
Timestamp At(int y, int mo, int d, int h, int mi, int s, int ms) {
    Timestamp t;
    t.year = y;
    t.month = mo;
    t.day = d;
    t.hour = h;
    t.minute = mi;
    t.second = s;
    t.msec = ms;
    return t;
}

TEST(ReadImageFacts, ExifOfJpegTiffAndPsd) {
    TempDir dir;
    const QString files[] = {dir.write(QStringLiteral("photo.jpg"), PictureBytes("JPEG")),
                             dir.write(QStringLiteral("scan.tif"), Tiff()),
                             dir.write(QStringLiteral("layered.psd"), Psd())};
    for (const QString& path : files) {
        SCOPED_TRACE(path.toStdString());
        // The TIFF and PSD hold 8x6 pixels. The expected 4000x3000 therefore shows that the EXIF
        // sizes are used even though measuring is allowed.
        WriteExif(path, FillPhoto);
        const ImageFacts facts = ReadImageFacts(path, true, true);
        EXPECT_TRUE(facts.readable);
        EXPECT_EQ(facts.captureTime, At(2015, 7, 3, 9, 5, 7, 250));
        EXPECT_EQ(facts.width, QStringLiteral("4000"));
        EXPECT_EQ(facts.height, QStringLiteral("3000"));
        EXPECT_EQ(facts.author, QStringLiteral("J\u00F6rg: A/B \u65E5\u672C"));
        // ReadCaptureTime gives the same time as ReadImageFacts for each container.
        EXPECT_EQ(ReadCaptureTime(path), At(2015, 7, 3, 9, 5, 7, 250));
    }
}

// Milliseconds since the epoch of a UTC clock reading.
qint64 UtcMSecs(int y, int mo, int d, int h, int mi, int s, int ms) {
    // With Qt::UTC, the clock reading is the instant itself.
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), Qt::UTC).toMSecsSinceEpoch();
}

// Phones and newer cameras: HEIF and AVIF keep the EXIF block in an ISO-BMFF
// item (made by heif-enc from a JPEG), TIFF-based RAW files are TIFFs by
// content. The offset, where written, fixes the instant; the fields stay the
// clock reading.
TEST(ReadImageFacts, CaptureTimesOfHeifAvifAndRaw) {
    TempDir dir;
    // A TIFF that gets a DNGVersion tag below, so it is read as a RAW file.
    const QString dng = dir.write(QStringLiteral("IMG_0001.DNG"), Tiff());
    WriteExif(dng, [](Exiv2::ExifData& d) {
        d["Exif.Image.DNGVersion"] = uint8_t(1);
        d["Exif.Photo.DateTimeOriginal"] = "2021:10:31 02:30:00";
        // 02:30 at -05:30 is 08:00 UTC, which is the expected instant.
        d["Exif.Photo.OffsetTimeOriginal"] = "-05:30";
    });
    const QString jpeg = dir.write(QStringLiteral("plain.jpg"), PictureBytes("JPEG"));
    WriteExif(jpeg, [](Exiv2::ExifData& d) {
        d["Exif.Photo.DateTimeOriginal"] = "2021:10:31 02:30:00";
        // This offset has no known form, so the clock fields still read but the instant stays
        // none.
        d["Exif.Photo.OffsetTimeOriginal"] = "garbage";
    });
    // The instant expected when the offset is missing or cannot be read.
    const qint64 none = Timestamp::kNoInstant;
    struct Case {
        QString path;
        Timestamp fields;
        qint64 instant;
    };
    // The HEIF and AVIF files read 01:45:10.370 with an instant one hour earlier in UTC. The plain
    // HEIF has no instant.
    const Case cases[] = {
        {Fixture("photo-offset.heic"), At(2023, 3, 26, 1, 45, 10, 370),
         UtcMSecs(2023, 3, 26, 0, 45, 10, 370)},
        {Fixture("photo-offset.avif"), At(2023, 3, 26, 1, 45, 10, 370),
         UtcMSecs(2023, 3, 26, 0, 45, 10, 370)},
        {Fixture("photo-plain.heic"), At(2022, 12, 31, 23, 59, 30, 0), none},
        {dng, At(2021, 10, 31, 2, 30, 0, 0), UtcMSecs(2021, 10, 31, 8, 0, 0, 0)},
        {jpeg, At(2021, 10, 31, 2, 30, 0, 0), none}, // an offset of no known form is left out
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        // The optional is present even without an offset; only files that cannot be read give
        // none, as the last test shows.
        const std::optional<Timestamp> capture = ReadCaptureTime(c.path);
        ASSERT_TRUE(capture.has_value());
        EXPECT_EQ(*capture, c.fields);
        EXPECT_EQ(capture->instant, c.instant);
        // No size is asked for, so only the metadata is read.
        const ImageFacts facts = ReadImageFacts(c.path, false, false);
        EXPECT_TRUE(facts.readable);
        EXPECT_EQ(facts.captureTime, c.fields);
    }
}

TEST(ReadImageFacts, TagValuesAndTheirFallbacks) {
    struct Case {
        const char* name;
        std::function<void(Exiv2::ExifData&)> fill;
        Timestamp capture;
        const char *width, *height, *author;
    };
    // Stores a number as a one-byte value, a third integer width beside short and long.
    const auto byteValue = [](Exiv2::ExifData& d, const char* key, const char* number) {
        Exiv2::Value::AutoPtr v = Exiv2::Value::create(Exiv2::unsignedByte);
        v->read(number);
        d.add(Exiv2::ExifKey(key), v.get());
    };
    // A missing tag gives 0 for a size and an empty author. The fraction 123456 is cut to its
    // first three digits, 123 ms, and an impossible date such as 30 February gives the zero time.
    const Case cases[] = {
        {"byte-wide size, Artist as author, no fraction",
         [&](Exiv2::ExifData& d) {
             d["Exif.Photo.DateTimeOriginal"] = "1999:12:31 23:59:58";
             byteValue(d, "Exif.Photo.PixelXDimension", "200");
             byteValue(d, "Exif.Photo.PixelYDimension", "100");
             d["Exif.Image.Artist"] = "Ann: Lee";
         },
         At(1999, 12, 31, 23, 59, 58, 0), "200", "100", "Ann: Lee"},
        {"long size beyond 16 bits, three-digit fraction",
         [](Exiv2::ExifData& d) {
             d["Exif.Photo.DateTimeOriginal"] = "2020:02:29 00:00:00";
             d["Exif.Photo.SubSecTimeOriginal"] = "123456";
             d["Exif.Photo.PixelXDimension"] = uint32_t(70000);
             // 4000000000 still fits an unsigned 32-bit long and comes back exactly as written.
             d["Exif.Photo.PixelYDimension"] = uint32_t(4000000000u);
         },
         At(2020, 2, 29, 0, 0, 0, 123), "70000", "4000000000", ""},
        {"Artist bytes that are no UTF-8 read as Windows-1252",
         [](Exiv2::ExifData& d) { d["Exif.Image.Artist"] = std::string("J\xF6rg \x80 Caf\xE9"); },
         Timestamp::zero(), "0", "0", "J\u00F6rg \u20AC Caf\u00E9"},
        {"Artist in UTF-8",
         [](Exiv2::ExifData& d) { d["Exif.Image.Artist"] = std::string("J\u00F6rg \u65E5\u672C"); },
         Timestamp::zero(), "0", "0", "J\u00F6rg \u65E5\u672C"},
        {"an impossible date is no date",
         [](Exiv2::ExifData& d) { d["Exif.Photo.DateTimeOriginal"] = "2021:02:30 10:00:00"; },
         Timestamp::zero(), "0", "0", ""},
        {"a size stored as text is no number",
         [](Exiv2::ExifData& d) {
             // A width stored as ASCII text is not taken as a number. The expected height is empty
             // too, even though it is stored as a proper short.
             Exiv2::Value::AutoPtr text = Exiv2::Value::create(Exiv2::asciiString);
             text->read("4000");
             d.add(Exiv2::ExifKey("Exif.Photo.PixelXDimension"), text.get());
             d["Exif.Photo.PixelYDimension"] = uint16_t(3000);
         },
         Timestamp::zero(), "", "", ""},
    };
    TempDir dir;
    // The same JPEG bytes are rewritten for each case before that case's EXIF goes in.
    const QByteArray jpeg = PictureBytes("JPEG");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.write(QStringLiteral("p.jpg"), jpeg);
        WriteExif(path, c.fill);
        // Not asking for the size keeps the decoder out of it.
        const ImageFacts facts = ReadImageFacts(path, false, false);
        EXPECT_TRUE(facts.readable);
        EXPECT_EQ(facts.captureTime, c.capture);
        EXPECT_EQ(facts.width, QString::fromUtf8(c.width));
        EXPECT_EQ(facts.height, QString::fromUtf8(c.height));
        EXPECT_EQ(facts.author, QString::fromUtf8(c.author));
    }
}

TEST(ReadImageFacts, DecoderMeasuresWhenTheMetadataHasNoSize) {
    TempDir dir;
    // A PNG carries no EXIF size, so the decoder has to measure it.
    const QString png = dir.write(QStringLiteral("plain.png"), PictureBytes("PNG", 31, 17));
    // PNG bytes behind a .jpg name. The expected 5x9 shows that the content, not the extension,
    // decides how the file is measured.
    const QString misnamed =
        dir.write(QStringLiteral("really-a-png.jpg"), PictureBytes("PNG", 5, 9));
    const QString jpeg = dir.write(QStringLiteral("nosize.jpg"), PictureBytes("JPEG", 12, 34));
    WriteExif(jpeg, [](Exiv2::ExifData& d) { d["Exif.Image.Artist"] = "Someone"; });
    const QString text = dir.write(QStringLiteral("notes.txt"), "just text\n");
    // Width in EXIF, no height, and a frame header of width 0 that no decoder measures.
    const QString broken = dir.write(QStringLiteral("broken.jpg"), PictureBytes("JPEG", 12, 34));
    WriteExif(broken, [](Exiv2::ExifData& d) { d["Exif.Photo.PixelXDimension"] = uint32_t(4000); });
    QByteArray brokenBytes = TempDir::read(broken);
    // 0xFFC0 starts the baseline frame header: two length bytes, one precision byte and two height
    // bytes, then the width at offsets 7 and 8, which are zeroed here.
    const qsizetype frame = brokenBytes.indexOf(QByteArray("\xFF\xC0", 2));
    ASSERT_GT(frame, 0);
    brokenBytes[frame + 7] = 0;
    brokenBytes[frame + 8] = 0;
    // The damaged bytes replace the file, and its EXIF width of 4000 is still in place.
    dir.write(QStringLiteral("broken.jpg"), brokenBytes);
    // No EXIF block at all; Qt may have no decoder for either format.
    const QString tiff = dir.write(QStringLiteral("scan.tif"), Tiff());
    const QString psd = dir.write(QStringLiteral("layers.psd"), Psd());

    // wantWidth and wantHeight are the two requests. The text file answers 0 for both yet stays
    // readable, and the TIFF and PSD without EXIF still expect 8x6.
    struct Case {
        QString path;
        bool wantWidth, wantHeight;
        const char *width, *height;
    } const cases[] = {
        {png, true, false, "31", "17"},
        {misnamed, true, true, "5", "9"},
        {jpeg, false, true, "12", "34"}, // only the height asked: both are measured
        {jpeg, false, false, "0", "0"},  // not asked: no decoding
        {text, true, true, "0", "0"},
        {tiff, true, false, "8", "6"},
        {psd, false, true, "8", "6"},
        {broken, false, true, "4000", "0"}, // the decoder failed: the values stay
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const ImageFacts facts = ReadImageFacts(c.path, c.wantWidth, c.wantHeight);
        EXPECT_TRUE(facts.readable);
        EXPECT_EQ(facts.width, QString::fromUtf8(c.width));
        EXPECT_EQ(facts.height, QString::fromUtf8(c.height));
    }
    // A PNG without EXIF has no author; the JPEG's author comes from its Artist tag.
    EXPECT_EQ(ReadImageFacts(png, true, true).author, QString());
    EXPECT_EQ(ReadImageFacts(jpeg, true, true).author, QStringLiteral("Someone"));
    // A readable file with no capture time gives the zero value, not none.
    EXPECT_EQ(ReadCaptureTime(png), Timestamp::zero());
    EXPECT_EQ(ReadCaptureTime(text), Timestamp::zero());
}

// exiv2 and Qt's decoder are handed the file we opened where its path is
// not UTF-8 or longer than one system call takes.
TEST(ReadImageFacts, NamesThatAreNotUtf8AndPathsOfAnyLength) {
    TempDir dir;
    const QString made = dir.write(QStringLiteral("made.jpg"), PictureBytes("JPEG", 12, 34));
    WriteExif(made, [](Exiv2::ExifData& d) {
        d["Exif.Image.Artist"] = "Someone";
        d["Exif.Photo.DateTimeOriginal"] = "2011:02:03 04:05:06";
    });
    const QByteArray jpeg = TempDir::read(made);
    const QByteArray png = PictureBytes("PNG", 31, 17);
    // A folder chain whose path reaches PATH_MAX, too long for a single system call.
    const QByteArray deep = NativePath(dir.mkdirDeep(QStringLiteral("deep"), PATH_MAX));
    // The first folder's name ends in a lone 0xE9 byte, which is not valid UTF-8; the second
    // folder is the deep one.
    for (const QByteArray& folder : {QFile::encodeName(dir.path()) + "/caf\xE9-", deep}) {
        // The trace shows the last 20 bytes in hex, since neither path prints well.
        SCOPED_TRACE(folder.right(20).toHex().constData());
        for (const auto& [name, bytes] : {std::pair{"a.jpg", jpeg}, std::pair{"b.png", png}}) {
            // OpenAnyPath is used to reach both folders; O_EXCL requires each file to be new.
            const int fd = OpenAnyPath(folder + name, O_WRONLY | O_CREAT | O_EXCL, 0644);
            ASSERT_GE(fd, 0);
            ASSERT_EQ(::write(fd, bytes.constData(), size_t(bytes.size())), bytes.size());
            ::close(fd);
        }
        // The byte name turned into the QString that the readers take.
        const QString photo = NameToText(folder + "a.jpg");
        EXPECT_EQ(ReadImageFacts(photo, false, false).author, QStringLiteral("Someone"));
        EXPECT_EQ(ReadCaptureTime(photo).value_or(Timestamp::zero()).year, 2011);
        const ImageFacts measured = ReadImageFacts(NameToText(folder + "b.png"), true, true);
        EXPECT_EQ(measured.width, QStringLiteral("31"));
        EXPECT_EQ(measured.height, QStringLiteral("17"));
    }
}

TEST(ReadImageFacts, DamagedAndUnopenableFiles) {
    TempDir dir;
    const QString jpeg = dir.write(QStringLiteral("full.jpg"), PictureBytes("JPEG"));
    WriteExif(jpeg, FillPhoto);
    const QByteArray full = TempDir::read(jpeg);
    // The file is cut 40 bytes past the Exif marker, leaving a truncated EXIF block.
    const QString cut = dir.write(QStringLiteral("cut.jpg"), full.left(full.indexOf("Exif") + 40));
    const QString loop = dir.write(QStringLiteral("loop.tif"), Tiff(8)); // IFD0 follows itself
    const QString empty = dir.write(QStringLiteral("empty.jpg"));
    // A missing path, a folder, a FIFO and a file with no permissions, as BadInputs makes them.
    const BadInputs bad(dir);

    // A damaged file either fails as a whole or yields no capture time; it never hangs.
    for (const QString& path : {cut, loop}) {
        SCOPED_TRACE(path.toStdString());
        const std::optional<Timestamp> capture = ReadCaptureTime(path);
        // Either no result or the zero value. Reading a TIFF whose IFD0 points to itself must
        // still end.
        EXPECT_TRUE(!capture || *capture == Timestamp::zero());
        const ImageFacts facts = ReadImageFacts(path, true, true);
        // A file reported unreadable carries empty texts.
        if (!facts.readable) {
            EXPECT_EQ(facts.width, QString());
            EXPECT_EQ(facts.author, QString());
        }
    }
    // An empty file is of no known type: no metadata, which is no error.
    EXPECT_EQ(ReadCaptureTime(empty), Timestamp::zero());
    // The empty file stays readable and simply has no facts.
    EXPECT_TRUE(ReadImageFacts(empty, true, true).readable);

    const auto expectUnreadable = [](const QString& path) {
        SCOPED_TRACE(path.toStdString());
        // Unlike a file without metadata, these give no value at all.
        EXPECT_EQ(ReadCaptureTime(path), std::nullopt);
        const ImageFacts facts = ReadImageFacts(path, true, true);
        EXPECT_FALSE(facts.readable);
        EXPECT_EQ(facts.width, QString()); // empty, and the decoder is not tried
        EXPECT_EQ(facts.height, QString());
        EXPECT_EQ(facts.author, QString());
    };
    for (const QString& path : {bad.missing, bad.folder, bad.fifo})
        expectUnreadable(path);
    // Run as root, permission bits would not stop the read, so the test switches to another user
    // or is skipped.
    const WithoutPrivileges user(dir.path());
    if (!user.possible())
        GTEST_SKIP() << "cannot drop root rights to test a file without read permission";
    expectUnreadable(bad.unreadable);
}

} // namespace
} // namespace zarnex::test
