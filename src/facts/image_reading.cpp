#include "facts/image_reading.h"

#include "base/native_name.h"
#include "base/windows1252.h"
#include "facts/bmff_exif.h"
#include "facts/regular_file.h"

#include <QDateTime>
#include <QFile>
#include <QImage>
#include <QImageReader>

#include <exiv2/exiv2.hpp>

#include <climits>
#include <mutex>

#include <sys/stat.h>
#include <unistd.h>

namespace zarnex {
namespace {

void InitExiv2() {
    static std::once_flag once;
    std::call_once(once, [] {
        // Damaged files are expected input here, not news for the terminal.
        Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
        Exiv2::XmpParser::initialize();
#ifdef EXV_ENABLE_BMFF
        // Built in but off by default: HEIF, AVIF and CR3 keep their EXIF in
        // ISO-BMFF boxes.
        Exiv2::enableBMFF(true);
#endif
    });
}

// The library's number of ISO-BMFF (HEIF, AVIF, CR3), also where it was built without.
constexpr int kBmffType = 19;

bool CarriesExif(int type) {
    // Every format the library reads metadata of: JPEG, TIFF and its RAW
    // kin (DNG, CR2, NEF, ARW, ORF, RW2, RAF), PSD, PNG, WebP, HEIF/AVIF/CR3.
    return type != Exiv2::ImageType::none;
}

// Fills data from the EXIF item of an ISO-BMFF picture, read by our own
// reader: the library misses items whose offset lies in the base offset.
void ReadBmffExifInto(const RegularFile& file, Exiv2::ExifData& data) {
    struct stat info {};
    if (::fstat(file.fd(), &info) != 0 || info.st_size <= 0)
        return;
    const QByteArray tiff =
        ReadBmffExif(quint64(info.st_size), [&](quint64 offset, quint64 size, QByteArray& out) {
            out.resize(qsizetype(size));
            quint64 done = 0;
            while (done < size) {
                const ssize_t n = ::pread(file.fd(), out.data() + done, size_t(size - done),
                                          off_t(offset + done));
                if (n <= 0)
                    return false;
                done += quint64(n);
            }
            return true;
        });
    if (!tiff.isEmpty())
        Exiv2::ExifParser::decode(data, reinterpret_cast<const Exiv2::byte*>(tiff.constData()),
                                  uint32_t(tiff.size()));
}

// The EXIF block of a file: false when the file cannot be opened or its
// metadata not read; true with no data for a file of another type. pixels,
// when given, receives the image size the library read from the file's own
// header (empty when it found none).
bool LoadExif(const QString& path, Exiv2::ExifData& data, QSize* pixels = nullptr) {
    // Opening it ourselves first tells a file we may not read from one of
    // another type, and keeps FIFOs away from the library.
    const RegularFile file(path);
    if (!file.isOpen())
        return false;
    InitExiv2();
    try {
        Exiv2::BasicIo::AutoPtr io(new Exiv2::FileIo(file.pathForLibrary(path)));
        int type = Exiv2::ImageType::none;
        try {
            type = Exiv2::ImageFactory::getType(*io);
        } catch (...) {
            // Too short for any signature the library knows: no image at all.
        }
        if (!CarriesExif(type))
            return true;
        Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::open(std::move(io));
        if (!image.get())
            return false;
        image->readMetadata();
        data = image->exifData();
        if (data.empty() && type == kBmffType)
            ReadBmffExifInto(file, data);
        if (pixels)
            *pixels = QSize(image->pixelWidth(), image->pixelHeight());
        return true;
    } catch (...) {
        return false;
    }
}

int Digits(const std::string& text, std::size_t at, std::size_t count) {
    if (at + count > text.size())
        return -1;
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

// The text of a tag; empty when the tag is missing or the library does not
// know its name.
std::string TagText(const Exiv2::ExifData& data, const char* key) {
    try {
        const auto it = data.findKey(Exiv2::ExifKey(key));
        return it == data.end() ? std::string() : it->toString();
    } catch (...) {
        return {};
    }
}

// "+HH:MM" or "-HH:MM" as minutes east of UTC; nullopt for anything else.
std::optional<int> OffsetMinutes(const std::string& text) {
    if (text.size() < 6 || (text[0] != '+' && text[0] != '-') || text[3] != ':')
        return std::nullopt;
    const int hours = Digits(text, 1, 2);
    const int minutes = Digits(text, 4, 2);
    if (hours < 0 || hours > 14 || minutes < 0 || minutes > 59)
        return std::nullopt;
    return (text[0] == '-' ? -1 : 1) * (hours * 60 + minutes);
}

// "YYYY:MM:DD HH:MM:SS"; the separators themselves are not checked. With
// OffsetTimeOriginal the time also knows its instant, which orders photos of
// cameras set to different zones.
Timestamp CaptureTime(const Exiv2::ExifData& data) {
    const auto original = data.findKey(Exiv2::ExifKey("Exif.Photo.DateTimeOriginal"));
    if (original == data.end())
        return Timestamp::zero();
    const std::string text = original->toString();
    Timestamp t;
    t.year = Digits(text, 0, 4);
    t.month = Digits(text, 5, 2);
    t.day = Digits(text, 8, 2);
    t.hour = Digits(text, 11, 2);
    t.minute = Digits(text, 14, 2);
    t.second = Digits(text, 17, 2);
    if (!QDate(t.year, t.month, t.day).isValid() || !QTime(t.hour, t.minute, t.second).isValid())
        return Timestamp::zero();

    // The fraction's digits, ".5" being 500 ms.
    const auto subSec = data.findKey(Exiv2::ExifKey("Exif.Photo.SubSecTimeOriginal"));
    if (subSec != data.end()) {
        const std::string digits = subSec->toString();
        int msec = 0;
        int scale = 100;
        for (std::size_t i = 0;
             i < digits.size() && scale > 0 && digits[i] >= '0' && digits[i] <= '9';
             ++i, scale /= 10)
            msec += (digits[i] - '0') * scale;
        t.msec = msec;
    }
    if (const std::optional<int> offset =
            OffsetMinutes(TagText(data, "Exif.Photo.OffsetTimeOriginal"))) {
        const QDateTime asUtc(QDate(t.year, t.month, t.day),
                              QTime(t.hour, t.minute, t.second, t.msec), Qt::UTC);
        t.instant = asUtc.toMSecsSinceEpoch() - qint64(*offset) * 60'000;
    }
    return t;
}

// The first value of an unsigned integer tag: 0 when the tag is missing,
// nullopt when it holds something else.
std::optional<quint64> PixelCount(const Exiv2::ExifData& data, const char* key) {
    const auto it = data.findKey(Exiv2::ExifKey(key));
    if (it == data.end())
        return 0;
    const Exiv2::TypeId type = it->typeId();
    if ((type != Exiv2::unsignedByte && type != Exiv2::unsignedShort &&
         type != Exiv2::unsignedLong) ||
        it->count() == 0)
        return std::nullopt;
    return quint64(it->toLong(0)) & 0xFFFFFFFFu;
}

// XPAuthor holds UTF-16LE bytes in a BYTE field; it is not text to exiv2.
QString XpAuthor(const Exiv2::ExifData& data) {
    const auto it = data.findKey(Exiv2::ExifKey("Exif.Image.XPAuthor"));
    if (it == data.end())
        return {};
    const long size = it->size();
    if (size <= 1)
        return {};
    std::string bytes(std::size_t(size), '\0');
    it->copy(reinterpret_cast<Exiv2::byte*>(bytes.data()), Exiv2::littleEndian);
    QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.data()),
                                      qsizetype(bytes.size() / 2));
    const qsizetype end = text.indexOf(QChar(0));
    return end >= 0 ? text.left(end) : text;
}

QString Artist(const Exiv2::ExifData& data) {
    const auto it = data.findKey(Exiv2::ExifKey("Exif.Image.Artist"));
    if (it == data.end())
        return {};
    const std::string text = it->toString();
    return DecodeUtf8OrWindows1252(text.c_str()); // up to the first zero byte
}

std::optional<Timestamp> ReadCaptureTimeNow(const QString& path) {
    Exiv2::ExifData data;
    if (!LoadExif(path, data))
        return std::nullopt;
    try {
        return CaptureTime(data);
    } catch (...) {
        return Timestamp::zero();
    }
}

ImageFacts ReadImageFactsNow(const QString& path, bool wantWidth, bool wantHeight) {
    ImageFacts facts;
    Exiv2::ExifData data;
    QSize headerSize;
    if (!LoadExif(path, data, &headerSize))
        return facts;
    try {
        facts.captureTime = CaptureTime(data);
    } catch (...) {
    }
    try {
        const std::optional<quint64> width = PixelCount(data, "Exif.Photo.PixelXDimension");
        const std::optional<quint64> height = PixelCount(data, "Exif.Photo.PixelYDimension");
        if (width && height) {
            facts.width = QString::number(*width);
            facts.height = QString::number(*height);
        }
    } catch (...) {
    }
    try {
        QString author = XpAuthor(data);
        if (author.isEmpty())
            author = Artist(data);
        facts.author = author;
    } catch (...) {
    }
    facts.readable = true;

    const QString zero = QStringLiteral("0");
    if ((wantWidth && facts.width == zero) || (wantHeight && facts.height == zero)) {
        // Format found by content as well, so a misnamed file is still measured.
        const RegularFile file(path);
        QFile device;
        QImageReader reader;
        if (!HoldsRawBytes(path) && NativePath(path).size() < PATH_MAX) {
            reader.setFileName(path);
        } else if (file.isOpen() && device.open(file.fd(), QIODevice::ReadOnly)) {
            // Qt would spell the name back as UTF-8 and miss the file.
            reader.setDevice(&device);
        }
        // A picture Qt cannot load reads as 0 by 0, which is no size.
        QSize size = reader.size();
        if (size.isEmpty())
            size = reader.read().size();
        // Qt decodes TIFF only with an optional plugin and PSD not at all;
        // their headers still tell the size.
        if (size.isEmpty())
            size = headerSize;
        if (!size.isEmpty()) {
            facts.width = QString::number(size.width());
            facts.height = QString::number(size.height());
        }
    }
    return facts;
}

} // namespace
} // namespace zarnex

extern "C" ZARNEX_IMAGE_READING_EXPORT const zarnex::ImageReading* zarnex_image_reading() {
    static const zarnex::ImageReading reading{zarnex::ReadCaptureTimeNow,
                                              zarnex::ReadImageFactsNow};
    return &reading;
}
