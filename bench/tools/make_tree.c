// Builds the file trees the benchmarks measure, fast enough that a tree of a
// million files costs seconds, not minutes.
//
//   make_tree files DIR COUNT SIZE [FOLDERS]
//                                     COUNT files "img0000001.dat", SIZE bytes each, with
//                                     scattered change times; spread over FOLDERS
//                                     subfolders "d000", "d001", ... when given
//   make_tree jpegs DIR COUNT         small JPEGs with EXIF DateTimeOriginal, varied dates
//   make_tree mp3s  DIR COUNT SIZE    sparse MP3s of SIZE bytes: a frame header in front,
//                                     an ID3v1.1 tag at the end
//   make_tree mp3v24s DIR COUNT SIZE  the same with an ID3v2.4 tag (UTF-8 texts) in front
//                                     and no ID3v1 tag
#define _GNU_SOURCE
#include <errno.h>
#include <fcntl.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

static void die(const char* what, const char* path) {
    fprintf(stderr, "make_tree: %s %s: %s\n", what, path, strerror(errno));
    exit(1);
}

static int open_dir(const char* dir) {
    if (mkdir(dir, 0755) != 0 && errno != EEXIST)
        die("cannot create", dir);
    int fd = open(dir, O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        die("cannot open", dir);
    return fd;
}

static void write_file(int dirfd, const char* name, const void* head, size_t headLen,
                       const void* tail, size_t tailLen, off_t size) {
    int fd = openat(dirfd, name, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        die("cannot create", name);
    if (headLen && write(fd, head, headLen) != (ssize_t)headLen)
        die("cannot write", name);
    if (tailLen && pwrite(fd, tail, tailLen, size - (off_t)tailLen) != (ssize_t)tailLen)
        die("cannot write", name);
    if (ftruncate(fd, size) != 0)
        die("cannot size", name);
    close(fd);
}

// Change times scattered over ten years, so that a sort by time has real work.
static void scatter_time(int dirfd, const char* name, long i) {
    unsigned long h = (unsigned long)i * 2654435761UL;
    struct timespec times[2];
    times[0].tv_sec = times[1].tv_sec = 1420070400L + (long)(h % 315360000UL);
    times[0].tv_nsec = times[1].tv_nsec = (long)((h >> 7) % 1000000000UL);
    if (utimensat(dirfd, name, times, 0) != 0)
        die("cannot set times of", name);
}

static void make_files(const char* dir, long count, long size, long folders) {
    int top = open_dir(dir);
    char* content = malloc(size > 0 ? (size_t)size : 1);
    for (long i = 0; i < size; i++)
        content[i] = (char)('a' + i % 26);
    char name[64];
    long perFolder = folders > 0 ? (count + folders - 1) / folders : count;
    int dfd = top;
    for (long i = 1; i <= count; i++) {
        if (folders > 0 && (i - 1) % perFolder == 0) {
            if (dfd != top)
                close(dfd);
            snprintf(name, sizeof name, "d%03ld", (i - 1) / perFolder);
            if (mkdirat(top, name, 0755) != 0 && errno != EEXIST)
                die("cannot create", name);
            dfd = openat(top, name, O_RDONLY | O_DIRECTORY);
            if (dfd < 0)
                die("cannot open", name);
        }
        snprintf(name, sizeof name, "img%07ld.dat", i);
        write_file(dfd, name, content, (size_t)size, NULL, 0, size);
        scatter_time(dfd, name, i);
    }
    if (dfd != top)
        close(dfd);
    free(content);
    close(top);
}

// A valid baseline JPEG of one grey 8x8 block: the EXIF segment carries IFD0
// with a pointer to the Exif IFD, which holds only DateTimeOriginal.
static size_t build_jpeg(unsigned char* out, size_t* dateOffset) {
    static const unsigned char tiff[] = {
        'I',  'I',  42, 0, 8,  0, 0, 0,              // little endian, IFD0 at 8
        1,    0,                                     // IFD0: one entry
        0x69, 0x87, 4,  0, 1,  0, 0, 0, 26, 0, 0, 0, // ExifIFDPointer -> 26
        0,    0,    0,  0,                           // no next IFD
        1,    0,                                     // Exif IFD: one entry
        0x03, 0x90, 2,  0, 20, 0, 0, 0, 44, 0, 0, 0, // DateTimeOriginal, ASCII[20] at 44
        0,    0,    0,  0,                           // no next IFD
    };
    static const char date[20] = "2020:01:01 00:00:00";
    static const unsigned char rest[] = {
        0xFF, 0xDB, 0, 67, 0, // DQT, table 0, all ones
        1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
        1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
        1, 1, 0xFF, 0xC0, 0, 11, 8, 0, 8, 0, 8, 1, 1, 0x11, 0,                      // SOF0 8x8, one
                                                                                    // component
        0xFF, 0xC4, 0, 20, 0x00, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, // DC: "0"->0
        0xFF, 0xC4, 0, 20, 0x10, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, // AC: "0"->EOB
        0xFF, 0xDA, 0, 8, 1, 1, 0x00, 0, 63, 0,                                     // SOS
        0x3F,       // DC diff 0, EOB, padding
        0xFF, 0xD9, // EOI
    };
    size_t n = 0;
    out[n++] = 0xFF;
    out[n++] = 0xD8;
    size_t app1Len = 2 + 6 + sizeof tiff + sizeof date;
    out[n++] = 0xFF;
    out[n++] = 0xE1;
    out[n++] = (unsigned char)(app1Len >> 8);
    out[n++] = (unsigned char)(app1Len & 0xFF);
    memcpy(out + n, "Exif\0\0", 6);
    n += 6;
    memcpy(out + n, tiff, sizeof tiff);
    n += sizeof tiff;
    *dateOffset = n;
    memcpy(out + n, date, sizeof date);
    n += sizeof date;
    memcpy(out + n, rest, sizeof rest);
    n += sizeof rest;
    return n;
}

static void make_jpegs(const char* dir, long count) {
    int dfd = open_dir(dir);
    unsigned char jpeg[512];
    size_t dateOffset = 0;
    size_t len = build_jpeg(jpeg, &dateOffset);
    char name[64], date[32];
    for (long i = 0; i < count; i++) {
        // Dates spread over years, months, days and the clock, one per file.
        snprintf(date, sizeof date, "%04ld:%02ld:%02ld %02ld:%02ld:%02ld", 2000 + i % 25,
                 1 + i % 12, 1 + i % 28, i % 24, (i / 24) % 60, (i * 7) % 60);
        memcpy(jpeg + dateOffset, date, 19);
        snprintf(name, sizeof name, "photo%05ld.jpg", i + 1);
        write_file(dfd, name, jpeg, len, NULL, 0, (off_t)len);
    }
    close(dfd);
}

static void put_field(unsigned char* tag, int offset, int width, const char* text) {
    size_t len = strlen(text);
    memcpy(tag + offset, text, len < (size_t)width ? len : (size_t)width);
}

static void make_mp3s(const char* dir, long count, long size) {
    int dfd = open_dir(dir);
    // MPEG-1 Layer III, 128 kbit/s, 44.1 kHz, joint stereo.
    static const unsigned char frame[4] = {0xFF, 0xFB, 0x90, 0x64};
    unsigned char tag[128];
    char name[64], text[64];
    for (long i = 1; i <= count; i++) {
        memset(tag, 0, sizeof tag);
        memcpy(tag, "TAG", 3);
        snprintf(text, sizeof text, "Song %ld", i);
        put_field(tag, 3, 30, text);
        snprintf(text, sizeof text, "Artist %ld", i % 97);
        put_field(tag, 33, 30, text);
        snprintf(text, sizeof text, "Album %ld", i % 389);
        put_field(tag, 63, 30, text);
        snprintf(text, sizeof text, "%04ld", 1960 + i % 60);
        put_field(tag, 93, 4, text);
        put_field(tag, 97, 28, "bench");
        tag[126] = (unsigned char)(1 + i % 20);
        tag[127] = 12;
        snprintf(name, sizeof name, "track%05ld.mp3", i);
        write_file(dfd, name, frame, sizeof frame, tag, sizeof tag, size);
    }
    close(dfd);
}

// One ID3v2.4 text frame in UTF-8 at out; returns its length.
static size_t put_v24_frame(unsigned char* out, const char* id, const char* text) {
    size_t len = strlen(text) + 1;
    memcpy(out, id, 4);
    out[4] = (unsigned char)((len >> 21) & 0x7F);
    out[5] = (unsigned char)((len >> 14) & 0x7F);
    out[6] = (unsigned char)((len >> 7) & 0x7F);
    out[7] = (unsigned char)(len & 0x7F);
    out[8] = out[9] = 0;
    out[10] = 3; // UTF-8
    memcpy(out + 11, text, len - 1);
    return 10 + len;
}

static void make_mp3v24s(const char* dir, long count, long size) {
    int dfd = open_dir(dir);
    // A tag of 1 KiB with its padding, then the first frame header.
    enum { kTagSize = 1024 };
    unsigned char head[kTagSize + 4];
    char name[64], text[64];
    for (long i = 1; i <= count; i++) {
        memset(head, 0, sizeof head);
        memcpy(head, "ID3\x04\x00\x00", 6);
        size_t body = kTagSize - 10;
        head[6] = (unsigned char)((body >> 21) & 0x7F);
        head[7] = (unsigned char)((body >> 14) & 0x7F);
        head[8] = (unsigned char)((body >> 7) & 0x7F);
        head[9] = (unsigned char)(body & 0x7F);
        size_t at = 10;
        snprintf(text, sizeof text, "Song %ld", i);
        at += put_v24_frame(head + at, "TIT2", text);
        snprintf(text, sizeof text, "Artist %ld", i % 97);
        at += put_v24_frame(head + at, "TPE1", text);
        snprintf(text, sizeof text, "Album %ld", i % 389);
        at += put_v24_frame(head + at, "TALB", text);
        snprintf(text, sizeof text, "%ld/20", 1 + i % 20);
        at += put_v24_frame(head + at, "TRCK", text);
        snprintf(text, sizeof text, "%04ld", 1960 + i % 60);
        at += put_v24_frame(head + at, "TDRC", text);
        at += put_v24_frame(head + at, "TCON", "Bench");
        memcpy(head + kTagSize, "\xFF\xFB\x90\x64", 4);
        snprintf(name, sizeof name, "track%05ld.mp3", i);
        write_file(dfd, name, head, sizeof head, NULL, 0, size);
    }
    close(dfd);
}

int main(int argc, char** argv) {
    if (argc >= 5 && strcmp(argv[1], "files") == 0) {
        make_files(argv[2], atol(argv[3]), atol(argv[4]), argc >= 6 ? atol(argv[5]) : 0);
    } else if (argc >= 4 && strcmp(argv[1], "jpegs") == 0) {
        make_jpegs(argv[2], atol(argv[3]));
    } else if (argc >= 5 && strcmp(argv[1], "mp3s") == 0) {
        make_mp3s(argv[2], atol(argv[3]), atol(argv[4]));
    } else if (argc >= 5 && strcmp(argv[1], "mp3v24s") == 0) {
        make_mp3v24s(argv[2], atol(argv[3]), atol(argv[4]));
    } else {
        fprintf(stderr, "usage: make_tree files DIR COUNT SIZE [FOLDERS] | jpegs DIR COUNT | "
                        "mp3s DIR COUNT SIZE | mp3v24s DIR COUNT SIZE\n");
        return 2;
    }
    return 0;
}
