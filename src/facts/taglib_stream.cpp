#include "facts/taglib_stream.h"

#include "facts/regular_file.h"

#include <algorithm>

namespace zarnex {

TagLibStream::TagLibStream(const RegularFile& file, QByteArray name, qint64 start)
    : m_file(file)
    , m_name(std::move(name))
    , m_start(long(start))
    , m_size(long(file.size() - start)) {}

TagLibStream::TagLibStream(const RegularFile& file, QByteArray name, qint64 start,
                           QByteArrayView front, QByteArrayView back)
    : TagLibStream(file, std::move(name), start) {
    m_front = front;
    m_back = back;
}

const char* TagLibStream::known(long start, long n) const {
    const qint64 from = m_start + start; // in the file
    if (from + n <= m_front.size())
        return m_front.data() + from;
    const qint64 backStart = m_start + m_size - m_back.size();
    if (from >= backStart && from + n <= backStart + m_back.size())
        return m_back.data() + (from - backStart);
    return nullptr;
}

TagLib::FileName TagLibStream::name() const {
    return m_name.constData();
}

void TagLibStream::seek(long offset, Position p) {
    const long from = p == Beginning ? 0 : p == Current ? m_position : m_size;
    // TagLib seeks before the start only on broken input; it reads nothing there.
    m_position = std::max(0L, from + offset);
}

TagLib::ByteVector TagLibStream::readBlock(unsigned long length) {
    if (m_position >= m_size || length == 0)
        return {};
    // No tag of a sound file is this large; a broken size field asks no more.
    constexpr unsigned long kLargestRead = 256ul << 20;
    const long n = long(std::min({length, kLargestRead, (unsigned long)(m_size - m_position)}));
    const long start = m_position;
    m_position += n;
    if (const char* bytes = known(start, n))
        return TagLib::ByteVector(bytes, (unsigned int)n);
    const auto cached = [&] {
        return start >= m_blockStart && start + n <= m_blockStart + long(m_block.size());
    };
    if (!cached() && n <= kBlockSize) {
        // The block that holds the read, ending at the end of the file where it is near.
        m_blockStart = std::max(0L, std::min(start, m_size - kBlockSize));
        m_block.resize(std::min(kBlockSize, m_size - m_blockStart));
        if (!m_file.readAt(m_start + m_blockStart, m_block.data(), std::size_t(m_block.size()))) {
            m_block.clear();
            m_failed = true;
            return {};
        }
    }
    if (cached())
        return TagLib::ByteVector(m_block.constData() + (start - m_blockStart), (unsigned int)n);
    TagLib::ByteVector bytes((unsigned int)n, '\0');
    if (!m_file.readAt(m_start + start, bytes.data(), std::size_t(n))) {
        m_failed = true;
        return {};
    }
    return bytes;
}

} // namespace zarnex
