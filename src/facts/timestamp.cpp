#include "facts/timestamp.h"

#include <ctime>
#include <sys/time.h>

namespace zarnex {

Timestamp Timestamp::fromUtcMSecs(qint64 msecsSinceEpoch) {
    qint64 secs = msecsSinceEpoch / 1000;
    int msec = int(msecsSinceEpoch % 1000);
    if (msec < 0) {
        msec += 1000;
        --secs;
    }
    const time_t t = time_t(secs);
    struct tm local {};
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
    r.instant = msecsSinceEpoch;
    return r;
}

qint64 Timestamp::orderKey() const {
    if (instant != kNoInstant)
        return instant;
    // Days from the civil date (proleptic Gregorian), without a time zone.
    const qint64 y = qint64(year) - (month <= 2);
    const qint64 era = (y >= 0 ? y : y - 399) / 400;
    const qint64 yoe = y - era * 400;
    const qint64 mp = (qint64(month) + 9) % 12;
    const qint64 doy = (153 * mp + 2) / 5 + day - 1;
    const qint64 doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    const qint64 days = era * 146097 + doe - 719468;
    return ((days * 24 + hour) * 60 + minute) * 60'000 + qint64(second) * 1000 + msec;
}

Timestamp Timestamp::now() {
    struct timeval tv {};
    gettimeofday(&tv, nullptr);
    return fromUtcMSecs(qint64(tv.tv_sec) * 1000 + tv.tv_usec / 1000);
}

DateFields DateFields::zeros() {
    const QString z = QStringLiteral("0");
    return {z, z, z, z, z, z, z};
}

DateFields FormatDateFields(const Timestamp& t) {
    auto two = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
    DateFields f;
    f.year = QString::number(t.year);
    f.yr = f.year.mid(2, 2);
    f.month = two(t.month);
    f.day = two(t.day);
    f.hour = two(t.hour);
    f.minute = two(t.minute);
    f.second = two(t.second);
    return f;
}

} // namespace zarnex
