/*
 * Builds a throwaway home folder under a fixed root for the screenshot pictures: holiday photos,
 * an album of MP3 files and a few documents. DemoHomeFor only derives the folder paths for a
 * language, while MakeDemoHome deletes the whole root, makes those folders and fills them. Every
 * file passes through Write, which stamps the fixed time on it. Photos with a capture time are
 * then rewritten by SetCaptureTime, which stamps the modification time again. MakeDemoHome reads
 * the language back from the holiday path, so it expects a DemoHome made by DemoHomeFor.
 */
#include "app/screenshots/demo_home.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>

#include <exiv2/exiv2.hpp>

namespace zarnex {

namespace {

// A fixed place, so the paths in the pictures never show the machine.
constexpr char kDemoRoot[] = "/tmp/zarnex-demo";

// Every file gets the same time, so no picture shows the day it was taken.
const QDateTime kFileTime(QDate(2024, 7, 20), QTime(18, 30, 0), Qt::UTC);

// Returns false as soon as opening, writing every byte or flushing fails, so a short write counts
// as a failure. Flushing before the times are set keeps later buffered writes from changing the
// time just stamped.
bool Write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.flush())
        return false;
    return f.setFileTime(kFileTime, QFileDevice::FileModificationTime) &&
           f.setFileTime(kFileTime, QFileDevice::FileAccessTime);
}

// Encodes a 32 by 24 picture of one flat colour as a JPEG at quality 80 into memory, through a
// QBuffer over the returned array.
QByteArray Jpeg(const QColor& colour) {
    QImage image(32, 24, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 80);
    return jpeg;
}

// Sets the capture time and camera model in place with Exiv2, whose errors all come back as false.
// Writing the metadata changes the file on disk, so the fixed modification time is set once more
// afterwards. QFile::setFileTime needs an open file, which is why the file is opened ReadWrite
// here.
bool SetCaptureTime(const QString& path, const char* taken) {
    try {
        auto image = Exiv2::ImageFactory::open(QFile::encodeName(path).toStdString());
        image->readMetadata();
        image->exifData()["Exif.Photo.DateTimeOriginal"] = taken;
        image->exifData()["Exif.Image.Model"] = "Demo Camera";
        image->writeMetadata();
    } catch (const Exiv2::AnyError&) {
        return false;
    }
    QFile f(path);
    return f.open(QIODevice::ReadWrite) &&
           f.setFileTime(kFileTime, QFileDevice::FileModificationTime);
}

// An ID3v1 tag behind one silent MPEG frame: enough for a tag reader.
QByteArray Mp3(const char* title, const char* artist, const char* album, const char* year,
               int track) {
    // The four header bytes are set below, and the rest of the frame stays zero.
    QByteArray frame(417, '\0');
    frame[0] = char(0xFF);
    frame[1] = char(0xFB);
    frame[2] = char(0x90);
    frame[3] = char(0x64);
    // Pads with zero bytes to the field's width or cuts the text to it, so a title longer than 30
    // bytes is truncated.
    const auto field = [](const char* text, int size) {
        QByteArray bytes(text);
        bytes.resize(size, '\0');
        return bytes;
    };
    // The tag is 128 bytes: 3 for the marker, 30 each for title, artist and album, 4 for the year,
    // 28 for the comment, then a zero byte, the track number and the genre. The zero byte right
    // before the track is what lets ID3v1 readers take that byte as a track number.
    QByteArray tag("TAG");
    tag += field(title, 30) + field(artist, 30) + field(album, 30) + field(year, 4);
    tag += field("", 28);
    tag += '\0';
    tag += char(track);
    tag += char(12); // genre: other
    return frame + tag;
}

} // namespace

// Any language other than "de" gets English folder names. The root and the home folder are the
// same for both languages.
DemoHome DemoHomeFor(const QString& language) {
    const bool de = language == QLatin1String("de");
    const QString home = QString::fromLatin1(kDemoRoot) + QStringLiteral("/anna");
    DemoHome demo;
    demo.home = home;
    demo.holiday =
        home + (de ? QStringLiteral("/Bilder/Urlaub") : QStringLiteral("/Pictures/Holiday"));
    demo.album = home + (de ? QStringLiteral("/Musik/Live am Hafen")
                            : QStringLiteral("/Music/Live at the Harbour"));
    demo.documents = home + (de ? QStringLiteral("/Dokumente") : QStringLiteral("/Documents"));
    return demo;
}

bool MakeDemoHome(const DemoHome& demo) {
    // The whole fixed root goes first, so files that an earlier run renamed or removed are back in
    // their first state. Its result is not checked, so a root that is missing is no problem.
    QDir(QString::fromLatin1(kDemoRoot)).removeRecursively();
    // Only DemoHomeFor's German names contain this folder, so finding it means German file names
    // too.
    const bool de = demo.holiday.contains(QStringLiteral("/Bilder/"));
    bool ok =
        QDir().mkpath(demo.holiday) && QDir().mkpath(demo.album) && QDir().mkpath(demo.documents);

    const struct {
        const char* de;
        const char* en;
        const char* taken; // nullptr: a scan, no capture time
        QColor colour;
    } photos[] = {
        {"IMG_2041.jpg", "IMG_2041.jpg", "2024:07:14 09:12:40", QColor(0x3B, 0x8E, 0xC4)},
        {"IMG_2042.jpg", "IMG_2042.jpg", "2024:07:14 09:15:02", QColor(0x2F, 0x7A, 0xA8)},
        {"IMG_2043.jpg", "IMG_2043.jpg", "2024:07:14 11:48:19", QColor(0xE0, 0xB0, 0x5A)},
        {"IMG_2047.jpg", "IMG_2047.jpg", "2024:07:15 08:02:11", QColor(0x6A, 0xA8, 0x4F)},
        {"Hafen & Boote.jpg", "Harbour & Boats.jpg", "2024:07:15 10:21:33",
         QColor(0x1F, 0x5F, 0x8B)},
        {"Strand am Abend.jpg", "Beach at Dusk.jpg", "2024:07:15 20:47:05",
         QColor(0xD8, 0x7A, 0x3C)},
        {"Leuchtturm.jpg", "Lighthouse.jpg", "2024:07:16 16:10:58", QColor(0xC0, 0x30, 0x30)},
        {"Markt.jpg", "Market.jpg", "2024:07:17 09:55:20", QColor(0xB0, 0x8A, 0x5C)},
        {"Scan Postkarte.jpg", "Postcard Scan.jpg", nullptr, QColor(0xEE, 0xE6, 0xD0)},
    };
    for (const auto& p : photos) {
        const QString path = demo.holiday + u'/' + QString::fromUtf8(de ? p.de : p.en);
        // Writing the step before "&& ok" means each file is still tried after an earlier failure,
        // and ok ends up false if any step failed.
        ok = Write(path, Jpeg(p.colour)) && ok;
        // The scan gets no EXIF data at all, so it carries neither a capture time nor a camera
        // model.
        if (p.taken != nullptr)
            ok = SetCaptureTime(path, p.taken) && ok;
    }

    const char* const titles[] = {"Intro", "Morning Tide", "Harbour Lights", "Northern Wind",
                                  "Homecoming"};
    for (int i = 0; i < 5; ++i) {
        // Track names are zero-padded to two digits, so i = 0 gives "Track 01.mp3".
        const QString name = QStringLiteral("Track %1.mp3").arg(i + 1, 2, 10, QLatin1Char('0'));
        ok = Write(demo.album + u'/' + name,
                   Mp3(titles[i], "Anna Berg Trio", de ? "Live am Hafen" : "Live at the Harbour",
                       "2023", i + 1)) &&
             ok;
    }

    const char* const documents[][2] = {
        {"Brief an den Vermieter.odt", "Letter to the Landlord.odt"},
        {"Rechnung 2024-03.pdf", "Invoice 2024-03.pdf"},
        {"Notizen.txt", "Notes.txt"},
    };
    // Every document holds the same five bytes, whatever its extension says.
    for (const auto& d : documents)
        ok = Write(demo.documents + u'/' + QString::fromUtf8(de ? d[0] : d[1]), "demo\n") && ok;
    return ok;
}

} // namespace zarnex
