#pragma once

#include <QString>

#include <ostream>

// Readable failure messages for QString values.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace zarnex::test {
inline QString S(const char16_t* s) {
    return QString::fromUtf16(s);
}
} // namespace zarnex::test
