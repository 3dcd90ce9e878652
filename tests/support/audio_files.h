#pragma once

#include <QByteArray>
#include <QtEndian>

#include <QList>

namespace zarnex::test {

// The texts of an ID3v1 tag; a track of -1 gives the ID3v1.0 layout.
struct Id3v1Texts {
    QByteArray title, artist, album, year, comment;
    int track = -1;
    unsigned char genre = 12; // "Other"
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
    return tag + char(v.genre);
}

// A few MPEG-1 Layer III frame headers with silent payload.
inline QByteArray MpegFrames() {
    QByteArray frames;
    for (int i = 0; i < 3; ++i)
        frames += QByteArray("\xFF\xFB\x90\x64", 4) + QByteArray(413, '\0');
    return frames;
}

// Blank containers of the formats TagLib reads: the headers a reader needs and
// a little stand-in audio, no tags. Tests write tags into them through TagLib.

inline QByteArray LittleEndian32(quint32 n) {
    char b[4];
    qToLittleEndian(n, b);
    return QByteArray(b, 4);
}

// An Ogg page holding the given packets whole; flags 2 begin, 4 end the stream.
inline QByteArray OggPage(const QList<QByteArray>& packets, quint32 sequence, char flags,
                          quint64 granule = 0) {
    QByteArray lacing, body;
    for (const QByteArray& p : packets) {
        lacing += QByteArray(int(p.size() / 255), char(255)) + char(p.size() % 255);
        body += p;
    }
    char granuleBytes[8];
    qToLittleEndian(granule, granuleBytes);
    QByteArray page = QByteArray("OggS\0", 5) + flags + QByteArray(granuleBytes, 8) +
                      LittleEndian32(0x5A524E58) + LittleEndian32(sequence) + LittleEndian32(0) +
                      char(lacing.size()) + lacing + body;
    // The CRC of Ogg: polynomial 0x04C11DB7, no reflection, over the page with a zero CRC.
    quint32 crc = 0;
    for (char c : page) {
        crc ^= quint32(quint8(c)) << 24;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
    }
    page.replace(22, 4, LittleEndian32(crc));
    return page;
}

inline QByteArray BlankOggVorbis() {
    const QByteArray identification = QByteArray("\x01vorbis", 7) + LittleEndian32(0) + char(1) +
                                      LittleEndian32(44100) + QByteArray(12, '\0') + char(0xB8) +
                                      char(1);
    const QByteArray vendor = "zarnex test";
    const QByteArray comment = QByteArray("\x03vorbis", 7) +
                               LittleEndian32(quint32(vendor.size())) + vendor + LittleEndian32(0) +
                               char(1);
    const QByteArray setup = QByteArray("\x05vorbis", 7) + QByteArray(32, '\x11');
    return OggPage({identification}, 0, 2) + OggPage({comment, setup}, 1, 0) +
           OggPage({QByteArray(40, '\x22')}, 2, 4, 4410);
}

inline QByteArray BlankOpus() {
    const QByteArray head = QByteArray("OpusHead\x01\x01", 10) + QByteArray(2, '\0') +
                            LittleEndian32(48000) + QByteArray(3, '\0');
    const QByteArray vendor = "zarnex test";
    const QByteArray tags = QByteArray("OpusTags") + LittleEndian32(quint32(vendor.size())) +
                            vendor + LittleEndian32(0);
    return OggPage({head}, 0, 2) + OggPage({tags}, 1, 0) +
           OggPage({QByteArray(1, '\xF8') + QByteArray(20, '\0')}, 2, 4, 960);
}

inline QByteArray BlankFlac() {
    // STREAMINFO: blocks of 4096 samples, 44.1 kHz, one channel, 16 bits.
    QByteArray info = QByteArray("\x10\x00\x10\x00", 4) + QByteArray(6, '\0');
    const quint64 packed = (quint64(44100) << 44) | (quint64(15) << 36);
    char packedBytes[8];
    qToBigEndian(packed, packedBytes);
    info += QByteArray(packedBytes, 8) + QByteArray(16, '\0');
    return QByteArray("fLaC\x80\x00\x00\x22", 8) + info + QByteArray("\xFF\xF8\x69\x08", 4) +
           QByteArray(60, '\0');
}

inline QByteArray BlankWav() {
    const QByteArray format = QByteArray("fmt ") + LittleEndian32(16) +
                              QByteArray("\x01\x00\x01\x00", 4) + LittleEndian32(8000) +
                              LittleEndian32(16000) + QByteArray("\x02\x00\x10\x00", 4);
    const QByteArray data = QByteArray("data") + LittleEndian32(64) + QByteArray(64, '\0');
    return QByteArray("RIFF") + LittleEndian32(quint32(4 + format.size() + data.size())) + "WAVE" +
           format + data;
}

} // namespace zarnex::test
