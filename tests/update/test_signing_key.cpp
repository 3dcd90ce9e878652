/*
 * Makes a fresh Ed25519 key pair with OpenSSL when constructed, keeps both halves as raw 32-byte
 * arrays, and signs by rebuilding the private key from those bytes on each call. The deleters hand
 * OpenSSL's own free functions to unique_ptr, so keys and contexts are released on every path,
 * including the throws. ReleaseKey hands out one instance, built on first use, which every caller
 * shares.
 */
#include "update/test_signing_key.h"

#include <openssl/evp.h>

#include <memory>
#include <stdexcept>

namespace zarnex::test {

namespace {

struct PkeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct MdCtxFree {
    void operator()(EVP_MD_CTX* ctx) const { EVP_MD_CTX_free(ctx); }
};
using Pkey = std::unique_ptr<EVP_PKEY, PkeyFree>;

// The buffer's 32 is both the capacity passed in and the length read back, so a getter that fails
// or reports any other length throws instead of yielding a short key.
QByteArray RawKey(EVP_PKEY* key, int (*get)(const EVP_PKEY*, unsigned char*, size_t*)) {
    QByteArray raw(32, '\0');
    size_t size = size_t(raw.size());
    if (get(key, reinterpret_cast<unsigned char*>(raw.data()), &size) != 1 || size != 32)
        throw std::runtime_error("cannot read an Ed25519 key");
    return raw;
}

} // namespace

TestSigningKey::TestSigningKey() {
    const Pkey key(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519"));
    if (!key)
        throw std::runtime_error("cannot make an Ed25519 key");
    m_private = RawKey(key.get(), EVP_PKEY_get_raw_private_key);
    m_public = RawKey(key.get(), EVP_PKEY_get_raw_public_key);
}

QByteArray TestSigningKey::sign(const QByteArray& message) const {
    // The key is rebuilt from the stored raw bytes on each call, so the object holds no OpenSSL
    // handle between calls.
    const Pkey key(EVP_PKEY_new_raw_private_key(
        EVP_PKEY_ED25519, nullptr, reinterpret_cast<const unsigned char*>(m_private.constData()),
        size_t(m_private.size())));
    const std::unique_ptr<EVP_MD_CTX, MdCtxFree> ctx(EVP_MD_CTX_new());
    QByteArray signature(64, '\0');
    size_t size = size_t(signature.size());
    if (!key || !ctx || EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1 ||
        EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char*>(signature.data()), &size,
                       reinterpret_cast<const unsigned char*>(message.constData()),
                       size_t(message.size())) != 1 ||
        size != 64)
        throw std::runtime_error("cannot sign");
    return signature;
}

const TestSigningKey& ReleaseKey() {
    // A function-local static is built once on first call, so every test in a run signs with, and
    // trusts, the same pair.
    static const TestSigningKey key;
    return key;
}

} // namespace zarnex::test
