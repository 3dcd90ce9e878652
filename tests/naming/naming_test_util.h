#pragma once

#include <QByteArray>
#include <QString>

#include "facts/timestamp.h"

#include <ctime>
#include <ostream>

// Readable failure messages for QString values.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace zarnex {
inline void PrintTo(const Timestamp& t, std::ostream* os) {
    *os << t.year << '-' << t.month << '-' << t.day << ' ' << t.hour << ':' << t.minute << ':'
        << t.second << '.' << t.msec;
}
inline void PrintTo(const DateFields& f, std::ostream* os) {
    for (const QString* s : {&f.year, &f.yr, &f.month, &f.day, &f.hour, &f.minute, &f.second})
        *os << '"' << s->toStdString() << "\" ";
}
} // namespace zarnex

namespace zarnex::test {

inline QString S(const char16_t* s) {
    return QString::fromUtf16(s);
}

// Sets TZ for the lifetime of the object, so that local-time results do not
// depend on the machine the tests run on.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* zone)
        : m_had(qEnvironmentVariableIsSet("TZ"))
        , m_old(qgetenv("TZ")) {
        qputenv("TZ", zone);
        tzset();
    }
    ~ScopedTimeZone() {
        if (m_had)
            qputenv("TZ", m_old);
        else
            qunsetenv("TZ");
        tzset();
    }
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    bool m_had;
    QByteArray m_old;
};

} // namespace zarnex::test
