/*
 * UTC milliseconds become local calendar fields here. A sort key prefers the stored instant and
 * otherwise counts milliseconds from the fields as if they were UTC. Date parts are formatted as
 * text. Years 0 to 9999 and values 0 to 99 come from static tables through QString::fromRawData,
 * so those strings allocate no character data.
 */
#include "facts/timestamp.h"

#include <ctime>
#include <sys/time.h>

namespace zarnex {

Timestamp Timestamp::fromUtcMSecs(qint64 msecsSinceEpoch) {
    // Division truncates toward zero. For -1 ms, secs is 0 and msec is -1; the correction below
    // gives secs -1 and msec 999, which is 23:59:59.999 UTC on the day before the epoch.
    qint64 secs = msecsSinceEpoch / 1000;
    int msec = int(msecsSinceEpoch % 1000);
    if (msec < 0) {
        msec += 1000;
        --secs;
    }
    const time_t t = time_t(secs);
    struct tm local {};
    // A time that localtime_r cannot convert yields the zero value.
    if (!localtime_r(&t, &local))
        return zero();
    Timestamp r;
    r.year = local.tm_year + 1900;
    r.month = local.tm_mon + 1;
    r.day = local.tm_mday;
    r.hour = local.tm_hour;
    r.minute = local.tm_min;
    r.second = local.tm_sec;
    r.msec = msec;
    // The instant is kept so that orderKey can separate the two occurrences of a repeated local
    // hour.
    r.instant = msecsSinceEpoch;
    return r;
}

qint64 Timestamp::orderKey() const {
    if (instant != kNoInstant)
        return instant;
    // Days from the civil date (proleptic Gregorian), without a time zone.
    const qint64 y = qint64(year) - (month <= 2);
    // This is floor division, so negative years land in the correct 400-year era.
    const qint64 era = (y >= 0 ? y : y - 399) / 400;
    const qint64 yoe = y - era * 400;
    // March maps to 0 and February to 11; for example month 1 gives (1+9)%12 = 10.
    const qint64 mp = (qint64(month) + 9) % 12;
    const qint64 doy = (153 * mp + 2) / 5 + day - 1;
    const qint64 doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 1970-01-01: y=1969, era=4, yoe=369, mp=10, doy=306, doe=135080, and days =
    // 584388+135080-719468 = 0, so the epoch date gives 0.
    const qint64 days = era * 146097 + doe - 719468;
    return ((days * 24 + hour) * 60 + minute) * 60'000 + qint64(second) * 1000 + msec;
}

Timestamp Timestamp::now() {
    struct timeval tv {};
    gettimeofday(&tv, nullptr);
    // Microseconds are truncated to whole milliseconds.
    return fromUtcMSecs(qint64(tv.tv_sec) * 1000 + tv.tv_usec / 1000);
}

DateFields DateFields::zeros() {
    const QString z = QStringLiteral("0");
    return {z, z, z, z, z, z, z};
}

namespace {

constexpr int kTabledYears = 10000;

// "0" to "9999", each in a slot of five units; the texts live as long as the
// program, so strings over them need no copy.
const char16_t* YearTable() {
    // The lambda runs once, under C++ thread-safe static initialisation. The table is never freed,
    // which keeps the raw-data strings built on it valid.
    static const auto* table = [] {
        auto* t = new char16_t[kTabledYears * 5];
        for (int y = 0; y < kTabledYears; ++y) {
            char16_t* slot = t + y * 5;
            // Five units per slot hold at most four digits plus the terminating 0.
            const int digits = y >= 1000 ? 4 : y >= 100 ? 3 : y >= 10 ? 2 : 1;
            for (int i = digits - 1, v = y; i >= 0; --i, v /= 10)
                slot[i] = char16_t(u'0' + v % 10);
            slot[digits] = 0;
        }
        return t;
    }();
    return table;
}

QString YearText(int year) {
    // Years outside the table are formatted into a newly allocated string.
    if (year < 0 || year >= kTabledYears)
        return QString::number(year);
    const char16_t* slot = YearTable() + year * 5;
    qsizetype length = 0;
    while (slot[length])
        ++length;
    return QString::fromRawData(reinterpret_cast<const QChar*>(slot), length);
}

QString TwoDigitText(int v) {
    static constexpr char16_t kDigits[] = u"0001020304050607080910111213141516171819"
                                          u"2021222324252627282930313233343536373839"
                                          u"4041424344454647484950515253545556575859"
                                          u"6061626364656667686970717273747576777879"
                                          u"8081828384858687888990919293949596979899";
    if (v < 0 || v > 99)
        return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
    return QString::fromRawData(reinterpret_cast<const QChar*>(kDigits + 2 * v), 2);
}

} // namespace

QString DatePartText(const Timestamp& t, DatePart part) {
    switch (part) {
    case DatePart::Year:
        return YearText(t.year);
    case DatePart::Yr:
        // Four-digit years use the table, so 2024 gives "24". Other years take characters 3 and 4
        // of their decimal text, so 123 gives "3" and 12 gives "".
        if (t.year >= 1000 && t.year < kTabledYears)
            return TwoDigitText(t.year % 100);
        return QString::number(t.year).mid(2, 2);
    case DatePart::Month:
        return TwoDigitText(t.month);
    case DatePart::Day:
        return TwoDigitText(t.day);
    case DatePart::Hour:
        return TwoDigitText(t.hour);
    case DatePart::Minute:
        return TwoDigitText(t.minute);
    case DatePart::Second:
        return TwoDigitText(t.second);
    }
    // This is reached only for a value outside the enum's cases and returns an empty string.
    return {};
}

DateFields FormatDateFields(const Timestamp& t) {
    return {DatePartText(t, DatePart::Year),  DatePartText(t, DatePart::Yr),
            DatePartText(t, DatePart::Month), DatePartText(t, DatePart::Day),
            DatePartText(t, DatePart::Hour),  DatePartText(t, DatePart::Minute),
            DatePartText(t, DatePart::Second)};
}

} // namespace zarnex
