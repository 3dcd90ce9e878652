#include "facts/hashes.h"

#include "facts/digest_library.h"
#include "facts/regular_file.h"

#include <QByteArray>

#include <algorithm>
#include <array>
#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace zarnex {
namespace {

// Large reads keep the digest, not the system calls, the cost of a big file.
constexpr std::size_t kBlockSize = 1 << 20;

char* Buffer() {
    thread_local std::unique_ptr<char[]> buffer(new char[kBlockSize]);
    return buffer.get();
}

ssize_t ReadSome(int fd, char* buffer, std::size_t n) {
    for (;;) {
        const ssize_t got = ::read(fd, buffer, n);
        if (got >= 0 || errno != EINTR)
            return got;
    }
}

// No context at all when libcrypto cannot be opened: every digest then fails.
struct DigestContext {
    DigestContext()
        : ctx(Digests() ? Digests()->newContext() : nullptr) {}
    ~DigestContext() {
        if (ctx)
            Digests()->freeContext(ctx);
    }
    DigestContext(const DigestContext&) = delete;
    DigestContext& operator=(const DigestContext&) = delete;
    EVP_MD_CTX* ctx;
};

QByteArray Finish(EVP_MD_CTX* ctx) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (Digests()->finish(ctx, digest, &length) != 1)
        return {};
    return QByteArray(reinterpret_cast<const char*>(digest), int(length));
}

enum class Extent { ToEnd, SizeAtOpen };
enum class Algorithm { Md5, Sha1 };

// Streams the file through the digest: to its end, or exactly the size it had
// when opened (then a file that is empty or ends earlier fails).
QByteArray DigestFile(const QString& path, Algorithm algorithm, Extent extent,
                      const CancelFlag* cancel) {
    const RegularFile file(path);
    if (!file.isOpen())
        return {};
    const qint64 limit = extent == Extent::ToEnd ? -1 : file.size();
    if (limit == 0)
        return {};
    DigestContext context;
    if (!context.ctx)
        return {};
    const EVP_MD* md = algorithm == Algorithm::Md5 ? Digests()->md5() : Digests()->sha1();
    if (Digests()->init(context.ctx, md, nullptr) != 1)
        return {};
    ::posix_fadvise(file.fd(), 0, 0, POSIX_FADV_SEQUENTIAL);
    char* buffer = Buffer();
    qint64 fed = 0;
    for (;;) {
        const ssize_t got = ReadSome(file.fd(), buffer, kBlockSize);
        if (got < 0)
            return {};
        if (got == 0) {
            if (limit < 0)
                break;
            return {}; // the file shrank
        }
        if (cancel && cancel->load(std::memory_order_relaxed))
            return {};
        const qint64 take = limit < 0 ? got : std::min<qint64>(got, limit - fed);
        if (Digests()->update(context.ctx, buffer, std::size_t(take)) != 1)
            return {};
        fed += take;
        if (limit >= 0 && fed >= limit)
            break;
    }
    return Finish(context.ctx);
}

QString Hex(const QByteArray& digest, bool upper) {
    const QString hex = QString::fromLatin1(digest.toHex());
    return upper ? hex.toUpper() : hex;
}

} // namespace

namespace {

// Blocks in flight between the reading thread (MD5) and the SHA-1 thread.
constexpr int kRingBlocks = 4;

struct AlignedFree {
    void operator()(char* p) const { std::free(p); }
};
using AlignedBuffer = std::unique_ptr<char, AlignedFree>;

// A large file's MD5 runs on the reading thread, its SHA-1 on a second thread
// that takes the same blocks from a small ring: one read, and the time of
// the slower digest alone rather than of both.
class DigestPair {
public:
    DigestPair(EVP_MD_CTX* md5, EVP_MD_CTX* sha1)
        : m_md5(md5)
        , m_sha1(sha1) {}

    // Feeds the file through both digests; false on a read or digest failure
    // or a stop. shaFed: bytes the SHA-1 took (at most limit).
    bool run(int fd, qint64 limit, const CancelFlag* cancel, qint64& shaFed) {
        for (auto& block : m_blocks) {
            block.data.reset(static_cast<char*>(std::aligned_alloc(4096, kBlockSize)));
            if (!block.data)
                return false;
        }
        std::thread sha1([this] { shaLoop(); });
        bool ok = true;
        qint64 fed = 0;
        for (qint64 n = 0;; ++n) {
            Block& block = m_blocks[size_t(n % kRingBlocks)];
            if (!waitForSlot(n)) {
                ok = false;
                break;
            }
            const ssize_t got = ReadSome(fd, block.data.get(), kBlockSize);
            if (got < 0 || (cancel && cancel->load(std::memory_order_relaxed))) {
                ok = false;
                break;
            }
            if (got == 0)
                break;
            block.size = std::size_t(got);
            block.shaBytes = std::size_t(std::max<qint64>(0, std::min<qint64>(got, limit - fed)));
            fed += qint64(block.shaBytes);
            publish(n + 1);
            if (Digests()->update(m_md5, block.data.get(), block.size) != 1) {
                ok = false;
                break;
            }
        }
        finish(!ok);
        sha1.join();
        shaFed = fed;
        return ok && !m_shaFailed;
    }

private:
    struct Block {
        AlignedBuffer data;
        std::size_t size = 0;
        std::size_t shaBytes = 0;
    };

    // Block n may be filled once the SHA-1 is done with block n - kRingBlocks.
    bool waitForSlot(qint64 n) {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [&] { return m_consumed > n - kRingBlocks || m_shaFailed; });
        return !m_shaFailed;
    }
    void publish(qint64 produced) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_produced = produced;
        }
        m_changed.notify_all();
    }
    void finish(bool abandon) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_done = true;
            m_abandon = abandon;
        }
        m_changed.notify_all();
    }
    void shaLoop() {
        for (qint64 n = 0;; ++n) {
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                m_changed.wait(lock, [&] { return m_produced > n || m_done; });
                if (m_abandon || m_produced <= n)
                    return;
            }
            const Block& block = m_blocks[size_t(n % kRingBlocks)];
            const bool ok = block.shaBytes == 0 ||
                            Digests()->update(m_sha1, block.data.get(), block.shaBytes) == 1;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_consumed = n + 1;
                m_shaFailed = !ok;
            }
            m_changed.notify_all();
            if (!ok)
                return;
        }
    }

    EVP_MD_CTX* m_md5;
    EVP_MD_CTX* m_sha1;
    std::array<Block, kRingBlocks> m_blocks;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    qint64 m_produced = 0, m_consumed = 0;
    bool m_done = false, m_abandon = false, m_shaFailed = false;
};

// Both digests on this thread: a small file is read before a second thread
// would have started.
bool DigestSerially(int fd, qint64 limit, EVP_MD_CTX* md5, EVP_MD_CTX* sha1,
                    const CancelFlag* cancel, qint64& shaFed) {
    char* buffer = Buffer();
    shaFed = 0;
    for (;;) {
        const ssize_t got = ReadSome(fd, buffer, kBlockSize);
        if (got < 0 || (cancel && cancel->load(std::memory_order_relaxed)))
            return false;
        if (got == 0)
            return true;
        const qint64 take = std::max<qint64>(0, std::min<qint64>(got, limit - shaFed));
        if (Digests()->update(md5, buffer, std::size_t(got)) != 1 ||
            (take > 0 && Digests()->update(sha1, buffer, std::size_t(take)) != 1))
            return false;
        shaFed += take;
    }
}

} // namespace

FileDigests FileMd5AndSha1Hex(const QString& path, const CancelFlag* cancel) {
    FileDigests out;
    const RegularFile file(path);
    if (!file.isOpen())
        return out;
    const qint64 limit = file.size(); // SHA-1 takes exactly the size at opening
    DigestContext md5, sha1;
    if (!md5.ctx || !sha1.ctx || Digests()->init(md5.ctx, Digests()->md5(), nullptr) != 1 ||
        Digests()->init(sha1.ctx, Digests()->sha1(), nullptr) != 1)
        return out;
    ::posix_fadvise(file.fd(), 0, 0, POSIX_FADV_SEQUENTIAL);
    qint64 shaFed = 0;
    const bool read = limit >= qint64(2 * kBlockSize)
                          ? DigestPair(md5.ctx, sha1.ctx).run(file.fd(), limit, cancel, shaFed)
                          : DigestSerially(file.fd(), limit, md5.ctx, sha1.ctx, cancel, shaFed);
    if (!read)
        return out;
    out.md5 = Hex(Finish(md5.ctx), true);
    if (limit > 0 && shaFed == limit) // empty, or shrunk meanwhile: no SHA-1
        out.sha1 = Hex(Finish(sha1.ctx), false);
    return out;
}

QString FileMd5Hex(const QString& path, const CancelFlag* cancel) {
    const QByteArray digest = DigestFile(path, Algorithm::Md5, Extent::ToEnd, cancel);
    return QString::fromLatin1(digest.toHex()).toUpper();
}

QString FileSha1Hex(const QString& path, const CancelFlag* cancel) {
    return QString::fromLatin1(
        DigestFile(path, Algorithm::Sha1, Extent::SizeAtOpen, cancel).toHex());
}

} // namespace zarnex
