// libFuzzer target: any date text of the media library parses without
// crashing, and every field stays a text of digits.
#include "facts/media_date.h"

#include <QByteArray>
#include <QString>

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
    return 0;
}
