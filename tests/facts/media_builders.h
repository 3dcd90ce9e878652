#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImage>

#include "support/audio_files.h"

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

} // namespace zarnex::test
