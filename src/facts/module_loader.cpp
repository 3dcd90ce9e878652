/*
 * Finds one of the program's own modules by file name and returns an entry point from it. Three
 * folders are tried in order: the running program's folder, a folder set at build time relative to
 * it, and the install folder. A module that loads but lacks the entry is closed again.
 */
#include "facts/module_loader.h"

#include <QByteArray>

#include <climits>
#include <dlfcn.h>
#include <unistd.h>

namespace zarnex {
namespace {

// The folder of the running program, ending in '/'.
QByteArray ProgramFolder() {
    char path[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path);
    // readlink writes no NUL, and a length equal to the buffer may be a cut-off path, so that
    // counts as failure.
    if (length <= 0 || length == ssize_t(sizeof path))
        return {};
    QByteArray folder(path, qsizetype(length));
    return folder.left(folder.lastIndexOf('/') + 1);
}

} // namespace

void* LoadModuleEntry(const char* fileName, const char* entry) {
    const QByteArray beside = ProgramFolder();
    const QByteArray places[] = {beside, beside + ZARNEX_MODULE_DIR_FROM_BIN "/",
                                 QByteArray(ZARNEX_MODULE_INSTALL_DIR "/")};
    for (const QByteArray& folder : places) {
        if (folder.size() <= 1)
            continue;
        void* module = ::dlopen((folder + fileName).constData(), RTLD_NOW | RTLD_LOCAL);
        if (!module)
            continue;
        if (void* found = ::dlsym(module, entry))
            return found;
        ::dlclose(module);
    }
    return nullptr;
}

} // namespace zarnex
