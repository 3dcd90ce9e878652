#pragma once

#include "facts/timestamp.h"

#include <QString>

namespace zarnex {

// Fills fields (which the caller has set to "0") from the media library's
// encoded date. Both spellings are read: "UTC 2010-10-21 13:03:28" and
// "2010-10-21 13:03:28 UTC", with or without milliseconds; of a " / " list
// only the first date counts. A piece replaces its field only when it is all
// digits. When year, month and day are set and form a valid date, the UTC time
// is turned into local time with the zone's rules at that date; when they are
// all digits but no possible date and time (month 13, hour 25), every field is
// "0" again, as for a file without date. Text that does not fit otherwise
// leaves the fields as far as they got; never throws.
void ParseMediaDate(const QString& text, DateFields& fields);

// A QuickTime creation date, "2024-03-31T03:30:00+0200" (also with a colon
// in the offset, with a fraction, or "Z"): the local fields as written and
// the instant they name (none without a zone). The zero value for text of
// another form or no possible date; never throws.
Timestamp ParseRecordedDate(const QString& text);

} // namespace zarnex
