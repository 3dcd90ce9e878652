#include "naming/builders.h"
#include "naming/name_rules.h"

#include <algorithm>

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
    QString number;
    if (options.useNulls) {
        const int width = options.customWidth ? std::clamp(options.width, 1, kMaxWidth)
                                              : AutoDigitCount(fileCount);
        number = ZeroPadded(n, width);
    } else {
        number = QString::number(n);
    }
    return ComposeNewName(pathOrName, options.filename, number);
}

} // namespace zarnex
