// A file system that ignores letter case, for tests: it shows a folder of the
// real file system (the backing folder) at a mount point, keeps every name as
// it was created and looks names up ignoring ASCII letter case, as vfat and
// exFAT do. Renaming a name to another spelling of itself therefore changes
// nothing, exactly as on those file systems.
//   zarnex-casefold-fuse BACKING MOUNTPOINT   (stays in the foreground;
//   fusermount3 -u MOUNTPOINT ends it)
#define FUSE_USE_VERSION 31
#define _GNU_SOURCE
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <fuse.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

static char backing[PATH_MAX];

// The backing path of a path under the mount point: each name that does not
// exist as spelled is replaced by the entry of its folder that matches it
// ignoring case, if there is one (a name to be created stays as given).
static int resolve(const char* path, char* out) {
    if (snprintf(out, PATH_MAX, "%s", backing) >= PATH_MAX)
        return -ENAMETOOLONG;
    const char* p = path;
    while (*p) {
        while (*p == '/')
            ++p;
        if (!*p)
            break;
        const size_t n = strcspn(p, "/");
        char name[NAME_MAX + 1];
        if (n > NAME_MAX)
            return -ENAMETOOLONG;
        memcpy(name, p, n);
        name[n] = 0;
        p += n;
        const size_t used = strlen(out);
        if (used + 1 + n >= PATH_MAX)
            return -ENAMETOOLONG;
        snprintf(out + used, PATH_MAX - used, "/%s", name);
        struct stat st;
        if (lstat(out, &st) == 0)
            continue;
        out[used] = 0;
        DIR* dir = opendir(out);
        const struct dirent* e;
        while (dir && (e = readdir(dir))) {
            if (strcasecmp(e->d_name, name) == 0) {
                snprintf(name, sizeof name, "%s", e->d_name);
                break;
            }
        }
        if (dir)
            closedir(dir);
        snprintf(out + used, PATH_MAX - used, "/%s", name);
    }
    return 0;
}

#define RESOLVE(path, real)                                                                        \
    char real[PATH_MAX];                                                                           \
    do {                                                                                           \
        const int problem = resolve(path, real);                                                   \
        if (problem)                                                                               \
            return problem;                                                                        \
    } while (0)
#define RESULT(call) ((call) < 0 ? -errno : 0)

static void* cf_init(struct fuse_conn_info* conn, struct fuse_config* cfg) {
    (void)conn;
    // The file's own inode number, so that two spellings are one file; no
    // caching, so that a rename is seen at once under every spelling.
    cfg->use_ino = 1;
    cfg->entry_timeout = 0;
    cfg->attr_timeout = 0;
    cfg->negative_timeout = 0;
    cfg->hard_remove = 1;
    return NULL;
}

static int cf_getattr(const char* path, struct stat* st, struct fuse_file_info* fi) {
    if (fi)
        return RESULT(fstat((int)fi->fh, st));
    RESOLVE(path, real);
    return RESULT(lstat(real, st));
}

static int cf_readdir(const char* path, void* buf, fuse_fill_dir_t fill, off_t offset,
                      struct fuse_file_info* fi, enum fuse_readdir_flags flags) {
    (void)offset;
    (void)fi;
    (void)flags;
    RESOLVE(path, real);
    DIR* dir = opendir(real);
    if (!dir)
        return -errno;
    const struct dirent* e;
    while ((e = readdir(dir))) {
        struct stat st = {0};
        st.st_ino = e->d_ino;
        st.st_mode = (mode_t)(e->d_type << 12);
        if (fill(buf, e->d_name, &st, 0, 0))
            break;
    }
    closedir(dir);
    return 0;
}

static int cf_open(const char* path, struct fuse_file_info* fi) {
    RESOLVE(path, real);
    const int fd = open(real, fi->flags);
    if (fd < 0)
        return -errno;
    fi->fh = (uint64_t)fd;
    return 0;
}

static int cf_create(const char* path, mode_t mode, struct fuse_file_info* fi) {
    RESOLVE(path, real);
    const int fd = open(real, fi->flags, mode);
    if (fd < 0)
        return -errno;
    fi->fh = (uint64_t)fd;
    return 0;
}

static int cf_read(const char* path, char* buf, size_t size, off_t at, struct fuse_file_info* fi) {
    (void)path;
    const ssize_t n = pread((int)fi->fh, buf, size, at);
    return n < 0 ? -errno : (int)n;
}

static int cf_write(const char* path, const char* buf, size_t size, off_t at,
                    struct fuse_file_info* fi) {
    (void)path;
    const ssize_t n = pwrite((int)fi->fh, buf, size, at);
    return n < 0 ? -errno : (int)n;
}

static int cf_release(const char* path, struct fuse_file_info* fi) {
    (void)path;
    close((int)fi->fh);
    return 0;
}

static int cf_truncate(const char* path, off_t size, struct fuse_file_info* fi) {
    if (fi)
        return RESULT(ftruncate((int)fi->fh, size));
    RESOLVE(path, real);
    return RESULT(truncate(real, size));
}

static int cf_utimens(const char* path, const struct timespec tv[2], struct fuse_file_info* fi) {
    if (fi)
        return RESULT(futimens((int)fi->fh, tv));
    RESOLVE(path, real);
    return RESULT(utimensat(AT_FDCWD, real, tv, AT_SYMLINK_NOFOLLOW));
}

static int cf_chmod(const char* path, mode_t mode, struct fuse_file_info* fi) {
    if (fi)
        return RESULT(fchmod((int)fi->fh, mode));
    RESOLVE(path, real);
    return RESULT(chmod(real, mode));
}

static int cf_mkdir(const char* path, mode_t mode) {
    RESOLVE(path, real);
    return RESULT(mkdir(real, mode));
}

static int cf_rmdir(const char* path) {
    RESOLVE(path, real);
    return RESULT(rmdir(real));
}

static int cf_unlink(const char* path) {
    RESOLVE(path, real);
    return RESULT(unlink(real));
}

static int cf_link(const char* from, const char* to) {
    RESOLVE(from, realFrom);
    RESOLVE(to, realTo);
    return RESULT(link(realFrom, realTo));
}

static int cf_rename(const char* from, const char* to, unsigned int flags) {
    RESOLVE(from, realFrom);
    RESOLVE(to, realTo);
    return RESULT(renameat2(AT_FDCWD, realFrom, AT_FDCWD, realTo, flags));
}

static int cf_statfs(const char* path, struct statvfs* st) {
    RESOLVE(path, real);
    return RESULT(statvfs(real, st));
}

static const struct fuse_operations operations = {
    .init = cf_init,
    .getattr = cf_getattr,
    .readdir = cf_readdir,
    .open = cf_open,
    .create = cf_create,
    .read = cf_read,
    .write = cf_write,
    .release = cf_release,
    .truncate = cf_truncate,
    .utimens = cf_utimens,
    .chmod = cf_chmod,
    .mkdir = cf_mkdir,
    .rmdir = cf_rmdir,
    .unlink = cf_unlink,
    .link = cf_link,
    .rename = cf_rename,
    .statfs = cf_statfs,
};

int main(int argc, char** argv) {
    if (argc != 3 || !realpath(argv[1], backing)) {
        fprintf(stderr, "usage: %s BACKING MOUNTPOINT\n", argv[0]);
        return 2;
    }
    char* args[] = {argv[0], "-f", "-s", "-o", "fsname=zarnex-casefold", argv[2], NULL};
    return fuse_main(6, args, &operations, NULL);
}
