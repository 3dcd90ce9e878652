// A tree deeper than the kernel takes in one path (PATH_MAX, 4,096 bytes):
// it is listed, its files read and renamed, each relative to open folders.
#include "base/native_name.h"
#include "run/pipeline.h"

#include "facts/media_builders.h"
#include "run_support.h"
#include "support/temp_dir.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <climits>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zarnex {
namespace {

using test::TempDir;

// The file is created relative to an open folder, so the path length never reaches the kernel.
// O_EXCL makes an existing name fail the assertion. futimens sets both the access time and the
// modification time to changed.
void WriteAt(int dir, const char* name, const QByteArray& contents, time_t changed) {
    const int fd = ::openat(dir, name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, contents.constData(), size_t(contents.size())), contents.size());
    const timespec times[2] = {{changed, 0}, {changed, 0}};
    ASSERT_EQ(::futimens(fd, times), 0);
    ::close(fd);
}

// A name that cannot be opened yields "<missing>". One read takes at most 64 KiB, and a failed
// read gives an empty array.
QByteArray ReadAt(int dir, const char* name) {
    const int fd = ::openat(dir, name, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return "<missing>";
    char buffer[64 * 1024];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    ::close(fd);
    return QByteArray(buffer, int(std::max<ssize_t>(n, 0)));
}

class DeepTree : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdirDeep also leaves the deepest folder open in bottom, and every later file access
        // goes through that descriptor. The assertion proves that the native path really exceeds
        // PATH_MAX.
        deepFolder = dir.mkdirDeep(QStringLiteral("tree"), PATH_MAX, &bottom);
        ASSERT_GT(NativePath(deepFolder).size(), PATH_MAX);
        WriteAt(bottom, "deep.txt", "abc", 1433160000); // 2015-06-01 12:00 UTC
        // The picture gets its EXIF block where exiv2 can write it, then moves down.
        const QString picture = dir.write(QStringLiteral("made.jpg"), test::PictureBytes("JPEG"));
        test::WriteExif(picture, [](Exiv2::ExifData& data) {
            data["Exif.Photo.DateTimeOriginal"] = "2011:02:03 04:05:06";
        });
        // The bytes are copied down through bottom, and the shallow copy is removed so only the
        // two deep files get listed.
        WriteAt(bottom, "photo.jpg", TempDir::read(picture), 1433160000);
        ASSERT_TRUE(QFile::remove(picture));
    }
    // Closing bottom pairs with the descriptor that mkdirDeep handed out.
    void TearDown() override { ::close(bottom); }

    TempDir dir, logs;
    int bottom = -1;
    QString deepFolder;
    const MessageTable messages = test::RunMessages();
};

TEST_F(DeepTree, ListsReadsAndRenames) {
    RenamePipeline pipeline(RenameMode::Individual);
    Job job(messages);
    const ListOutcome listed = pipeline.listSelection({dir.path(QStringLiteral("tree"))}, job);
    EXPECT_EQ(listed.fileCount, 2);
    EXPECT_TRUE(listed.skippedFolders.isEmpty());
    IndividualOptions options;
    // For deep.txt with contents "abc", this gives "deep-" + MD5 of "abc" + "-2015-" + the image
    // year. The change year 2015 comes from futimens.
    options.newFilename = QStringLiteral("<FILENAME>-<MD5>-<CHANGE_YEAR>-<IMG_YEAR>");
    std::vector<PreviewRow> rows = pipeline.buildPreview(options, job).rows;
    pipeline.checkPlan(rows);
    ASSERT_EQ(rows.size(), 2u);
    const QString abcMd5 = QStringLiteral("900150983CD24FB0D6963F7D28E17F72");
    for (const PreviewRow& row : rows) {
        EXPECT_EQ(row.folder, deepFolder);
        EXPECT_EQ(row.flags, 0);
    }
    // The test relies on deep.txt coming before photo.jpg in the row order.
    EXPECT_EQ(rows[0].oldName, QStringLiteral("deep.txt"));
    EXPECT_TRUE(
        rows[0].newName.startsWith(QStringLiteral("deep-") + abcMd5 + QStringLiteral("-2015-")))
        << rows[0].newName.toStdString();
    EXPECT_EQ(rows[1].oldName, QStringLiteral("photo.jpg"));
    // 2015 is the change year from futimens, and 2011 is the year in the picture's EXIF
    // DateTimeOriginal.
    EXPECT_TRUE(rows[1].newName.endsWith(QStringLiteral("-2015-2011.jpg")))
        << rows[1].newName.toStdString();
    // Split on '-', "photo-<md5>-2015-2011.jpg" has the digest at index 1: 32 hex digits.
    EXPECT_EQ(rows[1].newName.split(u'-')[1].size(), 32); // an MD5 was read

    test::ScriptedAsker asker;
    RunRequest request;
    request.protocolFolder = logs.path();
    const RunOutcome done = pipeline.run(rows, request, asker, job);
    EXPECT_EQ(done.result.successCount, 2);
    for (const ResultRow& row : done.result.rows)
        EXPECT_TRUE(row.errorText.isEmpty()) << row.errorText.toStdString();
    // The check reads back through bottom because the full path is too long to open. The new name
    // holds the contents and the old name is gone.
    EXPECT_EQ(ReadAt(bottom, NativePath(rows[0].newName).constData()), "abc");
    EXPECT_EQ(ReadAt(bottom, "deep.txt"), "<missing>");
}

} // namespace
} // namespace zarnex
