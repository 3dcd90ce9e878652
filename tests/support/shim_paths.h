// Path helpers shared by the preloaded test shims (each is its own library,
// so the helpers are static inline here rather than linked in).
#ifndef ZARNEX_TESTS_SHIM_PATHS_H
#define ZARNEX_TESTS_SHIM_PATHS_H

#include <fcntl.h>
#include <stdio.h>
#include <sys/types.h>
#include <unistd.h>

// The path of the open descriptor fd, into out; 0 where it cannot be told.
static inline int shim_path_of_fd(int fd, char* out, size_t size) {
    char link[64];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = readlink(link, out, size - 1);
    if (n < 0)
        return 0;
    out[n] = 0;
    return 1;
}

// The folder a name relative to dirfd starts from, as an absolute path into
// out: empty for an absolute name; 0 where it cannot be told.
static inline int shim_base_of(int dirfd, const char* path, char* out, size_t size) {
    out[0] = 0;
    if (path[0] == '/')
        return 1;
    if (dirfd == AT_FDCWD)
        return getcwd(out, size) != NULL;
    return shim_path_of_fd(dirfd, out, size);
}

#endif
