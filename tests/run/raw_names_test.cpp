// Names that are not UTF-8 (Latin-1 names from an old archive): every fact is
// read from the file itself, what the new name keeps of the old one keeps its
// bytes, and only the convert item Utf8FromLegacy writes such a name as UTF-8.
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

// The contents of the file under exactly these name bytes; empty when none.
QByteArray ReadRaw(const QByteArray& path) {
    QByteArray contents;
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    char buffer[256];
    ssize_t n = 0;
    while (fd >= 0 && (n = ::read(fd, buffer, sizeof buffer)) > 0)
        contents.append(buffer, n);
    if (fd >= 0)
        ::close(fd);
    return contents;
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

TEST_F(RawNameFiles, IndividualReadsEveryFactAndConvertsToUtf8WhenAsked) {
    RenamePipeline pipeline(RenameMode::Individual);
    IndividualOptions options;
    options.newFilename = QStringLiteral("<FOLDERNAME>-<FILENAME>-<MD5>-<CHANGE_YEAR>");
    options.convertOn = true;
    options.convertOption = CaseRule::Utf8FromLegacy;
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
    // The first by name, its byte shown as an escape, and the change in sight.
    EXPECT_EQ(sample.oldName, QStringLiteral("caf\\xE9.txt"));
    EXPECT_TRUE(sample.newName.contains(QString::fromUtf8("-café-")));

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
    EXPECT_EQ(ReadRaw(renamed), "abc");
    EXPECT_EQ(RawNames(root + "alb\xFCm").size(), 1u);

    // The protocol is UTF-8 and tells a byte from a character: old names
    // with visible escapes, new names as the characters they became.
    const QByteArray protocol = TempDir::read(done.protocol.path);
    EXPECT_TRUE(IsUtf8(protocol));
    EXPECT_TRUE(protocol.contains("<td nowrap>caf\\xE9.txt</td>"));
    EXPECT_TRUE(protocol.contains("alb\\xFCm/"));
    EXPECT_TRUE(protocol.contains("-caf\xC3\xA9-"));
}

// Bytes Windows-1252 leaves unassigned stay bytes when a name is converted:
// nothing becomes U+FFFD.
TEST(Utf8FromLegacy, KeepsBytesTheCodePageLacks) {
    const QString converted = Utf8FromLegacy(NameToText("caf\xE9 \x81\x8D\x8F\x90\x9D \x80.txt"));
    EXPECT_EQ(NativePath(converted),
              QByteArray("caf\xC3\xA9 \x81\x8D\x8F\x90\x9D \xE2\x82\xAC.txt"));
    EXPECT_EQ(TextWithByteEscapes(converted),
              QString::fromUtf8("café \\x81\\x8D\\x8F\\x90\\x9D €.txt"));
}

// Every part the new name takes from the old one keeps its exact bytes, in
// every mode.
TEST_F(RawNameFiles, PartsOfTheOldNameKeepTheirBytes) {
    RenamePipeline individual(RenameMode::Individual);
    IndividualOptions options;
    options.newFilename = QStringLiteral("<FOLDERNAME>_<FILENAME>");
    options.convertOn = true;
    options.convertOption = CaseRule::AllUpper;
    std::map<QString, QString> names = NewNames(preview(individual, options));
    EXPECT_EQ(NativePath(names.at(QString::fromUtf8("inneré.txt"))),
              QByteArray("ALB\xFCM_INNER\xE9.txt"));

    RenamePipeline numbering(RenameMode::Numbering);
    NumberOptions number; // the old name kept, a number after it
    std::vector<PreviewRow> rows;
    {
        Job listing(messages), building(messages);
        numbering.listSelection({dir.path()}, listing);
        rows = numbering.buildPreview(number, building).rows;
    }
    names.clear();
    for (const PreviewRow& row : rows)
        names[DisplayText(row.oldName)] = row.newName;
    EXPECT_TRUE(NativePath(names.at(QString::fromUtf8("café.txt"))).startsWith("caf\xE9_("))
        << names.at(QString::fromUtf8("café.txt")).toStdString();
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

// A name no option changes is not moved, and nothing is asked about it.
TEST_F(RawNameFiles, KeepingTheNameMovesNothing) {
    RenamePipeline pipeline(RenameMode::Individual);
    IndividualOptions options; // <FILENAME>
    const std::vector<PreviewRow> rows = preview(pipeline, options);
    for (const PreviewRow& row : rows)
        EXPECT_EQ(NativePath(row.newName), NativePath(row.oldName));
    const std::vector<QByteArray> before = RawNames(root);
    test::ScriptedAsker asker;
    RunRequest request;
    request.writeProtocol = false;
    Job running(messages);
    const RunOutcome done = pipeline.run(rows, request, asker, running);
    EXPECT_EQ(done.result.successCount, 0);
    EXPECT_EQ(done.result.failureCount, 0);
    EXPECT_EQ(done.result.unchangedCount, 5);
    EXPECT_TRUE(asker.questions.isEmpty());
    EXPECT_EQ(RawNames(root), before);
}

// The scenario of a legacy name beside its UTF-8 twin, another file: a
// replace that does not touch the name leaves both alone, and the
// conversion meets the twin as a taken name like any other.
TEST(LegacyNameBesideItsTwin, NeitherFileIsLostUnlessTheUserAgrees) {
    struct Case {
        const char* name;
        bool convert;
        OverwriteMode overwrite;
        OverwriteAnswer answer;
        int unchanged, renamed, failed, questions;
        QByteArray legacyHolds, twinHolds; // empty: no such name left
    };
    const Case cases[] = {
        {"replace, all", false, OverwriteMode::All, OverwriteAnswer::OverwriteThis, 1, 0, 0, 0,
         "old", "NEW"},
        {"replace, ask", false, OverwriteMode::Ask, OverwriteAnswer::OverwriteThis, 1, 0, 0, 0,
         "old", "NEW"},
        {"convert, none", true, OverwriteMode::None, OverwriteAnswer::OverwriteThis, 0, 0, 1, 0,
         "old", "NEW"},
        {"convert, asked, skipped", true, OverwriteMode::Ask, OverwriteAnswer::SkipThis, 0, 0, 1, 1,
         "old", "NEW"},
        {"convert, asked, replaced", true, OverwriteMode::Ask, OverwriteAnswer::OverwriteThis, 0, 1,
         0, 1, "", "old"},
    };
    const MessageTable messages = test::RunMessages();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const QByteArray root = QFile::encodeName(dir.path()) + '/';
        WriteRaw(root + "caf\xE9.txt", "old");
        WriteRaw(root + "caf\xC3\xA9.txt", "NEW");
        RenamePipeline pipeline(RenameMode::Individual);
        IndividualOptions options;
        options.replaceOn = true;
        options.replaceOld = QStringLiteral(" ");
        options.replaceNew = QStringLiteral("_");
        options.convertOn = c.convert;
        options.convertOption = CaseRule::Utf8FromLegacy;
        Job listing(messages), building(messages), running(messages);
        pipeline.listSelection({NameToText(root + "caf\xE9.txt")}, listing);
        std::vector<PreviewRow> rows = pipeline.buildPreview(options, building).rows;
        pipeline.checkPlan(rows);
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].has(RowFlag::Taken), c.convert);
        test::ScriptedAsker asker(c.answer);
        RunRequest request;
        request.overwrite = c.overwrite;
        request.writeProtocol = false;
        const RunResult r = pipeline.run(rows, request, asker, running).result;
        EXPECT_EQ(r.unchangedCount, c.unchanged);
        EXPECT_EQ(r.successCount, c.renamed);
        EXPECT_EQ(r.failureCount, c.failed);
        EXPECT_EQ(asker.questions.size(), c.questions);
        struct stat st;
        if (c.legacyHolds.isEmpty())
            EXPECT_NE(::lstat(root + "caf\xE9.txt", &st), 0);
        else
            EXPECT_EQ(ReadRaw(root + "caf\xE9.txt"), c.legacyHolds);
        EXPECT_EQ(ReadRaw(root + "caf\xC3\xA9.txt"), c.twinHolds);
    }
}

} // namespace
} // namespace zarnex
