// The physical floor of reading ID3 tags: for every file of a folder, list
// it, open it, look at its size, read its head and its last 128 bytes, close
// it. Prints how many files it read.
#define _GNU_SOURCE
#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: tag_floor DIR\n");
        return 2;
    }
    DIR* dir = opendir(argv[1]);
    if (!dir)
        return 1;
    char head[10], tail[128];
    long files = 0;
    for (struct dirent* e; (e = readdir(dir));) {
        if (e->d_type != DT_REG)
            continue;
        int fd = openat(dirfd(dir), e->d_name, O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat st;
        if (fstat(fd, &st) == 0 && st.st_size >= (off_t)sizeof tail &&
            pread(fd, head, sizeof head, 0) == (ssize_t)sizeof head &&
            pread(fd, tail, sizeof tail, st.st_size - (off_t)sizeof tail) == (ssize_t)sizeof tail)
            ++files;
        close(fd);
    }
    closedir(dir);
    printf("%ld\n", files);
    return 0;
}
