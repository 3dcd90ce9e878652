#pragma once

#include "facts/timestamp.h"
#include "naming/options.h"

#include <QString>
#include <QtGlobal>

namespace zarnex {

class FactsSource;

// The time moved by the shift as a clock reading: calendar arithmetic on the
// fields (a camera's clock knows no daylight saving), the instant moved by
// the same amount. The zero value and a zero shift leave the time as it is.
Timestamp Shifted(const Timestamp& t, const ClockShift& shift);

// The media library's date texts as a time: taken year first; the first text
// that is no whole number ends it and the later fields stay 0. No possible
// date and time (month 13, hour 25) gives all 0.
Timestamp TimeOfMediaFields(const DateFields& fields);

// A video's media date by the choice: the QuickTime creation date where
// there is one and it is chosen, else the encoded date (its fields 0 when
// there is none).
Timestamp MediaTime(const QString& path, MediaDateChoice choice, FactsSource& facts);

// Whether the time holds a whole date (no 0 field, not the unreadable zero date).
bool IsDated(const Timestamp& t);

// Where the time a file was taken comes from, in the order they are tried.
enum class ShotTimeSource : quint8 { Capture, Media, Change };

struct ShotTime {
    Timestamp time;
    ShotTimeSource source = ShotTimeSource::Capture;
};

// When a picture or video was taken: its EXIF capture date, else its media
// date (the QuickTime creation date first), else its change time.
ShotTime ShotTimeOf(const QString& path, FactsSource& facts);

// Orders times from different sources: the instant where known, else the
// fields read as this machine's local time.
qint64 ChronologicalKey(const Timestamp& t);

} // namespace zarnex
