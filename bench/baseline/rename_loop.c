// The floor for a numbering run: the same system calls our run makes per file
// (lstat of the source, lstat of the target, renameat2 with RENAME_NOREPLACE),
// giving each file the name the default numbering gives it, in name order.
//
//   rename_loop DIR
//
// "img0000001.dat" becomes "img0000001_(000001).dat": separator "_", round
// clamps, zeros up to the digit count of the number of files.
#define _GNU_SOURCE
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

static int by_name(const void* a, const void* b) {
    return strcmp(*(char* const*)a, *(char* const*)b);
}

static int digit_count(long count) {
    int digits = 1;
    for (long limit = 9; count > limit && digits < 9; limit = limit * 10 + 9)
        digits++;
    return digits;
}

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: rename_loop DIR\n");
        return 2;
    }
    const char* dir = argv[1];
    DIR* d = opendir(dir);
    if (!d) {
        perror(dir);
        return 1;
    }
    size_t cap = 1024, n = 0;
    char** names = malloc(cap * sizeof *names);
    struct dirent* e;
    while ((e = readdir(d)) != NULL) {
        if (e->d_type != DT_REG)
            continue;
        if (n == cap)
            names = realloc(names, (cap *= 2) * sizeof *names);
        names[n++] = strdup(e->d_name);
    }
    closedir(d);
    qsort(names, n, sizeof *names, by_name);

    int width = digit_count((long)n);
    char src[4096], dst[4096];
    struct stat st;
    int failures = 0;
    for (size_t i = 0; i < n; i++) {
        const char* name = names[i];
        const char* dot = strrchr(name, '.');
        int baseLen = dot ? (int)(dot - name) : (int)strlen(name);
        const char* ext = name + baseLen;
        snprintf(src, sizeof src, "%s/%s", dir, name);
        snprintf(dst, sizeof dst, "%s/%.*s_(%0*zu)%s", dir, baseLen, name, width, i + 1, ext);
        if (lstat(src, &st) != 0 || lstat(dst, &st) == 0 ||
            renameat2(AT_FDCWD, src, AT_FDCWD, dst, RENAME_NOREPLACE) != 0) {
            failures++;
        }
    }
    for (size_t i = 0; i < n; i++)
        free(names[i]);
    free(names);
    if (failures) {
        fprintf(stderr, "rename_loop: %d of %zu files not renamed\n", failures, n);
        return 1;
    }
    return 0;
}
