#include "facts/hashes.h"

#include "facts/regular_file.h"

#include <QByteArray>

#include <openssl/evp.h>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <memory>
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

struct DigestContext {
    DigestContext()
        : ctx(EVP_MD_CTX_new()) {}
    ~DigestContext() { EVP_MD_CTX_free(ctx); }
    DigestContext(const DigestContext&) = delete;
    DigestContext& operator=(const DigestContext&) = delete;
    EVP_MD_CTX* ctx;
};

QByteArray Finish(EVP_MD_CTX* ctx) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(ctx, digest, &length) != 1)
        return {};
    return QByteArray(reinterpret_cast<const char*>(digest), int(length));
}

enum class Extent { ToEnd, SizeAtOpen };

// Streams the file through the digest: to its end, or exactly the size it had
// when opened (then a file that is empty or ends earlier fails).
QByteArray DigestFile(const QString& path, const EVP_MD* md, Extent extent,
                      const CancelFlag* cancel) {
    const RegularFile file(path);
    if (!file.isOpen())
        return {};
    const qint64 limit = extent == Extent::ToEnd ? -1 : file.size();
    if (limit == 0)
        return {};
    DigestContext context;
    if (!context.ctx || EVP_DigestInit_ex(context.ctx, md, nullptr) != 1)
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
        if (EVP_DigestUpdate(context.ctx, buffer, std::size_t(take)) != 1)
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

FileDigests FileMd5AndSha1Hex(const QString& path, const CancelFlag* cancel) {
    FileDigests out;
    const RegularFile file(path);
    if (!file.isOpen())
        return out;
    const qint64 limit = file.size(); // SHA-1 takes exactly the size at opening
    DigestContext md5, sha1;
    if (!md5.ctx || !sha1.ctx || EVP_DigestInit_ex(md5.ctx, EVP_md5(), nullptr) != 1 ||
        EVP_DigestInit_ex(sha1.ctx, EVP_sha1(), nullptr) != 1)
        return out;
    ::posix_fadvise(file.fd(), 0, 0, POSIX_FADV_SEQUENTIAL);
    char* buffer = Buffer();
    qint64 fed = 0;
    // A large file's SHA-1 runs on a second core beside its MD5, so both
    // cost about what the MD5 alone does.
    for (bool firstBlock = true;; firstBlock = false) {
        const ssize_t got = ReadSome(file.fd(), buffer, kBlockSize);
        if (got < 0 || (cancel && cancel->load(std::memory_order_relaxed)))
            return out;
        if (got == 0)
            break;
        const qint64 take = std::max<qint64>(0, std::min<qint64>(got, limit - fed));
        bool sha1Ok = true;
        const auto sha1Block = [&] {
            sha1Ok = take == 0 || EVP_DigestUpdate(sha1.ctx, buffer, std::size_t(take)) == 1;
        };
        const bool beside = !firstBlock && got == ssize_t(kBlockSize);
        std::thread helper;
        if (beside)
            helper = std::thread(sha1Block);
        const bool md5Ok = EVP_DigestUpdate(md5.ctx, buffer, std::size_t(got)) == 1;
        if (beside)
            helper.join();
        else
            sha1Block();
        if (!md5Ok || !sha1Ok)
            return out;
        fed += take;
    }
    out.md5 = Hex(Finish(md5.ctx), true);
    if (limit > 0 && fed == limit) // empty, or shrunk meanwhile: no SHA-1
        out.sha1 = Hex(Finish(sha1.ctx), false);
    return out;
}

QString FileMd5Hex(const QString& path) {
    const QByteArray digest = DigestFile(path, EVP_md5(), Extent::ToEnd, nullptr);
    return QString::fromLatin1(digest.toHex()).toUpper();
}

QString FileSha1Hex(const QString& path, const CancelFlag* cancel) {
    return QString::fromLatin1(DigestFile(path, EVP_sha1(), Extent::SizeAtOpen, cancel).toHex());
}

} // namespace zarnex
