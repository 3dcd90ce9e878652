#include "naming/builders.h"
#include "naming/name_rules.h"

#include <algorithm>
#include <iterator>

namespace zarnex {

namespace {
constexpr qint64 kMaxStart = 999'999'999; // the start field holds at most nine digits
constexpr int kMaxWidth = 99;
} // namespace

QString BuildNumberName(const QString& pathOrName, qint64 index, qint64 fileCount,
                        const NumberOptions& options) {
    const qint64 start =
        options.setStart ? std::clamp<qint64>(options.startNumber, 0, kMaxStart) : 1;
    const qint64 n = start + std::max<qint64>(index, 0);
    const int width = !options.useNulls     ? 1
                      : options.customWidth ? std::clamp(options.width, 1, kMaxWidth)
                                            : AutoDigitCount(fileCount);
    // The number is written on the stack and only copied into the new name.
    char16_t digits[kMaxWidth + 20];
    char16_t* begin = std::end(digits);
    for (qint64 v = n; v > 0 || begin == std::end(digits); v /= 10)
        *--begin = char16_t(u'0' + v % 10);
    while (std::end(digits) - begin < width)
        *--begin = u'0';
    const QString number = QString::fromRawData(reinterpret_cast<const QChar*>(begin),
                                                qsizetype(std::end(digits) - begin));
    return ComposeNewName(pathOrName, options.filename, number);
}

} // namespace zarnex
