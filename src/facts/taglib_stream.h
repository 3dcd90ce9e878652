#pragma once

#include <taglib/tiostream.h>

#include <QByteArray>
#include <QByteArrayView>
#include <QtGlobal>

namespace zarnex {

class RegularFile;

// A file opened by us, read by TagLib: never written, never opened a second
// time (TagLib's own stream opens for writing where it may, which watchers
// see as a change). Small reads are served from one block of 4 KiB read at
// once, so the reads near the start and near the end of a file cost one
// system call each, as they do for a reader of our own; none at all where the
// caller has read those bytes already.
class TagLibStream : public TagLib::IOStream {
public:
    // name: the file's name as bytes; TagLib picks the file type by its ending.
    // TagLib sees the file from byte start on, as if it began there.
    TagLibStream(const RegularFile& file, QByteArray name, qint64 start = 0);
    // The same, with the file's first bytes (front) and its last (back) known.
    TagLibStream(const RegularFile& file, QByteArray name, qint64 start, QByteArrayView front,
                 QByteArrayView back);

    TagLib::FileName name() const override;
    TagLib::ByteVector readBlock(unsigned long length) override;
    void writeBlock(const TagLib::ByteVector&) override {}
    void insert(const TagLib::ByteVector&, unsigned long = 0, unsigned long = 0) override {}
    void removeBlock(unsigned long = 0, unsigned long = 0) override {}
    bool readOnly() const override { return true; }
    bool isOpen() const override { return true; }
    void seek(long offset, Position p = Beginning) override;
    long tell() const override { return m_position; }
    long length() override { return m_size; }
    void truncate(long) override {}

    // Whether a read failed on the way (the values may then be incomplete).
    bool readFailed() const { return m_failed; }

private:
    static constexpr long kBlockSize = 4096;

    // The n bytes at the stream's position start, when a block at hand holds them.
    const char* known(long start, long n) const;

    const RegularFile& m_file;
    QByteArray m_name;
    long m_start;
    long m_size;
    long m_position = 0;
    QByteArrayView m_front, m_back;
    QByteArray m_block;
    long m_blockStart = 0;
    bool m_failed = false;
};

} // namespace zarnex
