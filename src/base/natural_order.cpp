#include "base/natural_order.h"

#include "base/ascii_fold.h"

namespace zarnex {

namespace {

constexpr bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// The end of the digit run that starts at i.
qsizetype RunEnd(QStringView s, qsizetype i) {
    while (i < s.size() && IsDigit(s[i].unicode()))
        ++i;
    return i;
}

} // namespace

int CompareNatural(QStringView a, QStringView b) {
    qsizetype i = 0, j = 0;
    int zerosFirst = 0; // the first difference in leading zeros, for equal values
    while (i < a.size() && j < b.size()) {
        const char16_t ca = a[i].unicode(), cb = b[j].unicode();
        if (IsDigit(ca) && IsDigit(cb)) {
            const qsizetype endA = RunEnd(a, i), endB = RunEnd(b, j);
            // The value without its leading zeros; a run of zeros keeps its last.
            qsizetype startA = i, startB = j;
            while (startA + 1 < endA && a[startA] == u'0')
                ++startA;
            while (startB + 1 < endB && b[startB] == u'0')
                ++startB;
            const qsizetype lengthA = endA - startA, lengthB = endB - startB;
            if (lengthA != lengthB)
                return lengthA < lengthB ? -1 : 1;
            for (qsizetype k = 0; k < lengthA; ++k) {
                const char16_t da = a[startA + k].unicode(), db = b[startB + k].unicode();
                if (da != db)
                    return da < db ? -1 : 1;
            }
            if (zerosFirst == 0 && (startA - i) != (startB - j))
                zerosFirst = (startA - i) < (startB - j) ? -1 : 1;
            i = endA;
            j = endB;
            continue;
        }
        const char16_t fa = AsciiUpperOf(ca), fb = AsciiUpperOf(cb);
        if (fa != fb)
            return fa < fb ? -1 : 1;
        ++i;
        ++j;
    }
    if (i < a.size() || j < b.size())
        return i < a.size() ? 1 : -1;
    return zerosFirst;
}

} // namespace zarnex
