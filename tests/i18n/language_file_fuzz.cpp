// libFuzzer target: the language-file reader and the plain-text rendering
// must take any bytes without crashing, hanging or reading out of bounds.
#include "i18n/language_file.h"
#include "i18n/plain_text.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    // Behind a section header too, so that keys and values are reached.
    for (const QByteArray& input : {bytes, QByteArray("[FormMain]\n") + bytes}) {
        const zarnex::LanguageFile file = zarnex::LanguageFile::parse(input);
        for (const char16_t* key : {u"Str0", u"str79", u"A", u"", u"Name_Items[0]"}) {
            if (const auto v = file.value(QStringView(key)))
                (void)zarnex::PlainText(*v);
        }
    }
    (void)zarnex::PlainText(QString::fromUtf8(bytes));
    return 0;
}
