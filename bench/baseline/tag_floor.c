// The physical floor of reading ID3 tags: for every file of a folder, list
// it, open it, look at its size, read its head (10 bytes, or HEAD bytes) and
// its last 128 bytes, close it. Prints how many files it read.
//   tag_floor DIR [HEAD]
#define _GNU_SOURCE
#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        fprintf(stderr, "usage: tag_floor DIR [HEAD]\n");
        return 2;
    }
    static char head[1 << 20];
    size_t headSize = argc == 3 ? (size_t)atol(argv[2]) : 10;
    if (headSize == 0 || headSize > sizeof head)
        headSize = 10;
    DIR* dir = opendir(argv[1]);
    if (!dir)
        return 1;
    char tail[128];
    long files = 0;
    for (struct dirent* e; (e = readdir(dir));) {
        if (e->d_type != DT_REG)
            continue;
        int fd = openat(dirfd(dir), e->d_name, O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat st;
        if (fstat(fd, &st) == 0 && st.st_size >= (off_t)sizeof tail &&
            pread(fd, head, headSize, 0) == (ssize_t)headSize &&
            pread(fd, tail, sizeof tail, st.st_size - (off_t)sizeof tail) == (ssize_t)sizeof tail)
            ++files;
        close(fd);
    }
    closedir(dir);
    printf("%ld\n", files);
    return 0;
}
