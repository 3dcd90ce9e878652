// Faults on demand, for tests, in any process it is preloaded into; no root
// and no mounts needed. Each variable names one folder (its entries only, not
// those of its subfolders):
//   ZARNEX_FAULT_FULL_FOLDER      writes to files of the folder fail with
//                                 ENOSPC, as on a full disk;
//   ZARNEX_FAULT_READONLY_FOLDER  entries of the folder cannot be renamed,
//                                 linked or removed (EACCES), as in a folder
//                                 without write permission, even for root.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

#include "shim_paths.h"

#define NEXT(name) ((__typeof__(&name))dlsym(RTLD_NEXT, #name))

// The folder a variable names, resolved; 0 when it is not set.
static int faulty_folder(const char* variable, char* out) {
    const char* value = getenv(variable);
    return value && *value && realpath(value, out) != NULL;
}

static int same_folder(const char* variable, const char* folder) {
    char faulty[PATH_MAX];
    return faulty_folder(variable, faulty) && strcmp(faulty, folder) == 0;
}

// Whether the entry dirfd + path lies right inside the folder of variable.
static int entry_in(const char* variable, int dirfd, const char* path) {
    if (!path || !*path || !getenv(variable))
        return 0;
    char base[PATH_MAX];
    if (!shim_base_of(dirfd, path, base, sizeof base))
        return 0;
    char joined[2 * PATH_MAX + 2];
    snprintf(joined, sizeof joined, "%s/%s", base, path);
    size_t end = strlen(joined);
    while (end > 1 && joined[end - 1] == '/')
        joined[--end] = 0;
    char* slash = strrchr(joined, '/');
    if (!slash)
        return 0;
    *slash = 0;
    char folder[PATH_MAX];
    if (!realpath(*joined ? joined : "/", folder))
        return 0;
    return same_folder(variable, folder);
}

// Whether the open file fd lies right inside the folder of variable.
static int fd_in(const char* variable, int fd) {
    if (!getenv(variable))
        return 0;
    char target[PATH_MAX];
    if (!shim_path_of_fd(fd, target, sizeof target) || target[0] != '/')
        return 0;
    char* slash = strrchr(target, '/');
    *slash = 0;
    return same_folder(variable, *target ? target : "/");
}

#define FULL "ZARNEX_FAULT_FULL_FOLDER"
#define READONLY "ZARNEX_FAULT_READONLY_FOLDER"
#define REFUSE(error)                                                                              \
    do {                                                                                           \
        errno = (error);                                                                           \
        return -1;                                                                                 \
    } while (0)

ssize_t write(int fd, const void* data, size_t n) {
    if (fd_in(FULL, fd))
        REFUSE(ENOSPC);
    return NEXT(write)(fd, data, n);
}
ssize_t writev(int fd, const struct iovec* v, int count) {
    if (fd_in(FULL, fd))
        REFUSE(ENOSPC);
    return NEXT(writev)(fd, v, count);
}
ssize_t pwrite(int fd, const void* data, size_t n, off_t at) {
    if (fd_in(FULL, fd))
        REFUSE(ENOSPC);
    return NEXT(pwrite)(fd, data, n, at);
}
ssize_t pwrite64(int fd, const void* data, size_t n, off64_t at) {
    if (fd_in(FULL, fd))
        REFUSE(ENOSPC);
    return NEXT(pwrite64)(fd, data, n, at);
}

int renameat2(int olddir, const char* from, int newdir, const char* to, unsigned flags) {
    if (entry_in(READONLY, olddir, from) || entry_in(READONLY, newdir, to))
        REFUSE(EACCES);
    return NEXT(renameat2)(olddir, from, newdir, to, flags);
}
int renameat(int olddir, const char* from, int newdir, const char* to) {
    if (entry_in(READONLY, olddir, from) || entry_in(READONLY, newdir, to))
        REFUSE(EACCES);
    return NEXT(renameat)(olddir, from, newdir, to);
}
int rename(const char* from, const char* to) {
    if (entry_in(READONLY, AT_FDCWD, from) || entry_in(READONLY, AT_FDCWD, to))
        REFUSE(EACCES);
    return NEXT(rename)(from, to);
}
int linkat(int olddir, const char* from, int newdir, const char* to, int flags) {
    if (entry_in(READONLY, newdir, to))
        REFUSE(EACCES);
    return NEXT(linkat)(olddir, from, newdir, to, flags);
}
int link(const char* from, const char* to) {
    if (entry_in(READONLY, AT_FDCWD, to))
        REFUSE(EACCES);
    return NEXT(link)(from, to);
}
int unlinkat(int dirfd, const char* path, int flags) {
    if (entry_in(READONLY, dirfd, path))
        REFUSE(EACCES);
    return NEXT(unlinkat)(dirfd, path, flags);
}
int unlink(const char* path) {
    if (entry_in(READONLY, AT_FDCWD, path))
        REFUSE(EACCES);
    return NEXT(unlink)(path);
}
