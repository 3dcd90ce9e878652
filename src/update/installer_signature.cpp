/*
 * Checks Ed25519 signatures through OpenSSL's EVP interface. DecodeBase64Exactly turns base64 text
 * into raw bytes of one expected length. SignedByAnyKey builds a key from each raw public key and
 * tries every signature of the right size against the message, stopping at the first that
 * verifies. Keys and contexts are held in unique_ptr with OpenSSL's free functions as deleters.
 */
#include "update/installer_signature.h"

#include <openssl/evp.h>

#include <memory>

namespace zarnex {

namespace {

struct PkeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct MdCtxFree {
    void operator()(EVP_MD_CTX* ctx) const { EVP_MD_CTX_free(ctx); }
};
using Pkey = std::unique_ptr<EVP_PKEY, PkeyFree>;
using MdCtx = std::unique_ptr<EVP_MD_CTX, MdCtxFree>;

Pkey PublicKey(const QByteArray& raw) {
    // A wrong length gives a null key without asking OpenSSL.
    if (raw.size() != kEd25519KeySize)
        return {};
    return Pkey(EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr,
                                            reinterpret_cast<const unsigned char*>(raw.constData()),
                                            size_t(raw.size())));
}

// Ed25519 signs the message itself, not a digest of it, so the whole message
// goes into one call.
bool Verifies(EVP_PKEY* key, QByteArrayView message, const QByteArray& signature) {
    const MdCtx ctx(EVP_MD_CTX_new());
    // No digest is named, because Ed25519 takes a null digest.
    if (!ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key) != 1)
        return false;
    // Only a return of exactly 1 counts as verified; 0 and negative error codes both refuse.
    return EVP_DigestVerify(
               ctx.get(), reinterpret_cast<const unsigned char*>(signature.constData()),
               size_t(signature.size()), reinterpret_cast<const unsigned char*>(message.data()),
               size_t(message.size())) == 1;
}

} // namespace

QByteArray DecodeBase64Exactly(QByteArrayView text, qsizetype size) {
    // AbortOnBase64DecodingErrors makes any character outside the alphabet fail the whole decode.
    const auto decoded =
        QByteArray::fromBase64Encoding(text.toByteArray(), QByteArray::AbortOnBase64DecodingErrors);
    // A failed decode and a wrong length both give an empty array. For example, 44 base64
    // characters with one padding sign decode to 32 bytes, the size of a key.
    if (!decoded || decoded.decoded.size() != size)
        return {};
    return decoded.decoded;
}

bool SignedByAnyKey(QByteArrayView message, const QList<QByteArray>& signatures,
                    const QList<QByteArray>& publicKeys) {
    for (const QByteArray& raw : publicKeys) {
        const Pkey key = PublicKey(raw);
        // An unusable key is skipped rather than ending the check, so later keys are still tried.
        if (!key)
            continue;
        for (const QByteArray& signature : signatures) {
            // The size check runs first, so a signature of the wrong size never reaches OpenSSL.
            if (signature.size() == kEd25519SignatureSize &&
                Verifies(key.get(), message, signature))
                return true;
        }
    }
    return false;
}

} // namespace zarnex
