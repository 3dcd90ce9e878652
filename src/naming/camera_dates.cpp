/*
 * Derives the timestamps used for naming from file facts, shifts them and orders them. ShotTimeOf
 * tries the capture time first, then the media time, then the change time, and records which
 * source it used. MediaTime prefers the recorded time when asked and otherwise reads the
 * container's date fields. Shifted applies a clock correction only to dated timestamps, and
 * ChronologicalKey gives a sortable millisecond value.
 */
#include "naming/camera_dates.h"

#include "facts/facts_source.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <array>
#include <utility>

namespace zarnex {

Timestamp Shifted(const Timestamp& t, const ClockShift& shift) {
    // A zero shift or an undated timestamp is returned unchanged.
    if (shift.isZero() || !IsDated(t))
        return t;
    // The fields are read as UTC, so the shift moves them by exactly its milliseconds with no
    // daylight-saving jump.
    const QDateTime moved =
        QDateTime(QDate(t.year, t.month, t.day), QTime(t.hour, t.minute, t.second, t.msec), Qt::UTC)
            .addMSecs(shift.msecs());
    if (!moved.isValid())
        return t;
    Timestamp out = t;
    const QDate date = moved.date();
    const QTime time = moved.time();
    out.year = date.year();
    out.month = date.month();
    out.day = date.day();
    out.hour = time.hour();
    out.minute = time.minute();
    out.second = time.second();
    out.msec = time.msec();
    // The instant, when known, moves by the same amount, keeping it consistent with the fields.
    if (t.instant != Timestamp::kNoInstant)
        out.instant = t.instant + shift.msecs();
    return out;
}

Timestamp TimeOfMediaFields(const DateFields& f) {
    Timestamp t{0, 0, 0, 0, 0, 0, 0};
    const std::array<std::pair<const QString*, int*>, 6> parts = {{
        {&f.year, &t.year},
        {&f.month, &t.month},
        {&f.day, &t.day},
        {&f.hour, &t.hour},
        {&f.minute, &t.minute},
        {&f.second, &t.second},
    }};
    // Parsing stops at the first field that is not a number and leaves it and the later fields 0.
    // Valid date fields with an empty hour give midnight; an empty month fails the date check
    // below.
    for (const auto& [text, value] : parts) {
        bool ok = false;
        const int v = text->toInt(&ok);
        if (!ok)
            break;
        *value = v;
    }
    // A broken container may name month 13 or hour 25: that is no date.
    if (!QDate(t.year, t.month, t.day).isValid() || !QTime(t.hour, t.minute, t.second).isValid())
        return Timestamp{0, 0, 0, 0, 0, 0, 0};
    return t;
}

Timestamp MediaTime(const QString& path, MediaDateChoice choice, FactsSource& facts) {
    // The recorded time is read only for that choice; if it is undated, the container fields are
    // used.
    if (choice == MediaDateChoice::Recorded) {
        const Timestamp recorded = facts.recordedTime(path);
        if (IsDated(recorded))
            return recorded;
    }
    return TimeOfMediaFields(facts.mediaDate(path));
}

ShotTime ShotTimeOf(const QString& path, FactsSource& facts) {
    if (const std::optional<Timestamp> capture = facts.captureTime(path);
        capture && IsDated(*capture))
        return {*capture, ShotTimeSource::Capture};
    if (const Timestamp media = MediaTime(path, MediaDateChoice::Recorded, facts); IsDated(media))
        return {media, ShotTimeSource::Media};
    // The change time is the last resort and is returned even when it is undated.
    return {facts.changeTime(path), ShotTimeSource::Change};
}

bool IsDated(const Timestamp& t) {
    return t.year != 0 && t.month != 0 && t.day != 0 && !t.isZeroDate();
}

qint64 ChronologicalKey(const Timestamp& t) {
    // A known instant wins. Otherwise the fields are read as local time, and an invalid date falls
    // back to orderKey.
    if (t.instant != Timestamp::kNoInstant)
        return t.instant;
    const QDateTime local(QDate(t.year, t.month, t.day), QTime(t.hour, t.minute, t.second, t.msec));
    return local.isValid() ? local.toMSecsSinceEpoch() : t.orderKey();
}

} // namespace zarnex
