/*
 * Turns two textual date forms into date fields and Timestamps. ParseMediaDate reads the first
 * item of a " / "-separated list marked with UTC at fixed positions, fills DateFields piece by
 * piece and, when the date and time are valid, rebuilds them from the UTC instant.
 * ParseRecordedDate reads "YYYY-MM-DDTHH:MM:SS" with an optional fraction and zone, setting an
 * instant only when a zone is given. Both reach milliseconds since the Unix epoch through the same
 * Julian-day arithmetic.
 */
#include "facts/media_date.h"

#include <QDate>
#include <QStringView>
#include <QTime>

namespace zarnex {

namespace {

// True for an empty view, which is what lets Take empty a field.
bool AllDigits(QStringView s) {
    for (QChar c : s) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

// Sets the field from the piece at pos; a piece cut short by the end of the
// text is taken as far as it goes, an empty piece empties the field.
void Take(QStringView text, qsizetype pos, qsizetype len, QString& field) {
    const QStringView piece = pos < text.size() ? text.mid(pos, len) : QStringView();
    if (AllDigits(piece))
        field = piece.toString();
}

} // namespace

void ParseMediaDate(const QString& text, DateFields& fields) {
    QStringView item(text);
    const qsizetype listSeparator = item.indexOf(u" / ");
    if (listSeparator >= 0)
        item = item.left(listSeparator);
    item = item.trimmed();

    const QLatin1String utc("UTC");
    // start is where the year begins: 4 after a leading "UTC ", 0 when "UTC" trails after a space;
    // text with neither returns with fields untouched.
    qsizetype start = 0;
    if (item.startsWith(QLatin1String("UTC ")))
        start = 4;
    else if (item.endsWith(utc) && item.size() > 3 && item[item.size() - 4].isSpace())
        start = 0;
    else if (item.contains(QLatin1String("UTC ")))
        start = 4;
    else
        return;

    Take(item, start, 4, fields.year);
    // yr is the year's last two digits: "UTC 2021-03-04 05:06:07" gives year "2021", yr "21",
    // month "03", day "04", hour "05", minute "06", second "07".
    Take(item, start + 2, 2, fields.yr);
    Take(item, start + 5, 2, fields.month);
    Take(item, start + 8, 2, fields.day);
    Take(item, start + 11, 2, fields.hour);
    Take(item, start + 14, 2, fields.minute);
    Take(item, start + 17, 2, fields.second);

    // A field of "0" is kept as parsed, with no instant made; an empty or non-numeric field fails
    // toInt below and also returns early.
    const QString zero = QStringLiteral("0");
    if (fields.year == zero || fields.month == zero || fields.day == zero)
        return;
    bool ok[6] = {};
    const int y = fields.year.toInt(&ok[0]);
    const int mo = fields.month.toInt(&ok[1]);
    const int d = fields.day.toInt(&ok[2]);
    const int h = fields.hour.toInt(&ok[3]);
    const int mi = fields.minute.toInt(&ok[4]);
    const int s = fields.second.toInt(&ok[5]);
    for (bool b : ok) {
        if (!b)
            return;
    }
    const QDate date(y, mo, d);
    const QTime time(h, mi, s);
    if (!date.isValid() || !time.isValid()) {
        fields = DateFields::zeros(); // month 13 or hour 25: a broken container, no date
        return;
    }
    // Julian day 2440588 is 1970-01-01, so 1970-01-02 00:00:00 gives 86,400,000 ms.
    constexpr qint64 kUnixEpochJulianDay = 2440588;
    const qint64 msecs =
        (date.toJulianDay() - kUnixEpochJulianDay) * 86'400'000LL + time.msecsSinceStartOfDay();
    fields = FormatDateFields(Timestamp::fromUtcMSecs(msecs));
}

Timestamp ParseRecordedDate(const QString& text) {
    const QStringView s = QStringView(text).trimmed();
    const auto number = [&](qsizetype at, qsizetype len) {
        const QStringView piece = at + len <= s.size() ? s.mid(at, len) : QStringView();
        return !piece.isEmpty() && AllDigits(piece) ? piece.toInt() : -1;
    };
    // Fixed layout "YYYY-MM-DDTHH:MM:SS"; a non-digit piece becomes -1 and then fails the QDate or
    // QTime check.
    if (s.size() < 19 || s[4] != u'-' || s[7] != u'-' || s[10] != u'T' || s[13] != u':' ||
        s[16] != u':')
        return Timestamp::zero();
    Timestamp t;
    t.year = number(0, 4);
    t.month = number(5, 2);
    t.day = number(8, 2);
    t.hour = number(11, 2);
    t.minute = number(14, 2);
    t.second = number(17, 2);
    t.msec = 0;
    qsizetype at = 19;
    // Fraction digits weigh 100, 10 and 1 ms; further digits are consumed but add nothing, so
    // ".1234" gives 123 ms.
    if (at < s.size() && s[at] == u'.') {
        int scale = 100;
        for (++at; at < s.size() && s[at].isDigit(); ++at, scale /= 10)
            t.msec += scale > 0 ? (s[at].unicode() - u'0') * scale : 0;
    }
    const QDate date(t.year, t.month, t.day);
    const QTime time(t.hour, t.minute, t.second, t.msec);
    if (!date.isValid() || !time.isValid())
        return Timestamp::zero();
    int offsetMinutes = 0;
    // The zone is whatever follows the seconds and fraction; anything but empty, "Z", "+HHMM" or
    // "+HH:MM" rejects the whole text.
    const QStringView zone = s.mid(at);
    if (zone.isEmpty()) {
        return t; // a clock reading of no known zone
    } else if (zone == u"Z") {
        offsetMinutes = 0;
    } else if ((zone.size() == 5 || (zone.size() == 6 && zone[3] == u':')) &&
               (zone[0] == u'+' || zone[0] == u'-')) {
        const int hours = number(at + 1, 2);
        // Minutes are the last two characters, so "+0530" and "+05:30" both give 330 minutes.
        const int minutes = number(at + zone.size() - 2, 2);
        if (hours < 0 || hours > 14 || minutes < 0 || minutes > 59)
            return Timestamp::zero();
        offsetMinutes = (zone[0] == u'-' ? -1 : 1) * (hours * 60 + minutes);
    } else {
        return Timestamp::zero();
    }
    constexpr qint64 kUnixEpochJulianDay = 2440588;
    // Subtracting the offset turns the local reading into UTC: 12:00 at +05:30 becomes 06:30 UTC.
    t.instant = (date.toJulianDay() - kUnixEpochJulianDay) * 86'400'000LL +
                time.msecsSinceStartOfDay() - qint64(offsetMinutes) * 60'000;
    return t;
}

} // namespace zarnex
