#include "support/temp_dir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

namespace zarnex::test {

TempDir::TempDir() {
    EXPECT_TRUE(m_dir.isValid());
}

QString TempDir::path(const QString& relative) const {
    return m_dir.filePath(relative);
}

QString TempDir::write(const QString& relative, const QByteArray& contents) {
    const QString full = path(relative);
    QDir().mkpath(QFileInfo(full).absolutePath());
    QFile f(full);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << full.toStdString();
    f.write(contents);
    return full;
}

QString TempDir::mkdir(const QString& relative) {
    const QString full = path(relative);
    EXPECT_TRUE(QDir().mkpath(full));
    return full;
}

void TempDir::setModified(const QString& absolutePath, const QDateTime& when) {
    const qint64 ms = when.toMSecsSinceEpoch();
    // Floor division: a time before 1970 still needs a nanosecond part in 0..999,999,999.
    qint64 secs = ms / 1000;
    qint64 rest = ms % 1000;
    if (rest < 0) {
        rest += 1000;
        --secs;
    }
    struct timespec times[2];
    times[0].tv_sec = times[1].tv_sec = time_t(secs);
    times[0].tv_nsec = times[1].tv_nsec = long(rest) * 1000000L;
    EXPECT_EQ(0, utimensat(AT_FDCWD, QFile::encodeName(absolutePath).constData(), times,
                           AT_SYMLINK_NOFOLLOW));
}

QByteArray TempDir::read(const QString& absolutePath) {
    QFile f(absolutePath);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

} // namespace zarnex::test
