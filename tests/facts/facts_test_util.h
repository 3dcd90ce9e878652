#pragma once

#include "facts/fact_types.h"
#include "naming/naming_test_util.h"
#include "support/temp_dir.h"

#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace zarnex::test {

inline QString Fixture(const char* name) {
    return QStringLiteral(ZARNEX_FIXTURES_DIR "/") + QString::fromUtf8(name);
}

// Every value of two reads of tags, field by field.
inline void ExpectSameTags(const AudioTags& got, const AudioTags& want) {
    EXPECT_EQ(got.title, want.title);
    EXPECT_EQ(got.artist, want.artist);
    EXPECT_EQ(got.album, want.album);
    EXPECT_EQ(got.track, want.track);
    EXPECT_EQ(got.comment, want.comment);
    EXPECT_EQ(got.year, want.year);
    EXPECT_EQ(got.albumArtist, want.albumArtist);
    EXPECT_EQ(got.disc, want.disc);
    EXPECT_EQ(got.genre, want.genre);
    EXPECT_EQ(got.composer, want.composer);
    EXPECT_EQ(got.totalTracks, want.totalTracks);
}

inline QString MakeFifo(TempDir& dir, const QString& name) {
    const QString path = dir.path(name);
    EXPECT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);
    return path;
}

// Permission bits do not stop root. While this object lives, a test running
// as root acts with the effective user "nobody", so that a file without read
// permission really cannot be read.
class WithoutPrivileges {
public:
    explicit WithoutPrivileges(const QString& folder) {
        if (::geteuid() != 0)
            return;
        ::chmod(QFile::encodeName(folder).constData(), 0755);
        m_dropped = ::seteuid(65534) == 0;
        m_possible = m_dropped;
    }
    ~WithoutPrivileges() {
        if (m_dropped && ::seteuid(0) != 0)
            std::abort();
    }
    WithoutPrivileges(const WithoutPrivileges&) = delete;
    WithoutPrivileges& operator=(const WithoutPrivileges&) = delete;
    bool possible() const { return m_possible; }

private:
    bool m_dropped = false;
    bool m_possible = true;
};

// Paths that no reader can get content from.
struct BadInputs {
    explicit BadInputs(TempDir& dir)
        : missing(dir.path(QStringLiteral("missing.bin")))
        , folder(dir.mkdir(QStringLiteral("folder.jpg")))
        , fifo(MakeFifo(dir, QStringLiteral("fifo.mp3")))
        , unreadable(dir.write(QStringLiteral("locked.mp3"), QByteArray(200, 'x'))) {
        ::chmod(QFile::encodeName(unreadable).constData(), 0);
    }
    QString missing, folder, fifo, unreadable;
};

} // namespace zarnex::test
