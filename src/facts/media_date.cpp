#include "facts/media_date.h"

#include <QDate>
#include <QStringView>
#include <QTime>

namespace zarnex {

namespace {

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
    Take(item, start + 2, 2, fields.yr);
    Take(item, start + 5, 2, fields.month);
    Take(item, start + 8, 2, fields.day);
    Take(item, start + 11, 2, fields.hour);
    Take(item, start + 14, 2, fields.minute);
    Take(item, start + 17, 2, fields.second);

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
    constexpr qint64 kUnixEpochJulianDay = 2440588;
    const qint64 msecs =
        (date.toJulianDay() - kUnixEpochJulianDay) * 86'400'000LL + time.msecsSinceStartOfDay();
    fields = FormatDateFields(Timestamp::fromUtcMSecs(msecs));
}

} // namespace zarnex
