#include "base/ascii_fold.h"

#include <algorithm>
#include <cstring>

#include <QtGlobal>

namespace zarnex {

int CompareFoldedOrdinal(QStringView a, QStringView b) {
    const qsizetype n = std::min(a.size(), b.size());
    const char16_t* pa = a.utf16();
    const char16_t* pb = b.utf16();
    qsizetype i = 0;
    // Names in one folder often share long prefixes; equal code units stay
    // equal after folding, so skip them four at a time.
    for (; i + 4 <= n; i += 4) {
        quint64 x, y;
        std::memcpy(&x, pa + i, sizeof x);
        std::memcpy(&y, pb + i, sizeof y);
        if (x != y)
            break;
    }
    for (; i < n; ++i) {
        if (pa[i] == pb[i])
            continue;
        const char16_t x = AsciiUpperOf(pa[i]);
        const char16_t y = AsciiUpperOf(pb[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

} // namespace zarnex
