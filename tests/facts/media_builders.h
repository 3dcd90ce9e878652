#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImage>

#include <exiv2/exiv2.hpp>

#include <gtest/gtest.h>

#include <functional>

namespace zarnex::test {

// A picture of the given size encoded by Qt ("JPEG", "PNG").
inline QByteArray PictureBytes(const char* format, int width = 40, int height = 30) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, format));
    return bytes;
}

// Edits the EXIF block of an image file through exiv2.
inline void WriteExif(const QString& path, const std::function<void(Exiv2::ExifData&)>& fill) {
    Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::open(QFile::encodeName(path).toStdString());
    image->readMetadata();
    fill(image->exifData());
    image->writeMetadata();
}

// The texts of an ID3v1 tag; a track of -1 gives the ID3v1.0 layout.
struct Id3v1Texts {
    QByteArray title, artist, album, year, comment;
    int track = -1;
};

inline QByteArray Id3v1(const Id3v1Texts& v) {
    const auto field = [](const QByteArray& text, int size) {
        QByteArray f = text.left(size);
        return f.append(size - f.size(), '\0');
    };
    QByteArray tag =
        "TAG" + field(v.title, 30) + field(v.artist, 30) + field(v.album, 30) + field(v.year, 4);
    if (v.track < 0)
        tag += field(v.comment, 30);
    else
        tag += field(v.comment, 28) + '\0' + char(v.track);
    return tag + char(12); // genre, not used
}

// A few MPEG-1 Layer III frame headers with silent payload.
inline QByteArray MpegFrames() {
    QByteArray frames;
    for (int i = 0; i < 3; ++i)
        frames += QByteArray("\xFF\xFB\x90\x64", 4) + QByteArray(413, '\0');
    return frames;
}

} // namespace zarnex::test
