/*
 * Opens libcrypto at run time, under the shared-library name the OpenSSL headers give, and fills a
 * table of function pointers looked up by name. Digests() runs the load once, on its first call,
 * and every later call returns the same table or nullptr.
 */
#include "facts/digest_library.h"

#include <openssl/opensslv.h>

#include <dlfcn.h>

namespace zarnex {
namespace {

#define ZARNEX_TEXT(x) #x
// The two macro steps let OPENSSL_SHLIB_VERSION expand before it is made a string, so its value
// becomes part of the name rather than the macro's own name.
#define ZARNEX_SONAME(version) "libcrypto.so." ZARNEX_TEXT(version)

template <typename F> bool Resolve(void* library, const char* name, F& function) {
    function = reinterpret_cast<F>(::dlsym(library, name));
    return function != nullptr;
}

const DigestLibrary* Load() {
    // The library these headers belong to, by the name it is installed under.
    void* library = ::dlopen(ZARNEX_SONAME(OPENSSL_SHLIB_VERSION), RTLD_NOW | RTLD_LOCAL);
    if (!library)
        return nullptr;
    // The pointers are only handed out once every lookup has succeeded; after a partial failure
    // the library is closed again.
    static DigestLibrary functions;
    if (Resolve(library, "EVP_MD_CTX_new", functions.newContext) &&
        Resolve(library, "EVP_MD_CTX_free", functions.freeContext) &&
        Resolve(library, "EVP_DigestInit_ex", functions.init) &&
        Resolve(library, "EVP_DigestUpdate", functions.update) &&
        Resolve(library, "EVP_DigestFinal_ex", functions.finish) &&
        Resolve(library, "EVP_md5", functions.md5) && Resolve(library, "EVP_sha1", functions.sha1))
        return &functions;
    ::dlclose(library);
    return nullptr;
}

} // namespace

const DigestLibrary* Digests() {
    // A function-local static is set up once, even when threads race, so a failed load is never
    // tried again.
    static const DigestLibrary* const library = Load();
    return library;
}

} // namespace zarnex
