/*
 * Tests how BuildPreview turns a file list and mode options into ordered, numbered rows. It also
 * tests RenumberPreview after rows are dragged, and PreviewOrder with its time sources. Most tests
 * read times and tags from FakeFacts keyed by path, which also counts reads. The thread tests use
 * real FileFacts over TempDir files and compare several readers against one. All tests share a
 * PreviewContext built from the fixture's facts, messages and cancel flag. A test stops a build by
 * setting that flag, either beforehand or from the progress callback.
 */
#include "run/preview.h"

#include "facts/file_facts.h"
#include "run_support.h"
#include "support/audio_files.h"
#include "support/fake_facts.h"
#include "support/temp_dir.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace zarnex {
namespace {

using test::FakeFacts;

// ctx is declared after facts, messages and cancel because members are set up in declaration
// order. Placed earlier, it would be built from members that do not exist yet.
struct PreviewFixture : ::testing::Test {
    FakeFacts facts;
    MessageTable messages = test::RunMessages();
    CancelFlag cancel{false};
    PreviewContext ctx{&facts, messages, cancel, {}};

    // Joins folder and old name back into the full path, so rows compare directly with the input
    // paths.
    static QStringList OldNames(const std::vector<PreviewRow>& rows) {
        QStringList names;
        for (const PreviewRow& r : rows)
            names.append(r.folder + r.oldName);
        return names;
    }
    static QStringList NewNames(const std::vector<PreviewRow>& rows) {
        QStringList names;
        for (const PreviewRow& r : rows)
            names.append(r.newName);
        return names;
    }
};

// Noon of a day in May 2024, so only the day decides the order.
Timestamp Day(int day) {
    return {2024, 5, day, 12, 0, 0, 0};
}

TEST_F(PreviewFixture, NumberingOrdersAndNumbersFromTheTop) {
    const QString b2 = QStringLiteral("/x/b/file2.jpg"), a10 = QStringLiteral("/x/a/file10.jpg"),
                  b10 = QStringLiteral("/x/b/file10.jpg"), c1 = QStringLiteral("/x/c/file1.jpg");
    const QStringList files = {b2, a10, b10, c1};
    facts.set(b2).creation = Day(3);
    facts.set(a10).creation = Day(1);
    facts.set(b10).creation = Day(4); // c1 has none: the zero value, first when ascending
    facts.set(b2).change = Day(9);
    facts.set(a10).change = Day(8);
    facts.set(b10).change = Day(7);
    facts.set(c1).change = Day(6);

    // Names sort by name, then folder. file1 comes before file10 because '.' sorts below '0', and
    // the two file10 rows go a before b. For the created orders c1 has no time, so its zero value
    // comes first. The changed orders follow days 6 to 9.
    const std::pair<PreviewSortOrder, QStringList> cases[] = {
        {PreviewSortOrder::NameAscending, {c1, a10, b10, b2}},
        {PreviewSortOrder::NameDescending, {b2, b10, a10, c1}},
        {PreviewSortOrder::CreatedAscending, {c1, a10, b2, b10}},
        {PreviewSortOrder::CreatedDescending, {b10, b2, a10, c1}},
        {PreviewSortOrder::ChangedAscending, {c1, b10, a10, b2}},
        {PreviewSortOrder::ChangedDescending, {b2, a10, b10, c1}},
    };
    for (const auto& [order, expected] : cases) {
        SCOPED_TRACE(int(order));
        facts.resetCounts();
        // Character by character: the order of names before natural order.
        NumberOptions ordinal;
        ordinal.naturalOrder = false;
        const auto rows = BuildPreview(files, ordinal, order, ctx);
        EXPECT_EQ(OldNames(rows), expected);
        // With four files a single digit is enough, so the number reads "(1)".
        EXPECT_EQ(NewNames(rows)[0],
                  QFileInfo(expected[0]).completeBaseName() + QStringLiteral("_(1).jpg"));
        EXPECT_EQ(NewNames(rows)[3],
                  QFileInfo(expected[3]).completeBaseName() + QStringLiteral("_(4).jpg"));
        // One time read per file, not per comparison.
        EXPECT_LE(facts.totalReads(), 4);
    }
}

TEST_F(PreviewFixture, RowsShareTheirFolderAndReportProgress) {
    QStringList files;
    for (int i = 0; i < 12; ++i)
        files.append(QStringLiteral("/data/%1/f%2.txt").arg(i % 2).arg(i, 2, 10, QLatin1Char('0')));
    QList<qint64> done;
    ctx.progress = [&](qint64 n, qint64 total, const QString&) {
        EXPECT_EQ(total, 12);
        done.append(n);
    };
    const auto rows = BuildPreview(files, NumberOptions{}, PreviewSortOrder::NameAscending, ctx);
    ASSERT_EQ(rows.size(), 12u);
    EXPECT_EQ(rows[0].folder, QStringLiteral("/data/0/"));
    EXPECT_EQ(rows[0].oldName, QStringLiteral("f00.txt"));
    // Twelve files need two digits, so the first number is "01".
    EXPECT_EQ(rows[0].newName, QStringLiteral("f00_(01).txt")); // width from the file count
    // rows[0] (f00) and rows[2] (f02) are both in /data/0/, and they share one string buffer for
    // that folder.
    EXPECT_EQ(rows[0].folder.constData(), rows[2].folder.constData());

    // Progress counts files built, from 1 up to the total.
    EXPECT_EQ(done.first(), 1);
    EXPECT_EQ(done.last(), 12);

    // The rows outlive the list they were built from, and their names stay
    // whole, zero-terminated texts that can be changed like any other.
    ctx.progress = {};
    std::vector<PreviewRow> kept;
    {
        const QString folder = QStringLiteral("/tmp/y/");
        const QStringList gone = {folder + QStringLiteral("a.txt"),
                                  folder + QStringLiteral("b.txt")};
        kept = BuildPreview(gone, NumberOptions{}, PreviewSortOrder::NameAscending, ctx);
    }
    EXPECT_EQ(kept[0].folder + kept[0].oldName, QStringLiteral("/tmp/y/a.txt"));
    EXPECT_EQ(kept[1].folder + kept[1].oldName, QStringLiteral("/tmp/y/b.txt"));
    // Reading the UTF-16 data up to its terminator gives back the whole name, so the text is
    // complete on its own.
    EXPECT_EQ(QString::fromUtf16(reinterpret_cast<const char16_t*>(kept[1].oldName.utf16())),
              QStringLiteral("b.txt"));
    kept[1].oldName.prepend(QStringLiteral("old-"));
    // Changing oldName leaves the shared folder text untouched.
    EXPECT_EQ(kept[1].oldName, QStringLiteral("old-b.txt"));
    EXPECT_EQ(kept[1].folder, QStringLiteral("/tmp/y/"));
}

TEST_F(PreviewFixture, RenumberFollowsTheNewPlaces) {
    const QStringList files = {QStringLiteral("/d/a.txt"), QStringLiteral("/d/b.txt"),
                               QStringLiteral("/d/c.txt")};
    NumberOptions options;
    options.startNumber = 7;
    auto rows = BuildPreview(files, options, PreviewSortOrder::NameAscending, ctx);
    // Rows start a(7), b(8), c(9). The rotate moves c to the top before the rows are renumbered
    // over their whole range.
    std::rotate(rows.rbegin(), rows.rbegin() + 1, rows.rend()); // last row dragged to the top
    RenumberPreview(rows, files.size(), options, 0, rows.size());
    EXPECT_EQ(NewNames(rows), QStringList({QStringLiteral("c_(7).txt"), QStringLiteral("a_(8).txt"),
                                           QStringLiteral("b_(9).txt")}));
    EXPECT_EQ(rows[0].folder, QStringLiteral("/d/"));
}

// Numbering per folder: each folder counts from the start number in the
// preview's order, its digits counted from its own files; a drag renumbers
// within the folders.
TEST_F(PreviewFixture, NumberingPerFolderCountsEachFolderAnew) {
    QStringList files;
    // Ten files fa to fj in "big", and two more in "small".
    for (int i = 1; i <= 10; ++i)
        files << QStringLiteral("/t/big/f%1.jpg").arg(QChar(u'a' + i - 1));
    files << QStringLiteral("/t/small/y.jpg") << QStringLiteral("/t/small/x.jpg");
    NumberOptions options;
    options.perFolder = true;
    auto rows = BuildPreview(files, options, PreviewSortOrder::NameDescending, ctx);
    // Descending by name puts y and x first. Small has two files, so one digit, while big has ten,
    // so "01" to "10".
    const QStringList expected = {QStringLiteral("y_(1).jpg"),   QStringLiteral("x_(2).jpg"),
                                  QStringLiteral("fj_(01).jpg"), QStringLiteral("fi_(02).jpg"),
                                  QStringLiteral("fh_(03).jpg"), QStringLiteral("fg_(04).jpg"),
                                  QStringLiteral("ff_(05).jpg"), QStringLiteral("fe_(06).jpg"),
                                  QStringLiteral("fd_(07).jpg"), QStringLiteral("fc_(08).jpg"),
                                  QStringLiteral("fb_(09).jpg"), QStringLiteral("fa_(10).jpg")};
    EXPECT_EQ(NewNames(rows), expected);
    std::rotate(rows.rbegin(), rows.rbegin() + 1, rows.rend()); // fa dragged to the top
    // fa moves to the top and becomes 01 of its folder. y and x keep 1 and 2, and fj follows as
    // 02.
    RenumberPreview(rows, files.size(), options, 0, rows.size());
    EXPECT_EQ(NewNames(rows).mid(0, 4),
              (QStringList{QStringLiteral("fa_(01).jpg"), QStringLiteral("y_(1).jpg"),
                           QStringLiteral("x_(2).jpg"), QStringLiteral("fj_(02).jpg")}));
    options.perFolder = false;
    // Counted over all twelve files, the width is two digits even for y.
    EXPECT_EQ(NewNames(BuildPreview(files, options, PreviewSortOrder::NameDescending, ctx))[0],
              QStringLiteral("y_(01).jpg"));
}

// Companion files: a RAW, its JPEG and its XMP sidecar are one shot, placed
// by the member with a date and given one number; a RAW without JPEG and an
// XMP left alone are shots of their own. Per folder and across folders.
TEST_F(PreviewFixture, CompanionFilesShareOneNumber) {
    const QString raw1 = QStringLiteral("/k/cam/IMG_0001.CR3"),
                  jpg1 = QStringLiteral("/k/cam/IMG_0001.JPG"),
                  xmp1 = QStringLiteral("/k/cam/img_0001.xmp"),
                  raw2 = QStringLiteral("/k/cam/IMG_0002.CR3"),
                  xmp9 = QStringLiteral("/k/cam/IMG_0009.xmp"),
                  heic = QStringLiteral("/k/phone/IMG_0001.HEIC");
    facts.set(raw1).capture = Timestamp{2024, 5, 1, 10, 0, 0, 0};
    facts.set(jpg1).capture = Timestamp{2024, 5, 1, 10, 0, 0, 0};
    facts.set(xmp1).change = Timestamp{2024, 6, 1, 0, 0, 0, 0}; // edited later
    facts.set(raw2).capture = Timestamp{2024, 5, 1, 9, 0, 0, 0};
    facts.set(xmp9).change = Timestamp{2024, 5, 1, 9, 30, 0, 0};
    facts.set(heic).capture = Timestamp{2024, 5, 1, 9, 45, 0, 0};
    const QStringList files = {xmp1, raw1, jpg1, raw2, xmp9, heic};
    NumberOptions options;
    options.companions = true;
    // raw2 (9:00), the lone xmp9 (9:30) and the HEIC (9:45) each count alone; the HEIC sits in
    // another folder. The IMG_0001 shot is placed by its 10:00 capture, not by the XMP's later
    // change. Its lower-case XMP still joins it, and the shot takes number 4.
    auto rows = BuildPreview(files, options, PreviewSortOrder::CapturedAscending, ctx);
    EXPECT_EQ(OldNames(rows), (QStringList{raw2, xmp9, heic, raw1, jpg1, xmp1}));
    EXPECT_EQ(
        NewNames(rows),
        (QStringList{QStringLiteral("IMG_0002_(1).CR3"), QStringLiteral("IMG_0009_(2).xmp"),
                     QStringLiteral("IMG_0001_(3).HEIC"), QStringLiteral("IMG_0001_(4).CR3"),
                     QStringLiteral("IMG_0001_(4).JPG"), QStringLiteral("img_0001_(4).xmp")}));
    options.perFolder = true;
    options.filename.choice = FilenameChoice::New;
    options.filename.newName = QStringLiteral("Trip");
    // By name, then folder: the cam shot, the phone HEIC, then IMG_0002 and IMG_0009. Per folder,
    // cam counts 1, 2, 3 and phone starts again at 1.
    rows = BuildPreview(files, options, PreviewSortOrder::NameAscending, ctx);
    EXPECT_EQ(OldNames(rows), (QStringList{raw1, jpg1, xmp1, heic, raw2, xmp9}));
    EXPECT_EQ(NewNames(rows),
              (QStringList{QStringLiteral("Trip_(1).CR3"), QStringLiteral("Trip_(1).JPG"),
                           QStringLiteral("Trip_(1).xmp"), QStringLiteral("Trip_(1).HEIC"),
                           QStringLiteral("Trip_(2).CR3"), QStringLiteral("Trip_(3).xmp")}));
}

// Dating and Individual with companion files: the files of a shot stand
// together and take one stem, with the date of the member that has one (the
// RAW for its JPEG without EXIF and its XMP, the JPEG for a RAW not read);
// a RAW without JPEG and a leftover XMP are shots of their own.
TEST_F(PreviewFixture, CompanionFilesShareOneDatedStem) {
    const QString dir = QStringLiteral("/k/cam/");
    const QStringList files = {
        dir + QStringLiteral("img_0001.xmp"),     dir + QStringLiteral("IMG_0001.JPG"),
        dir + QStringLiteral("IMG_0001.CR3.jpg"), dir + QStringLiteral("IMG_0001.CR3"),
        dir + QStringLiteral("IMG_0002.CR3"),     dir + QStringLiteral("IMG_0003.xmp"),
        dir + QStringLiteral("DSC_0005.ARW"),     dir + QStringLiteral("DSC_0005.JPG")};
    // Gives a file the same time as its capture fact and as a readable image capture time.
    const auto taken = [&](const QString& name, int hour) {
        const Timestamp t{2024, 6, 1, hour, 0, 0, 0};
        FakeFacts::Values& v = facts.set(dir + name);
        v.capture = t;
        v.image.readable = true;
        v.image.captureTime = t;
    };
    taken(QStringLiteral("IMG_0001.CR3"), 10);
    // This JPEG's stem is "IMG_0001.CR3", so it is not the RAW's companion.
    taken(QStringLiteral("IMG_0001.CR3.jpg"), 11); // another shot: its own stem
    taken(QStringLiteral("IMG_0002.CR3"), 9);
    taken(QStringLiteral("DSC_0005.JPG"), 12);

    DateOptions dating;
    dating.source = DateSource::Capture;
    dating.format = QStringLiteral("<YEAR>-<MONTH>-<DAY> <HOUR>");
    IndividualOptions individual;
    individual.newFilename = QStringLiteral("<IMG_YEAR><IMG_MONTH><IMG_DAY>-<IMG_HOUR>_<FILENAME>");
    individual.newDateBase = DateSource::Capture;
    const QString noDate = messages.text(Msg::NoDate);
    // The DSC ARW has no time of its own and takes its JPEG's 12:00. IMG_0001.JPG takes the RAW's
    // 10:00, and its XMP joins that shot. IMG_0003.xmp has no date at all.
    const std::pair<ModeOptions, QStringList> cases[] = {
        {ModeOptions(dating),
         {QStringLiteral("DSC_0005_(2024-06-01 12).ARW"),
          QStringLiteral("DSC_0005_(2024-06-01 12).JPG"),
          QStringLiteral("IMG_0001_(2024-06-01 10).CR3"),
          QStringLiteral("IMG_0001_(2024-06-01 10).JPG"),
          QStringLiteral("IMG_0001_(2024-06-01 10).xmp"),
          QStringLiteral("IMG_0001.CR3_(2024-06-01 11).jpg"),
          QStringLiteral("IMG_0002_(2024-06-01 09).CR3"), noDate}},
        {ModeOptions(individual),
         {QStringLiteral("20240601-12_DSC_0005.ARW"), QStringLiteral("20240601-12_DSC_0005.JPG"),
          QStringLiteral("20240601-10_IMG_0001.CR3"), QStringLiteral("20240601-10_IMG_0001.JPG"),
          QStringLiteral("20240601-10_IMG_0001.xmp"),
          QStringLiteral("20240601-11_IMG_0001.CR3.jpg"),
          QStringLiteral("20240601-09_IMG_0002.CR3"), QStringLiteral("-_IMG_0003.xmp")}},
    };
    // Bound by value, so the visit below changes a copy and not the const array.
    for (auto [options, expected] : cases) {
        SCOPED_TRACE(int(options.index()));
        const auto alone = BuildPreview(files, options, PreviewSortOrder::NameAscending, ctx);
        EXPECT_NE(NewNames(alone), expected); // without the option each file has its own
        std::visit(
            [](auto& o) {
                // if constexpr drops the assignment for TagOptions, so the lambda compiles for
                // every alternative of the variant.
                if constexpr (!std::is_same_v<std::decay_t<decltype(o)>, TagOptions>)
                    o.companions = true;
            },
            options);
        const auto rows = BuildPreview(files, options, PreviewSortOrder::NameAscending, ctx);
        // Each shot's files stand together in name order. The RAW comes first, then its JPEG and
        // its XMP.
        EXPECT_EQ(OldNames(rows), (QStringList{files[6], files[7], files[3], files[1], files[0],
                                               files[2], files[4], files[5]}));
        EXPECT_EQ(NewNames(rows), expected);
        // Only the case at variant index 1 marks the XMP row as having no value. The Individual
        // case still builds a name from the empty date fields and the separators.
        EXPECT_EQ(rows.back().noValue(), options.index() == 1);
        EXPECT_FALSE(rows[0].noValue()); // the RAW not read takes its JPEG's date
    }
}

// The capture orders say where each file's time came from.
TEST_F(PreviewFixture, CaptureOrderNamesTheSourceOfEachTime) {
    const QString photo = QStringLiteral("/s/a.jpg"), clip = QStringLiteral("/s/b.mov"),
                  note = QStringLiteral("/s/c.txt");
    // Each file has a different kind of time: a capture time, a media recording time, and only a
    // change time.
    facts.set(photo).capture = Timestamp{2024, 5, 2, 9, 0, 0, 0};
    facts.set(clip).recorded = Timestamp{2024, 5, 1, 9, 0, 0, 0};
    facts.set(note).change = Timestamp{2024, 5, 3, 9, 0, 0, 0};
    const QStringList files = {photo, clip, note};
    std::vector<ShotTimeSource> sources;
    // Sorted by time, the clip (May 1) comes before the photo (May 2) and the note (May 3). The
    // sources stay in input order, one per file.
    EXPECT_EQ(PreviewOrder(files, PreviewSortOrder::CapturedAscending, ctx, false, &sources),
              (std::vector<quint32>{1, 0, 2}));
    EXPECT_EQ(sources, (std::vector<ShotTimeSource>{ShotTimeSource::Capture, ShotTimeSource::Media,
                                                    ShotTimeSource::Change}));
    PreviewOrder(files, PreviewSortOrder::ChangedAscending, ctx, false, &sources);
    // Orders that are not by capture leave the sources empty.
    EXPECT_TRUE(sources.empty());
}

TEST_F(PreviewFixture, StopKeepsTheRowsBuiltSoFar) {
    const QStringList files = {QStringLiteral("/d/a"), QStringLiteral("/d/b"),
                               QStringLiteral("/d/c"), QStringLiteral("/d/d")};
    // Sets the stop once the first row is built, so exactly one row comes back.
    ctx.progress = [&](qint64 n, qint64, const QString&) {
        if (n == 1)
            cancel = true;
    };
    EXPECT_EQ(BuildPreview(files, DateOptions{}, PreviewSortOrder::NameAscending, ctx).size(), 1u);

    // Stopped while the times are read for the order: no rows at all.
    cancel = true;
    EXPECT_TRUE(
        BuildPreview(files, NumberOptions{}, PreviewSortOrder::ChangedAscending, ctx).empty());
}

TEST_F(PreviewFixture, DatingAndTaggingByNameThenFolderWithTheirMarkers) {
    const QString late = QStringLiteral("/m/z/a.mp3"), early = QStringLiteral("/m/a/a.mp3"),
                  none = QStringLiteral("/m/0.mp3");
    facts.set(late).creation = Day(2);
    facts.set(early).creation = Day(1);
    facts.set(late).audio.tags.artist = QStringLiteral("Artist");
    facts.set(late).audio.tags.title = QStringLiteral("Title");
    const QStringList files = {late, early, none};

    DateOptions dateOptions;
    dateOptions.format = QStringLiteral("<YEAR><MONTH><DAY>");
    const auto dated = BuildPreview(files, dateOptions, PreviewSortOrder::NameAscending, ctx);
    // By name, "0.mp3" comes before "a.mp3". The two a.mp3 rows then go by folder, a before z.
    EXPECT_EQ(OldNames(dated), QStringList({none, early, late}));
    // The file with no creation time gets the no-value text instead of a name.
    EXPECT_EQ(NewNames(dated), QStringList({messages.text(0), QStringLiteral("a_(20240501).mp3"),
                                            QStringLiteral("a_(20240502).mp3")}));
    EXPECT_TRUE(dated[0].noValue());
    EXPECT_FALSE(dated[1].noValue());
    // The name and order steps together read the creation time only once.
    EXPECT_EQ(facts.reads(FakeFacts::Creation, late), 1);

    TagOptions tagOptions;
    tagOptions.format = QStringLiteral("<ID3_ARTIST> - <ID3_TITLE>");
    const auto tagged = BuildPreview(files, tagOptions, PreviewSortOrder::NameAscending, ctx);
    EXPECT_EQ(OldNames(tagged), QStringList({none, early, late}));
    EXPECT_EQ(tagged[2].newName, QStringLiteral("Artist - Title.mp3"));
    EXPECT_TRUE(tagged[0].noValue());
    EXPECT_FALSE(tagged[2].noValue());
    // The tags are read only once as well.
    EXPECT_EQ(facts.reads(FakeFacts::Audio, late), 1);
}

TEST_F(PreviewFixture, IndividualListsByNameButNumbersByListPlace) {
    const QStringList files = {QStringLiteral("/d/b.txt"), QStringLiteral("/e/a.txt"),
                               QStringLiteral("/c/a.txt")};
    IndividualOptions options;
    options.newFilename = QStringLiteral("<FILENUMBER>-<FILENAME>");
    const auto rows = BuildPreview(files, options, PreviewSortOrder::NameAscending, ctx);
    // Rows are listed by name and then folder. FILENUMBER still gives each file its place in the
    // input list, so /d/b.txt is 1 even though it is listed last.
    EXPECT_EQ(OldNames(rows), QStringList({QStringLiteral("/c/a.txt"), QStringLiteral("/e/a.txt"),
                                           QStringLiteral("/d/b.txt")}));
    EXPECT_EQ(NewNames(rows), QStringList({QStringLiteral("3-a.txt"), QStringLiteral("2-a.txt"),
                                           QStringLiteral("1-b.txt")}));
    // A stop set before the build leaves no rows.
    cancel = true;
    EXPECT_TRUE(BuildPreview(files, options, PreviewSortOrder::NameAscending, ctx).empty());
}

TEST_F(PreviewFixture, IndividualKeepsListOrderForNamesThatDifferOnlyInCase) {
    // Names equal under the a-z fold compare equal; they must keep the order of
    // the file list rather than whatever order an unstable sort leaves them in.
    QStringList files;
    // Builds case variants of "abcdef", keeping only the first of any duplicates.
    for (int bits = 63; bits >= 0; --bits) {
        QString name = QStringLiteral("abcdef");
        for (int i = 0; i < 6; ++i)
            if (bits & (1 << ((i * 5 + bits) % 6)))
                name[i] = name[i].toUpper();
        if (!files.contains(QStringLiteral("/d/") + name))
            files.append(QStringLiteral("/d/") + name);
    }
    // More than 32 names equal under the fold, so the sort must keep their list order.
    ASSERT_GT(files.size(), 32);
    const auto rows =
        BuildPreview(files, IndividualOptions(), PreviewSortOrder::NameAscending, ctx);
    EXPECT_EQ(OldNames(rows), files);
}

TEST_F(PreviewFixture, TaggingReadsWithSeveralThreadsAndGivesTheSameRows) {
    // Enough real MP3 files for several chunks; every tenth has no tag.
    test::TempDir dir;
    QStringList files;
    // Files are written as t699 down to t0, so list order is the reverse of name order. The file
    // for i with i % 10 == 3 gets no ID3 trailer.
    for (int i = 0; i < 700; ++i) {
        test::Id3v1Texts tag;
        tag.artist = "Artist " + QByteArray::number(i % 7);
        tag.title = "Song " + QByteArray::number(i);
        tag.track = i % 99 + 1;
        const QByteArray trailer = i % 10 == 3 ? QByteArray() : test::Id3v1(tag);
        files << dir.write(QStringLiteral("m/t%1.mp3").arg(699 - i), test::MpegFrames() + trailer);
    }
    FileFacts disk;
    TagOptions options;
    options.format = QStringLiteral("<ID3_ARTIST> - <ID3_TRACK> - <ID3_TITLE>");
    const auto build = [&](int readers, ProgressFn progress) {
        PreviewContext c{&disk, messages, cancel, std::move(progress)};
        c.readers = readers;
        return BuildPreview(files, options, PreviewSortOrder::NameAscending, c);
    };

    const auto serial = build(1, {});
    ASSERT_EQ(serial.size(), size_t(files.size()));
    qint64 last = 0;
    bool onCaller = true;
    const auto caller = std::this_thread::get_id();
    // Progress must come on the calling thread, never go down, and report the full list size as
    // its total.
    const auto parallel = build(3, [&](qint64 done, qint64 total, const QString&) {
        onCaller = onCaller && std::this_thread::get_id() == caller;
        EXPECT_GE(done, last);
        EXPECT_EQ(total, files.size());
        last = done;
    });
    EXPECT_EQ(OldNames(parallel), OldNames(serial));
    EXPECT_EQ(NewNames(parallel), NewNames(serial));
    EXPECT_EQ(last, files.size());
    EXPECT_TRUE(onCaller);
    // t696.mp3 was written for i = 3 without a tag, and in name order it is the row at index 696.
    EXPECT_TRUE(parallel[size_t(699 - 3)].noValue());

    // A stop while the threads read keeps a gapless run of rows from the top.
    struct StoppingFacts : FileFacts {
        CancelFlag& stop;
        // Several reader threads call audioTags, so the counter is atomic.
        std::atomic<int> reads{0};
        explicit StoppingFacts(CancelFlag& c)
            : stop(c) {}
        AudioTagsResult audioTags(const QString& path, TagSource source,
                                  TagFields fields) override {
            // The 300th read sets the stop while other threads are still reading.
            if (++reads == 300)
                stop = true;
            return FileFacts::audioTags(path, source, fields);
        }
    } stopping(cancel);
    PreviewContext c{&stopping, messages, cancel, {}};
    c.readers = 3;
    const auto stopped = BuildPreview(files, options, PreviewSortOrder::NameAscending, c);
    ASSERT_LT(stopped.size(), serial.size());
    // The rows kept are exactly the first rows of the serial build, with no gap.
    EXPECT_EQ(NewNames(stopped), NewNames(serial).mid(0, qsizetype(stopped.size())));
}

TEST_F(PreviewFixture, IndividualBuildsNamesWithSeveralThreadsLikeWithOne) {
    test::TempDir dir;
    QStringList files;
    // Three hundred files across three folders, each holding its own index as content, named in
    // reverse.
    for (int i = 0; i < 300; ++i)
        files << dir.write(QStringLiteral("f/%1/n%2.txt").arg(i % 3).arg(299 - i),
                           QByteArray::number(i));
    FileFacts disk;
    IndividualOptions options;
    // The template mixes the list number, the folder, a content hash and a change time. The
    // replace step adds the file name, so every part must come out the same with two readers as
    // with one.
    options.newFilename = QStringLiteral("<FILENUMBER>_<FOLDERNAME>_<MD5>_<CHANGE_YEAR>");
    options.replaceOn = true;
    options.replaceOld = QStringLiteral("n");
    options.replaceNew = QStringLiteral("<FILENAME>");
    const auto build = [&](int readers) {
        PreviewContext c{&disk, messages, cancel, {}};
        c.readers = readers;
        return BuildPreview(files, options, PreviewSortOrder::NameAscending, c);
    };
    const auto serial = build(1);
    const auto parallel = build(2);
    ASSERT_EQ(serial.size(), size_t(files.size()));
    EXPECT_EQ(OldNames(parallel), OldNames(serial));
    EXPECT_EQ(NewNames(parallel), NewNames(serial));
}

} // namespace
} // namespace zarnex
