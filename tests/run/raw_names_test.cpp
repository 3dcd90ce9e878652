// Names that are not UTF-8 (Latin-1 names from an old archive): every fact is
// read from the file itself, the new name is written as UTF-8, and people read
// the old name as the characters it was.
#include "base/native_name.h"
#include "run/pipeline.h"

#include "facts/media_builders.h"
#include "run_support.h"
#include "support/audio_files.h"
#include "support/temp_dir.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>

#include <gtest/gtest.h>

#include <map>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zarnex {
namespace {

using test::TempDir;

// A file made under exactly these name bytes, with a change time.
void WriteRaw(const QByteArray& path, const QByteArray& contents, time_t changed = 0) {
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0) << path.toHex().constData();
    ASSERT_EQ(::write(fd, contents.constData(), size_t(contents.size())), contents.size());
    if (changed) {
        const timespec times[2] = {{changed, 0}, {changed, 0}};
        ASSERT_EQ(::futimens(fd, times), 0);
    }
    ::close(fd);
}

// The names of a folder as the bytes the file system holds.
std::vector<QByteArray> RawNames(const QByteArray& folder) {
    std::vector<QByteArray> names;
    DIR* dir = ::opendir(folder.constData());
    while (const dirent* e = dir ? ::readdir(dir) : nullptr)
        if (e->d_name[0] != '.')
            names.emplace_back(e->d_name);
    if (dir)
        ::closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

bool IsUtf8(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8);
    (void)utf8.decode(bytes);
    return !utf8.hasError();
}

class RawNameFiles : public ::testing::Test {
protected:
    void SetUp() override {
        root = QFile::encodeName(dir.path()) + '/';
        WriteRaw(root + "caf\xE9.txt", "abc", 1433160000); // 2015-06-01 12:00 UTC
        WriteRaw(root + "photo\xE9.jpg", test::PictureBytes("JPEG"));
        Exiv2::Image::AutoPtr image =
            Exiv2::ImageFactory::open((root + "photo\xE9.jpg").toStdString());
        image->readMetadata();
        image->exifData()["Exif.Photo.DateTimeOriginal"] = "2011:02:03 04:05:06";
        image->writeMetadata();
        WriteRaw(root + "song\xE9.mp3",
                 test::MpegFrames() + test::Id3v1({"Title", "Artist", "Album", "1999", "", 3}));
        WriteRaw(root + "ok-caf\xC3\xA9.txt", "x");
        ASSERT_EQ(::mkdir(root + "alb\xFCm", 0755), 0);
        WriteRaw(root + "alb\xFCm/inner\xE9.txt", "abc");
    }

    std::vector<PreviewRow> preview(RenamePipeline& pipeline, const ModeOptions& options) {
        Job listing(messages);
        const ListOutcome listed = pipeline.listSelection({dir.path()}, listing);
        EXPECT_EQ(listed.fileCount, 5);
        EXPECT_TRUE(listed.skippedEntries.isEmpty());
        Job building(messages);
        PreviewOutcome built = pipeline.buildPreview(options, building);
        pipeline.checkPlan(built.rows);
        return built.rows;
    }

    // New names by the old name as it is shown.
    static std::map<QString, QString> NewNames(const std::vector<PreviewRow>& rows) {
        std::map<QString, QString> names;
        for (const PreviewRow& row : rows)
            names[DisplayText(row.oldName)] = row.newName;
        return names;
    }

    TempDir dir, logs;
    QByteArray root;
    const MessageTable messages = test::RunMessages();
};

TEST_F(RawNameFiles, IndividualReadsEveryFactAndRenamesToUtf8) {
    RenamePipeline pipeline(RenameMode::Individual);
    IndividualOptions options;
    options.newFilename = QStringLiteral("<FOLDERNAME>-<FILENAME>-<MD5>-<CHANGE_YEAR>");
    const std::vector<PreviewRow> rows = preview(pipeline, options);
    Job sampling(messages);
    const SampleName sample = pipeline.sample(options, sampling);
    const QString folder = QDir(dir.path()).dirName();
    const QString abcMd5 = QStringLiteral("900150983CD24FB0D6963F7D28E17F72");
    const std::map<QString, QString> names = NewNames(rows);
    for (const PreviewRow& row : rows)
        EXPECT_EQ(row.flags, 0) << row.newName.toStdString();
    EXPECT_EQ(names.at(QString::fromUtf8("café.txt")),
              folder + QString::fromUtf8("-café-") + abcMd5 + QStringLiteral("-2015.txt"));
    EXPECT_EQ(names.at(QString::fromUtf8("inneré.txt")),
              QString::fromUtf8("albüm-inneré-") + abcMd5 + QStringLiteral("-") +
                  QString::number(QDate::currentDate().year()) + QStringLiteral(".txt"));
    // A valid UTF-8 name is read as it is.
    EXPECT_EQ(names.at(QString::fromUtf8("ok-café.txt")).left(folder.size() + 9),
              folder + QString::fromUtf8("-ok-café-"));
    EXPECT_EQ(sample.oldName, QString::fromUtf8("café.txt")); // the first by name, readable

    test::ScriptedAsker asker;
    RunRequest request;
    request.protocolFolder = logs.path();
    Job running(messages);
    const RunOutcome done = pipeline.run(rows, request, asker, running);
    EXPECT_EQ(done.result.successCount, 5);
    EXPECT_EQ(done.result.failureCount, 0);
    for (const ResultRow& row : done.result.rows)
        EXPECT_TRUE(row.errorText.isEmpty()) << row.errorText.toStdString();

    // On disk: every new name is UTF-8, nothing under an old name is left.
    const std::vector<QByteArray> onDisk = RawNames(root);
    ASSERT_EQ(onDisk.size(), 5u);
    for (const QByteArray& name : onDisk)
        EXPECT_TRUE(IsUtf8(name)) << name.toHex().constData();
    const QByteArray renamed = root + NativePath(names.at(QString::fromUtf8("café.txt")));
    EXPECT_EQ(TempDir::read(NameToText(renamed)), "abc");
    EXPECT_EQ(RawNames(root + "alb\xFCm").size(), 1u);

    // The protocol is UTF-8 and shows the old names readably.
    const QByteArray protocol = TempDir::read(done.protocol.path);
    EXPECT_TRUE(IsUtf8(protocol));
    EXPECT_TRUE(protocol.contains("caf\xC3\xA9.txt"));
    EXPECT_TRUE(protocol.contains("alb\xC3\xBCm/"));
}

TEST_F(RawNameFiles, DatingAndTaggingReadTheMediaOfSuchNames) {
    RenamePipeline dating(RenameMode::Dating);
    DateOptions date;
    date.source = DateSource::Capture;
    date.format = QStringLiteral("<YEAR>-<MONTH>-<DAY>");
    date.filename.choice = FilenameChoice::New;
    date.filename.useSeparator = false;
    date.filename.useClamps = false;
    std::vector<PreviewRow> rows;
    {
        Job listing(messages), building(messages);
        dating.listSelection({dir.path()}, listing);
        rows = dating.buildPreview(date, building).rows;
    }
    std::map<QString, QString> names;
    for (const PreviewRow& row : rows)
        names[DisplayText(row.oldName)] = row.newName;
    EXPECT_EQ(names.at(QString::fromUtf8("photoé.jpg")), QStringLiteral("2011-02-03.jpg"));

    RenamePipeline tagging(RenameMode::Tagging);
    TagOptions tag;
    tag.format = QStringLiteral("<ID3_ARTIST> - <ID3_TITLE>");
    {
        Job listing(messages), building(messages);
        tagging.listSelection({dir.path()}, listing);
        rows = tagging.buildPreview(tag, building).rows;
    }
    names.clear();
    for (const PreviewRow& row : rows)
        names[DisplayText(row.oldName)] = row.newName;
    EXPECT_EQ(names.at(QString::fromUtf8("songé.mp3")), QStringLiteral("Artist - Title.mp3"));
}

// A name kept as it is read is still moved: its bytes become UTF-8.
TEST_F(RawNameFiles, KeepingTheNameWritesItAsUtf8) {
    RenamePipeline pipeline(RenameMode::Individual);
    IndividualOptions options; // <FILENAME>
    const std::vector<PreviewRow> rows = preview(pipeline, options);
    const std::map<QString, QString> names = NewNames(rows);
    EXPECT_EQ(names.at(QString::fromUtf8("café.txt")), QString::fromUtf8("café.txt"));
    test::ScriptedAsker asker;
    RunRequest request;
    request.writeProtocol = false;
    Job running(messages);
    const RunOutcome done = pipeline.run(rows, request, asker, running);
    EXPECT_EQ(done.result.successCount, 5);
    // Only the name that is UTF-8 already stays where it is, and is asked about.
    EXPECT_EQ(asker.questions.size(), 1);
    struct stat st;
    EXPECT_EQ(::lstat(root + "caf\xC3\xA9.txt", &st), 0);
    EXPECT_NE(::lstat(root + "caf\xE9.txt", &st), 0);
}

} // namespace
} // namespace zarnex
