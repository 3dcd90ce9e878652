#pragma once

#include <QStringView>

namespace zarnex {

// The one ASCII fold of the program: only a-z and A-Z change; every other
// code unit, umlauts included, stays as it is.
constexpr char16_t AsciiUpperOf(char16_t c) {
    return (c >= u'a' && c <= u'z') ? char16_t(c - 32) : c;
}
constexpr char16_t AsciiLowerOf(char16_t c) {
    return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c;
}
constexpr bool IsAsciiLetter(char16_t c) {
    return AsciiUpperOf(c) != AsciiLowerOf(c);
}
// Whether UTF-16 units ORed together four to a word (as the word-wise scans
// of names gather them) were all ASCII.
constexpr bool UnitsWereAscii(quint64 orOfUnits) {
    return (orOfUnits & 0xFF80FF80FF80FF80ull) == 0;
}

// Ordinal comparison of UTF-16 code units with only a-z folded to A-Z; a
// prefix sorts first. Negative, zero or positive.
int CompareFoldedOrdinal(QStringView a, QStringView b);

} // namespace zarnex
