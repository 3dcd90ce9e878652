/*
 * Tests two parts of Timestamp: FormatDateFields, which turns a timestamp into the seven texts
 * templates fill in, and fromUtcMSecs, which converts UTC milliseconds to local clock fields. The
 * cases show year as given, yr as up to two characters from the third on (12345 gives 34, 999
 * gives 9, 5 gives nothing), and the other fields padded to at least two digits but never cut. The
 * conversion test sets the time zone through TZ, so both expected hours hold on any machine.
 */
#include "facts/timestamp.h"

#include <gtest/gtest.h>

using zarnex::DateFields;
using zarnex::FormatDateFields;
using zarnex::Timestamp;

// Milliseconds are not among the fields, so the 999 of the second case leaves its seconds at 07;
// Timestamp::zero() formats as 1899-12-30 00:00:00.
TEST(FormatDateFields, FormatsEachFieldAsTemplatesNeedIt) {
    struct Case {
        Timestamp t;
        DateFields expected;
    } cases[] = {
        {Timestamp::zero(),
         {QStringLiteral("1899"), QStringLiteral("99"), QStringLiteral("12"), QStringLiteral("30"),
          QStringLiteral("00"), QStringLiteral("00"), QStringLiteral("00")}},
        {{2015, 7, 3, 9, 5, 7, 999},
         {QStringLiteral("2015"), QStringLiteral("15"), QStringLiteral("07"), QStringLiteral("03"),
          QStringLiteral("09"), QStringLiteral("05"), QStringLiteral("07")}},
        // A three-digit year has only one character from the third on.
        {{999, 1, 2, 23, 59, 58, 0},
         {QStringLiteral("999"), QStringLiteral("9"), QStringLiteral("01"), QStringLiteral("02"),
          QStringLiteral("23"), QStringLiteral("59"), QStringLiteral("58")}},
        // Outside the tables: years of one or five digits, negative years,
        // fields beyond two digits.
        {{5, 0, 10, 99, 0, 60, 0},
         {QStringLiteral("5"), QString(), QStringLiteral("00"), QStringLiteral("10"),
          QStringLiteral("99"), QStringLiteral("00"), QStringLiteral("60")}},
        {{12345, 100, -3, 0, 0, 0, 0},
         {QStringLiteral("12345"), QStringLiteral("34"), QStringLiteral("100"),
          QStringLiteral("-3"), QStringLiteral("00"), QStringLiteral("00"), QStringLiteral("00")}},
        {{-44, 12, 31, 0, 0, 0, 0},
         {QStringLiteral("-44"), QStringLiteral("4"), QStringLiteral("12"), QStringLiteral("31"),
          QStringLiteral("00"), QStringLiteral("00"), QStringLiteral("00")}},
    };
    // The year printed with a failure tells which case it was.
    for (const auto& c : cases)
        EXPECT_EQ(FormatDateFields(c.t), c.expected) << c.t.year;
}

TEST(Timestamp, ConvertsUtcWithTheZoneRulesOfThatDate) {
    qputenv("TZ", "Europe/Berlin");
    // tzset makes the C library read TZ again; without it local conversion keeps the zone it had
    // already loaded.
    tzset();
    // 2010-07-15 12:00 UTC is summer time (+2), 2010-01-15 12:00 UTC winter (+1),
    // whatever the season in which the test runs.
    const Timestamp summer = Timestamp::fromUtcMSecs(1279195200000LL);
    const Timestamp winter = Timestamp::fromUtcMSecs(1263556800000LL);
    EXPECT_EQ(summer.hour, 14);
    EXPECT_EQ(winter.hour, 13);
    qunsetenv("TZ");
    // Restores the process zone for the tests that run after this one.
    tzset();
}
