#pragma once

#include <QStringView>

namespace zarnex {

// Natural order of two names: runs of the digits 0-9 compare by their value
// ("IMG_2" before "IMG_10"), however long they are; everything else compares
// as CompareFoldedOrdinal does (only a-z folded to A-Z). Equal values with
// more leading zeros sort later, so no two different names compare equal
// unless they differ only in the case of a-z. Negative, zero or positive.
int CompareNatural(QStringView a, QStringView b);

} // namespace zarnex
