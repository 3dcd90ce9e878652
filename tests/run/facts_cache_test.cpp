/*
 * Checks FactsCache between preview building and a facts reader, counting each family's reads
 * through a FakeFacts. The first test builds one file list under several templates and checks that
 * each file is read once per family, that only the families a template names are kept, and that a
 * reading made under a stop request is dropped. The second renames real files and moves one file's
 * modified time between builds, so the cached change time must be read again.
 */
#include "run/facts_cache.h"

#include "run/pipeline.h"
#include "run/preview.h"
#include "run_support.h"
#include "support/fake_facts.h"
#include "support/temp_dir.h"

#include <QDateTime>

#include <gtest/gtest.h>

namespace zarnex {
namespace {

using test::FakeFacts;
using test::TempDir;

// Keeps row order, so a whole preview can be compared with one expected list.
QStringList NewNames(const std::vector<PreviewRow>& rows) {
    QStringList names;
    for (const PreviewRow& r : rows)
        names << r.newName;
    return names;
}

// Order once, name many: builds for other options read no fact twice, only
// the families a template asks for are kept, and the clock is read anew.
TEST(FactsCache, EachFamilyIsReadOncePerFileAcrossBuilds) {
    // Given out of name order and across two folders; every file gets the same facts, so only the
    // read counts differ between builds.
    const QStringList files = {QStringLiteral("/f/b.mp3"), QStringLiteral("/f/a.mp3"),
                               QStringLiteral("/g/c.mp3")};
    FakeFacts fake;
    for (const QString& f : files) {
        fake.set(f).change = {2001, 2, 3, 4, 5, 6, 0};
        fake.set(f).md5 = QStringLiteral("M");
        fake.set(f).sha1 = QStringLiteral("s");
    }
    FactsCache cache;
    // reset gives the cache one slot per path, by its position in files; cache.file(0, ...) below
    // reaches a slot by that index.
    cache.reset(files);
    cache.setReader(&fake);
    const MessageTable messages = test::RunMessages();
    CancelFlag cancel{false};
    PreviewContext ctx{&fake, messages, cancel, {}, 1, &cache};

    IndividualOptions options;
    // Two templates ask for the change time in two spellings, two for the digests, one for the
    // current year; three reads per family means one per file across all four builds.
    for (const char* text : {"<FILENAME>_<CHANGE_YEAR>", "<CHANGE_YR>-<FILENAME>", "<MD5><SHA1>",
                             "<SHA1>_<CURRENT_YEAR>"}) {
        options.newFilename = QString::fromLatin1(text);
        EXPECT_EQ(BuildPreview(files, options, PreviewSortOrder::NameAscending, ctx).size(), 3u);
    }
    EXPECT_EQ(fake.reads(FakeFacts::Change), 3);
    EXPECT_EQ(fake.reads(FakeFacts::Md5), 3);
    EXPECT_EQ(fake.reads(FakeFacts::Sha1), 3);
    EXPECT_EQ(fake.reads(FakeFacts::Now), 3);
    options.newFilename = QStringLiteral("<CURRENT_YEAR>");
    BuildPreview(files, options, PreviewSortOrder::NameAscending, ctx);
    // The clock is not kept: the extra <CURRENT_YEAR> build reads it once more per file, 3 + 3 =
    // 6.
    EXPECT_EQ(fake.reads(FakeFacts::Now), 6);
    // Only families a template asked for are kept: the change time for three files, audio and
    // creation for none.
    EXPECT_EQ(cache.kept(FactsCache::Change), 3);
    EXPECT_EQ(cache.kept(FactsCache::Audio), 0);
    EXPECT_EQ(cache.kept(FactsCache::Creation), 0);

    // Asked together, the digests come from one read (FileMd5AndSha1Hex for real files).
    cache.reset(files);
    // Counts start again from zero, so the 3s below belong to this build alone.
    fake.resetCounts();
    cache.setDigestsTogether(true);
    options.newFilename = QStringLiteral("<SHA1>-<MD5>");
    // SHA1 "s", a dash, then MD5 "M", with each file's .mp3 extension kept.
    EXPECT_EQ(NewNames(BuildPreview(files, options, PreviewSortOrder::NameAscending, ctx)),
              QStringList({QStringLiteral("s-M.mp3"), QStringLiteral("s-M.mp3"),
                           QStringLiteral("s-M.mp3")}));
    EXPECT_EQ(fake.reads(FakeFacts::Md5), 3);
    EXPECT_EQ(fake.reads(FakeFacts::Sha1), 3);

    // A value read while a stop is asked for may be cut short: it is not kept.
    cache.reset(files);
    // With the flag set before the read, the change time read for slot 0 leaves the kept count at
    // zero.
    cancel = true;
    cache.file(0, &cancel).changeTime(files[0]);
    EXPECT_EQ(cache.kept(FactsCache::Change), 0);
}

// A file written after its facts were read is read again; the others are not.
TEST(FactsCache, ChangedFilesAreReadAgainAndReordered) {
    TempDir dir;
    // A fixed UTC moment in the given year, so each file's year is known exactly.
    const auto at = [](int year) { return QDateTime(QDate(year, 6, 1), QTime(12, 0), Qt::UTC); };
    QStringList paths;
    // Years rise with the names, so ordering by change time matches ordering by name until a.txt
    // is touched.
    for (const auto& [name, year] : {std::pair{"a.txt", 2001}, {"b.txt", 2002}, {"c.txt", 2003}}) {
        paths << dir.write(QString::fromLatin1(name), name);
        TempDir::setModified(paths.back(), at(year));
    }
    const MessageTable messages = test::RunMessages();
    RenamePipeline individual(RenameMode::Individual);
    RenamePipeline numbering(RenameMode::Numbering);
    Job job(messages);
    individual.listSelection({dir.path()}, job);
    numbering.listSelection({dir.path()}, job);

    IndividualOptions yearly;
    yearly.newFilename = QStringLiteral("<FILENAME>_<CHANGE_YEAR>");
    NumberOptions numbered;
    // Individual mode appends the change year; Numbering sorted by change time numbers a, b, c as
    // 1, 2, 3.
    EXPECT_EQ(NewNames(individual.buildPreview(yearly, job).rows),
              QStringList({QStringLiteral("a_2001.txt"), QStringLiteral("b_2002.txt"),
                           QStringLiteral("c_2003.txt")}));
    EXPECT_EQ(
        NewNames(numbering.buildPreview(numbered, job, PreviewSortOrder::ChangedAscending).rows),
        QStringList({QStringLiteral("a_(1).txt"), QStringLiteral("b_(2).txt"),
                     QStringLiteral("c_(3).txt")}));

    // Only a.txt's time moves, now to the newest; b and c keep their years in the rebuilt names.
    TempDir::setModified(paths[0], at(2009));
    EXPECT_EQ(NewNames(individual.buildPreview(yearly, job).rows),
              QStringList({QStringLiteral("a_2009.txt"), QStringLiteral("b_2002.txt"),
                           QStringLiteral("c_2003.txt")}));
    const auto reordered =
        numbering.buildPreview(numbered, job, PreviewSortOrder::ChangedAscending);
    // Guards the indexing below. a.txt, now newest, sorts last and takes number 3.
    ASSERT_EQ(reordered.rows.size(), 3u);
    EXPECT_EQ(reordered.rows[2].oldName, QStringLiteral("a.txt"));
    EXPECT_EQ(reordered.rows[2].newName, QStringLiteral("a_(3).txt"));
}

} // namespace
} // namespace zarnex
