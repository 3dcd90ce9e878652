// Folder permissions as an ordinary user meets them, for tests that run as
// root: when preloaded, opening a folder that grants nobody read access fails
// with EACCES, as it does for every user but root. Listings made from an open
// descriptor (fdopendir) are refused alike.
#define _GNU_SOURCE
#include <dirent.h>
#include <dlfcn.h>
#include <errno.h>
#include <stddef.h>
#include <sys/stat.h>

DIR* opendir(const char* name) {
    static DIR* (*real)(const char*);
    if (!real)
        real = (DIR * (*)(const char*)) dlsym(RTLD_NEXT, "opendir");
    struct stat st;
    if (stat(name, &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & 0444) == 0) {
        errno = EACCES;
        return NULL;
    }
    return real(name);
}

DIR* fdopendir(int fd) {
    static DIR* (*real)(int);
    if (!real)
        real = (DIR * (*)(int)) dlsym(RTLD_NEXT, "fdopendir");
    struct stat st;
    if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & 0444) == 0) {
        errno = EACCES;
        return NULL;
    }
    return real(fd);
}
