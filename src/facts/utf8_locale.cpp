/*
 * The process's character-type locale is switched to UTF-8 when its codeset is not UTF-8 already.
 * The environment's locale is tried first, then fixed fallbacks.
 */
#include "facts/utf8_locale.h"

#include <clocale>
#include <cstring>
#include <initializer_list>
#include <langinfo.h>
#include <strings.h>

namespace zarnex {
namespace {

bool CharactersAreUtf8() {
    const char* codeset = ::nl_langinfo(CODESET);
    return codeset && (::strcasecmp(codeset, "UTF-8") == 0 || ::strcasecmp(codeset, "utf8") == 0);
}

} // namespace

bool EnsureUtf8Locale() {
    if (CharactersAreUtf8())
        return true;
    // The empty name selects the environment's locale. Each candidate is checked through
    // nl_langinfo, because setlocale can succeed with a codeset that is not UTF-8.
    for (const char* name : {"", "C.UTF-8", "C.utf8", "en_US.UTF-8"}) {
        if (std::setlocale(LC_CTYPE, name) && CharactersAreUtf8())
            return true;
    }
    return false;
}

} // namespace zarnex
