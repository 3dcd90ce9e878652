// A file system that ignores letter case, for tests, on top of any other: when
// preloaded, a name under the folder given in ZARNEX_CASEFOLD_ROOT that does
// not exist as spelled is looked up again ignoring ASCII letter case, as vfat,
// exFAT, casefold ext4 and SMB shares look names up. The listing is untouched,
// so every entry keeps the spelling it was created with.
#define _GNU_SOURCE
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include "shim_paths.h"

static __thread int in_shim;

#define REAL(name) ((__typeof__(&name))dlsym(RTLD_NEXT, #name))

// The folder a name of dirfd + path lies in, as an absolute path, in out.
static int folder_of(int dirfd, const char* path, const char* dirpart, char* out) {
    char base[PATH_MAX];
    if (!shim_base_of(dirfd, path, base, sizeof base))
        return 0;
    char joined[2 * PATH_MAX + 2];
    snprintf(joined, sizeof joined, "%s/%s", base, dirpart);
    return realpath(joined, out) != NULL;
}

// Writes into out the spelling of path to use: path itself unless its last
// name is missing and the folder holds it in another letter case.
static const char* fold(int dirfd, const char* path, char* out) {
    const char* root = getenv("ZARNEX_CASEFOLD_ROOT");
    if (in_shim || !root || !*root || !path || !*path || strlen(path) >= PATH_MAX)
        return path;
    in_shim = 1;
    const char* result = path;
    const char* slash = strrchr(path, '/');
    const char* name = slash ? slash + 1 : path;
    char dirpart[PATH_MAX];
    if (slash) {
        const size_t n = (size_t)(slash - path);
        memcpy(dirpart, path, n);
        dirpart[n] = 0;
        if (n == 0)
            strcpy(dirpart, "/");
    } else {
        strcpy(dirpart, ".");
    }
    char folder[PATH_MAX];
    struct stat st;
    if (*name && strcmp(name, ".") && strcmp(name, "..") &&
        folder_of(dirfd, path, dirpart, folder) && strncmp(folder, root, strlen(root)) == 0 &&
        REAL(fstatat)(dirfd, path, &st, AT_SYMLINK_NOFOLLOW) != 0) {
        const int fd = REAL(openat)(dirfd, dirpart, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        DIR* dir = fd >= 0 ? fdopendir(fd) : NULL;
        if (!dir && fd >= 0)
            close(fd);
        const struct dirent* e;
        while (dir && (e = readdir(dir))) {
            if (strcasecmp(e->d_name, name) == 0) {
                // A folded path too long for the buffer is left unfolded.
                const int length = snprintf(out, PATH_MAX, "%s/%s", dirpart, e->d_name);
                if (length > 0 && length < PATH_MAX)
                    result = out;
                break;
            }
        }
        if (dir)
            closedir(dir);
    }
    in_shim = 0;
    return result;
}

#define FOLD(dirfd, path)                                                                          \
    char path##_buf[PATH_MAX];                                                                     \
    path = fold(dirfd, path, path##_buf)

int fstatat(int dirfd, const char* path, struct stat* st, int flags) {
    FOLD(dirfd, path);
    return REAL(fstatat)(dirfd, path, st, flags);
}
int fstatat64(int dirfd, const char* path, struct stat64* st, int flags) {
    FOLD(dirfd, path);
    return REAL(fstatat64)(dirfd, path, st, flags);
}
int stat(const char* path, struct stat* st) {
    FOLD(AT_FDCWD, path);
    return REAL(stat)(path, st);
}
int stat64(const char* path, struct stat64* st) {
    FOLD(AT_FDCWD, path);
    return REAL(stat64)(path, st);
}
int lstat(const char* path, struct stat* st) {
    FOLD(AT_FDCWD, path);
    return REAL(lstat)(path, st);
}
int lstat64(const char* path, struct stat64* st) {
    FOLD(AT_FDCWD, path);
    return REAL(lstat64)(path, st);
}
int statx(int dirfd, const char* path, int flags, unsigned mask, struct statx* st) {
    FOLD(dirfd, path);
    return REAL(statx)(dirfd, path, flags, mask, st);
}

static mode_t mode_arg(int flags, va_list args) {
    return (flags & (O_CREAT | __O_TMPFILE)) ? (mode_t)va_arg(args, int) : 0;
}
int open(const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = mode_arg(flags, args);
    va_end(args);
    FOLD(AT_FDCWD, path);
    return REAL(open)(path, flags, mode);
}
int open64(const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = mode_arg(flags, args);
    va_end(args);
    FOLD(AT_FDCWD, path);
    return REAL(open64)(path, flags, mode);
}
int openat(int dirfd, const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = mode_arg(flags, args);
    va_end(args);
    FOLD(dirfd, path);
    return REAL(openat)(dirfd, path, flags, mode);
}
int openat64(int dirfd, const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = mode_arg(flags, args);
    va_end(args);
    FOLD(dirfd, path);
    return REAL(openat64)(dirfd, path, flags, mode);
}

int renameat2(int olddir, const char* from, int newdir, const char* to, unsigned flags) {
    FOLD(olddir, from);
    FOLD(newdir, to);
    return REAL(renameat2)(olddir, from, newdir, to, flags);
}
int renameat(int olddir, const char* from, int newdir, const char* to) {
    FOLD(olddir, from);
    FOLD(newdir, to);
    return REAL(renameat)(olddir, from, newdir, to);
}
int rename(const char* from, const char* to) {
    FOLD(AT_FDCWD, from);
    FOLD(AT_FDCWD, to);
    return REAL(rename)(from, to);
}
int linkat(int olddir, const char* from, int newdir, const char* to, int flags) {
    FOLD(olddir, from);
    FOLD(newdir, to);
    return REAL(linkat)(olddir, from, newdir, to, flags);
}
int link(const char* from, const char* to) {
    FOLD(AT_FDCWD, from);
    FOLD(AT_FDCWD, to);
    return REAL(link)(from, to);
}
int unlinkat(int dirfd, const char* path, int flags) {
    FOLD(dirfd, path);
    return REAL(unlinkat)(dirfd, path, flags);
}
int unlink(const char* path) {
    FOLD(AT_FDCWD, path);
    return REAL(unlink)(path);
}
