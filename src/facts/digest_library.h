#pragma once

#include <openssl/evp.h>

namespace zarnex {

// The few libcrypto functions the digests use, opened the first time a digest
// is taken: a job that reads no digest does not map the library at start-up.
struct DigestLibrary {
    EVP_MD_CTX* (*newContext)();
    void (*freeContext)(EVP_MD_CTX*);
    int (*init)(EVP_MD_CTX*, const EVP_MD*, ENGINE*);
    int (*update)(EVP_MD_CTX*, const void*, size_t);
    int (*finish)(EVP_MD_CTX*, unsigned char*, unsigned int*);
    const EVP_MD* (*md5)();
    const EVP_MD* (*sha1)();
};

// nullptr when the library or one of its functions cannot be found.
const DigestLibrary* Digests();

} // namespace zarnex
