/*
 * Tests ParseMediaDate and ParseRecordedDate. ParseMediaDate fills a DateFields from text that
 * marks its time as UTC, with either a leading "UTC " or a trailing " UTC", and shifts that time
 * into the local zone that ScopedTimeZone sets for the date being read. ParseRecordedDate reads an
 * ISO-style clock reading with an optional offset into a Timestamp. The cases pin which pieces
 * survive when the text is partial or names no real moment. A seeded mutation loop checks that
 * arbitrary edits never push the year field past four characters.
 */
#include "facts/media_date.h"
#include "naming/naming_test_util.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <random>

using namespace zarnex;
using zarnex::test::S;
using zarnex::test::ScopedTimeZone;

namespace {
// Builds expected fields in DateFields order: full year, two-digit year, month, day, hour, minute,
// second.
DateFields Fields(const char16_t* y, const char16_t* yr, const char16_t* mo, const char16_t* d,
                  const char16_t* h, const char16_t* mi, const char16_t* s) {
    return {S(y), S(yr), S(mo), S(d), S(h), S(mi), S(s)};
}
// Starts from DateFields::zeros() so that cases where ParseMediaDate reads nothing expect zeros
// back.
DateFields Parsed(const QString& text) {
    DateFields f = DateFields::zeros();
    ParseMediaDate(text, f);
    return f;
}
} // namespace

TEST(ParseMediaDate, ReadsBothSpellingsInLocalTimeOfThatDate) {
    ScopedTimeZone berlin("Europe/Berlin");
    // Berlin is UTC+2 in October and UTC+1 in January, so 13:03:28 UTC becomes 15:03:28 in one and
    // 14:03:28 in the other; the offset follows the date in the text.
    const DateFields october = Fields(u"2010", u"10", u"10", u"21", u"15", u"03", u"28");
    const DateFields january = Fields(u"2011", u"11", u"01", u"21", u"14", u"03", u"28");
    struct Case {
        QString text;
        DateFields expected;
    } cases[] = {
        {S(u"UTC 2010-10-21 13:03:28"), october},
        {S(u"2010-10-21 13:03:28 UTC"), october},
        {S(u"2010-10-21 13:03:28.123 UTC"), october},
        {S(u"UTC 2010-10-21 13:03:28.123"), october},
        {S(u"2010-10-21 13:03:28 UTC / 2011-01-21 13:03:28 UTC"), october},
        {S(u"UTC 2011-01-21 13:03:28 / UTC 2010-10-21 13:03:28"), january},
        {S(u"2011-01-21 13:03:28 UTC"), january},
        // Crossing midnight and the year in the shift.
        {S(u"2015-12-31 23:30:00 UTC"), Fields(u"2016", u"16", u"01", u"01", u"00", u"30", u"00")},
    };
    // Fractional seconds are dropped, and with two dates joined by " / " only the first one
    // counts, whichever spelling each uses.
    for (const auto& c : cases)
        EXPECT_EQ(Parsed(c.text), c.expected) << qPrintable(c.text);
}

TEST(ParseMediaDate, HalfHourZonesKeepTheirMinutes) {
    ScopedTimeZone india("Asia/Kolkata");
    // Kolkata is UTC+5:30, so 13:03 UTC becomes 18:33: the shift must carry minutes as well as
    // hours.
    EXPECT_EQ(Parsed(S(u"2010-10-21 13:03:28 UTC")),
              Fields(u"2010", u"10", u"10", u"21", u"18", u"33", u"28"));
}

// Text without a UTC marker is left untouched. A marked date whose digits name no real moment,
// such as month 13, February 30, year 0 or hour 25, leaves every field at zeros rather than
// half-filled.
TEST(ParseMediaDate, KeepsThePiecesItCannotShift) {
    ScopedTimeZone berlin("Europe/Berlin");
    struct Case {
        QString text;
        DateFields expected;
    } cases[] = {
        // UTC itself: no shift.
        {S(u"2010-10-21 13:03:28"), DateFields::zeros()},
        {S(u""), DateFields::zeros()},
        {S(u"UTC"), DateFields::zeros()},
        // A piece that is not all digits keeps its "0"; no shift without a month.
        {S(u"UTC 2010-1X-21 13:03:28"), Fields(u"2010", u"10", u"0", u"21", u"13", u"03", u"28")},
        {S(u"2010-1X-21 13:03:28 UTC"), Fields(u"2010", u"10", u"0", u"21", u"13", u"03", u"28")},
        // Pieces cut short by the end of the text: empty pieces empty their field.
        {S(u"UTC 2010-10"), Fields(u"2010", u"10", u"10", u"", u"", u"", u"")},
        {S(u"UTC 2010-10-2"), Fields(u"2010", u"10", u"10", u"2", u"", u"", u"")},
        // Digits, but no possible date or time: no date at all.
        {S(u"UTC 2010-13-21 13:03:28"), DateFields::zeros()},
        {S(u"UTC 2010-02-30 13:03:28"), DateFields::zeros()},
        {S(u"UTC 0000-01-01 00:00:00"), DateFields::zeros()},
        {S(u"UTC 2010-10-21 25:03:28"), DateFields::zeros()},
        {S(u"UTC 2010-13-45 25:61:99"), DateFields::zeros()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Parsed(c.text), c.expected) << qPrintable(c.text);
}

TEST(ParseMediaDate, UtcZoneGivesTheTimeAsWritten) {
    // With the local zone set to UTC the shift is zero, so the fields repeat the text.
    ScopedTimeZone utc("UTC");
    EXPECT_EQ(Parsed(S(u"UTC 2010-10-21 13:03:28")),
              Fields(u"2010", u"10", u"10", u"21", u"13", u"03", u"28"));
}

TEST(ParseRecordedDate, ClockReadingAndInstant) {
    // Turns a UTC wall time on 2024-03-31 into milliseconds since the epoch, the unit of
    // Timestamp::instant.
    const auto utc = [](int h, int mi) {
        return QDateTime(QDate(2024, 3, 31), QTime(h, mi), Qt::UTC).toMSecsSinceEpoch();
    };
    struct Case {
        const char16_t* text;
        Timestamp fields;
        qint64 instant;
    };
    const Timestamp zero = Timestamp::zero();
    // The fields keep the clock as written, while the instant subtracts the offset: 03:30 at
    // +02:00 is 01:30 UTC, and 03:30.25 at -01:30 is 05:00 UTC plus 250 ms. Without a zone the
    // fields survive but the instant is kNoInstant. An impossible day, an offset of +19:00 or a
    // space instead of T clears everything.
    const Case cases[] = {
        {u"2024-03-31T03:30:00+0200", {2024, 3, 31, 3, 30, 0, 0}, utc(1, 30)},
        {u"2024-03-31T03:30:00+02:00", {2024, 3, 31, 3, 30, 0, 0}, utc(1, 30)},
        {u"2024-03-31T03:30:00.25-0130", {2024, 3, 31, 3, 30, 0, 250}, utc(5, 0) + 250},
        {u"  2024-03-31T03:30:00Z ", {2024, 3, 31, 3, 30, 0, 0}, utc(3, 30)},
        {u"2024-03-31T03:30:00", {2024, 3, 31, 3, 30, 0, 0}, Timestamp::kNoInstant}, // no zone
        {u"2024-02-30T03:30:00+0200", zero, Timestamp::kNoInstant},                  // no such day
        {u"2024-03-31T03:30:00+1900", zero, Timestamp::kNoInstant}, // no such offset
        {u"2024-03-31 03:30:00+0200", zero, Timestamp::kNoInstant},
        {u"", zero, Timestamp::kNoInstant},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        SCOPED_TRACE(text.toStdString());
        const Timestamp t = ParseRecordedDate(text);
        EXPECT_EQ(t, c.fields);
        // The expected fields carry no instant of their own, so the instant is compared
        // separately.
        EXPECT_EQ(t.instant, c.instant);
    }
}

TEST(ParseMediaDate, SurvivesArbitraryText) {
    // Random mutations of valid dates: the parser must stay inside the text.
    std::mt19937 rng(7);
    const QString seeds[] = {S(u"UTC 2010-10-21 13:03:28"), S(u"2010-10-21 13:03:28.5 UTC / x")};
    // The alphabet mixes date characters with a non-ASCII letter and a lone surrogate. Taking the
    // size minus one leaves out the literal's terminating zero.
    const char16_t alphabet[] = u"0123456789 -:./UTCZ\u00e4\xd800";
    for (int round = 0; round < 2000; ++round) {
        QString text = seeds[round % 2];
        // One to six edits per round, each a replacement, an insertion or a deletion of up to four
        // characters. The loop stops once the text is empty, because choosing pos needs a nonzero
        // size.
        const int edits = 1 + int(rng() % 6);
        for (int e = 0; e < edits && !text.isEmpty(); ++e) {
            const int pos = int(rng() % text.size());
            const QChar c(alphabet[rng() % (sizeof(alphabet) / sizeof(char16_t) - 1)]);
            switch (rng() % 3) {
            case 0:
                text[pos] = c;
                break;
            case 1:
                text.insert(pos, c);
                break;
            default:
                text.remove(pos, 1 + int(rng() % 4));
            }
        }
        DateFields f = DateFields::zeros();
        ParseMediaDate(text, f);
        // Mutated text has no known right answer; the test only requires that the year never grows
        // beyond four characters.
        EXPECT_LE(f.year.size(), 4) << qPrintable(text);
    }
}
