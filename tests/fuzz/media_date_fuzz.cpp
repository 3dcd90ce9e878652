// libFuzzer target: any date text of the media library parses without
// crashing, every field stays a text of digits, and a QuickTime creation
// date is either the zero value or a possible clock reading.
#include "facts/media_date.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QTime>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)));
    zarnex::DateFields fields = zarnex::DateFields::zeros();
    zarnex::ParseMediaDate(text, fields);
    for (const QString* f : {&fields.year, &fields.yr, &fields.month, &fields.day, &fields.hour,
                             &fields.minute, &fields.second}) {
        for (const QChar c : *f) {
            if (c < u'0' || c > u'9')
                std::abort();
        }
    }
    const zarnex::Timestamp recorded = zarnex::ParseRecordedDate(text);
    if (recorded != zarnex::Timestamp::zero() &&
        (!QDate(recorded.year, recorded.month, recorded.day).isValid() ||
         !QTime(recorded.hour, recorded.minute, recorded.second, recorded.msec).isValid()))
        std::abort();
    return 0;
}
