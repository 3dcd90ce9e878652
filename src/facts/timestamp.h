#pragma once

#include <QString>
#include <QtGlobal>

#include <limits>
#include <tuple>

namespace zarnex {

// A local calendar date and time with millisecond resolution. Kept as plain
// fields rather than QDateTime: sorting 100,000 files compares these often, and
// a time read from disk is converted to local time exactly once.
struct Timestamp {
    int year = 1899;
    int month = 12;
    int day = 30;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int msec = 0;
    // The instant shown, in milliseconds since the epoch (UTC), where known:
    // local fields repeat in the hour the clocks go back, the instant does not.
    qint64 instant = kNoInstant;
    static constexpr qint64 kNoInstant = std::numeric_limits<qint64>::min();

    // The value of a time that could not be read: 30 December 1899 00:00:00.000.
    static Timestamp zero() { return {}; }

    // Local time of a UTC instant, with the zone's rules at that instant.
    static Timestamp fromUtcMSecs(qint64 msecsSinceEpoch);
    // The local clock now.
    static Timestamp now();

    // True for any time on 30 December 1899, the date of the zero value.
    bool isZeroDate() const { return year == 1899 && month == 12 && day == 30; }

    // Orders times by their instants; a time without one counts as if its
    // fields were UTC. Equality and operator< below look at the fields only.
    qint64 orderKey() const;

    friend bool operator<(const Timestamp& a, const Timestamp& b) { return a.key() < b.key(); }
    friend bool operator>(const Timestamp& a, const Timestamp& b) { return b < a; }
    friend bool operator==(const Timestamp& a, const Timestamp& b) { return a.key() == b.key(); }
    friend bool operator!=(const Timestamp& a, const Timestamp& b) { return !(a == b); }

private:
    std::tuple<int, int, int, int, int, int, int> key() const {
        return {year, month, day, hour, minute, second, msec};
    }
};

// The seven texts of one date that the name templates use.
struct DateFields {
    QString year, yr, month, day, hour, minute, second;

    // All seven fields "0": the start value of a media date.
    static DateFields zeros();
    friend bool operator==(const DateFields& a, const DateFields& b) {
        return a.year == b.year && a.yr == b.yr && a.month == b.month && a.day == b.day &&
               a.hour == b.hour && a.minute == b.minute && a.second == b.second;
    }
};

// Year unpadded, Yr its third and fourth character, the rest two digits.
DateFields FormatDateFields(const Timestamp& t);

// One of the seven texts, as FormatDateFields gives it. Years 0-9999 and
// two-digit fields come from tables, without an allocation: a preview of a
// million files formats a million dates.
enum class DatePart { Year, Yr, Month, Day, Hour, Minute, Second };
QString DatePartText(const Timestamp& t, DatePart part);

// The five date bases, in the order of the date-source choice lists.
enum class DateSource { Creation = 0, Change = 1, Capture = 2, Today = 3, Media = 4 };

} // namespace zarnex
