#pragma once

#include <QByteArray>

namespace zarnex::test {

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
