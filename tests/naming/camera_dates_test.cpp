#include "naming/builders.h"
#include "naming/camera_dates.h"
#include "naming/sort_order.h"
#include "naming_test_util.h"
#include "support/fake_facts.h"

#include <QDateTime>

#include <gtest/gtest.h>

using namespace zarnex;
using zarnex::test::FakeFacts;
using zarnex::test::S;
using zarnex::test::ScopedTimeZone;

namespace {

DateFields Fields(const char16_t* y, const char16_t* mo, const char16_t* d, const char16_t* h,
                  const char16_t* mi, const char16_t* s) {
    DateFields f = DateFields::zeros();
    f.year = S(y);
    f.yr = f.year.mid(2);
    f.month = S(mo);
    f.day = S(d);
    f.hour = S(h);
    f.minute = S(mi);
    f.second = S(s);
    return f;
}

Timestamp WithInstant(Timestamp t, qint64 utcMSecs) {
    t.instant = utcMSecs;
    return t;
}

qint64 Utc(int y, int mo, int d, int h, int mi) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi), Qt::UTC).toMSecsSinceEpoch();
}

} // namespace

// The shift moves the clock reading by calendar arithmetic: across a month
// end, a year end, a leap day and the night the clocks go forward (a camera
// knows no summer time), for capture and media dates alike.
TEST(CameraDates, ClockShiftInDatingNames) {
    const ScopedTimeZone berlin("Europe/Berlin");
    const QString photo = S(u"/p/IMG_0001.HEIC");
    struct Case {
        const char* what;
        DateSource source;
        Timestamp capture;
        ClockShift shift;
        const char16_t* expected;
    } cases[] = {
        {"month end",
         DateSource::Capture,
         {2024, 3, 1, 0, 10, 0, 0},
         {0, 0, -20},
         u"IMG_0001_(2024-02-29 23-50).HEIC"},
        {"year end",
         DateSource::Capture,
         {2023, 12, 31, 22, 0, 0, 0},
         {1, 2, 0},
         u"IMG_0001_(2024-01-02 00-00).HEIC"},
        {"night of summer time",
         DateSource::Capture,
         {2024, 3, 31, 1, 30, 0, 0},
         {0, 1, 0},
         u"IMG_0001_(2024-03-31 02-30).HEIC"},
        {"days back",
         DateSource::Capture,
         {2024, 3, 31, 1, 30, 0, 0},
         {-31, 0, 0},
         u"IMG_0001_(2024-02-29 01-30).HEIC"},
        {"no shift",
         DateSource::Capture,
         {2024, 3, 31, 1, 30, 0, 0},
         {},
         u"IMG_0001_(2024-03-31 01-30).HEIC"},
        // The file's own times are not the camera's clock.
        {"creation stays",
         DateSource::Creation,
         {2024, 3, 31, 1, 30, 0, 0},
         {0, 5, 0},
         u"IMG_0001_(2020-01-01 08-00).HEIC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeFacts facts;
        facts.set(photo).capture = c.capture;
        facts.set(photo).creation = {2020, 1, 1, 8, 0, 0, 0};
        DateOptions options;
        options.source = c.source;
        options.shift = c.shift;
        EXPECT_EQ(BuildDateName(photo, options, facts).value_or(QString()), S(c.expected));
    }
    // A file without a capture date stays without one, shift or not.
    FakeFacts none;
    DateOptions shifted;
    shifted.source = DateSource::Capture;
    shifted.shift = {1, 0, 0};
    EXPECT_EQ(BuildDateName(photo, shifted, none), std::nullopt);
}

// Phone videos: the QuickTime creation date (the phone's clock) is preferred
// where there is one and the option asks for it, else the encoded date.
TEST(CameraDates, MediaDateChoiceAndShift) {
    const QString clip = S(u"/p/IMG_0002.MOV");
    const QString plain = S(u"/p/clip.mp4");
    FakeFacts facts;
    facts.set(clip).media = Fields(u"2024", u"03", u"31", u"01", u"30", u"00");
    facts.set(clip).recorded = WithInstant({2024, 3, 31, 3, 30, 0, 0}, Utc(2024, 3, 31, 1, 30));
    facts.set(plain).media = Fields(u"2024", u"03", u"31", u"01", u"30", u"00");
    struct Case {
        QString path;
        MediaDateChoice choice;
        ClockShift shift;
        const char16_t* expected;
    } cases[] = {
        {clip, MediaDateChoice::Recorded, {}, u"IMG_0002_(2024-03-31 03-30).MOV"},
        {clip, MediaDateChoice::Encoded, {}, u"IMG_0002_(2024-03-31 01-30).MOV"},
        {plain, MediaDateChoice::Recorded, {}, u"clip_(2024-03-31 01-30).mp4"},
        {clip, MediaDateChoice::Recorded, {0, 0, 45}, u"IMG_0002_(2024-03-31 04-15).MOV"},
        {clip, MediaDateChoice::Encoded, {0, -2, 0}, u"IMG_0002_(2024-03-30 23-30).MOV"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.expected).toStdString());
        DateOptions options;
        options.source = DateSource::Media;
        options.mediaDate = c.choice;
        options.shift = c.shift;
        EXPECT_EQ(BuildDateName(c.path, options, facts).value_or(QString()), S(c.expected));
    }
}

TEST(CameraDates, IndividualShiftsCaptureAndMediaPlaceholders) {
    const QString photo = S(u"/p/IMG_0003.JPG");
    FakeFacts facts;
    ImageFacts image;
    image.readable = true;
    image.captureTime = {2024, 10, 31, 23, 50, 0, 0};
    facts.set(photo).image = image;
    facts.set(photo).media = Fields(u"2024", u"10", u"31", u"22", u"00", u"00");
    IndividualOptions options;
    options.newFilename =
        S(u"<IMG_YEAR><IMG_MONTH><IMG_DAY>-<IMG_HOUR><IMG_MINUTE>_<MEDIA_DAY>-<MEDIA_HOUR>");
    EXPECT_EQ(BuildIndividualName(photo, 0, 1, options, facts), S(u"20241031-2350_31-22.JPG"));
    options.shift = {0, 1, 15};
    EXPECT_EQ(BuildIndividualName(photo, 0, 1, options, facts), S(u"20241101-0105_31-23.JPG"));
}

// Two cameras whose files interleave in time: capture dates (with the
// offset's instant where written), the media date of a video, and the change
// time of a file with neither put them in one series.
TEST(CameraDates, CaptureOrderAcrossCamerasAndSources) {
    const ScopedTimeZone berlin("Europe/Berlin");
    FakeFacts facts;
    const QString a1 = S(u"/c/A/DSC_0001.JPG"), a2 = S(u"/c/A/DSC_0002.JPG");
    const QString b1 = S(u"/c/B/IMG_0001.HEIC"), b2 = S(u"/c/B/IMG_0002.HEIC");
    const QString video = S(u"/c/B/IMG_0003.MOV"), scan = S(u"/c/scan.png");
    facts.set(a1).capture = Timestamp{2024, 6, 1, 10, 0, 0, 0}; // local: 08:00 UTC
    facts.set(a2).capture = Timestamp{2024, 6, 1, 10, 20, 0, 0};
    // 05:10 at -05:00 is 10:10 UTC, after a2 by instant though earlier by its fields.
    facts.set(b1).capture = WithInstant({2024, 6, 1, 5, 10, 0, 0}, Utc(2024, 6, 1, 10, 10));
    facts.set(b2).capture = WithInstant({2024, 6, 1, 3, 5, 0, 0}, Utc(2024, 6, 1, 8, 5));
    facts.set(video).recorded = WithInstant({2024, 6, 1, 10, 7, 0, 0}, Utc(2024, 6, 1, 8, 7));
    facts.set(scan).change = {2024, 6, 1, 10, 15, 0, 0};
    const QStringList files = {scan, video, b2, b1, a2, a1};
    QStringList ascending = files;
    ASSERT_TRUE(SortForPreview(ascending, PreviewSortOrder::CapturedAscending, facts));
    EXPECT_EQ(ascending, (QStringList{a1, b2, video, scan, a2, b1}));
    QStringList descending = files;
    ASSERT_TRUE(SortForPreview(descending, PreviewSortOrder::CapturedDescending, facts));
    EXPECT_EQ(descending, (QStringList{b1, a2, scan, video, b2, a1}));

    EXPECT_EQ(ShotTimeOf(a1, facts).source, ShotTimeSource::Capture);
    EXPECT_EQ(ShotTimeOf(video, facts).source, ShotTimeSource::Media);
    EXPECT_EQ(ShotTimeOf(scan, facts).source, ShotTimeSource::Change);
}
