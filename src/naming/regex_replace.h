#pragma once

#include <QRegularExpression>
#include <QString>
#include <QStringView>

namespace zarnex {

// A replace pattern as a Perl-compatible regular expression.
struct PatternCheck {
    bool valid = true;
    QString error;         // the library's own words, when not valid
    qsizetype offset = -1; // where in the pattern it went wrong (0-based)
};
PatternCheck CheckPattern(const QString& pattern);

// The compiled pattern, shared by the calls of one thread that use the same
// pattern and case rule (a preview replaces in a million names).
const QRegularExpression& CompiledPattern(const QString& pattern, bool caseSensitive);

// Every match of the pattern (occurrence 0), or only the n-th (1..9), replaced
// by the replacement, in which \0..\9 and $0..$99 (also ${N}) stand for the
// groups of the match, $$ for a dollar and \\ for a backslash. Each
// replacement as made is cleaned of the characters no name may hold. An
// invalid pattern changes nothing.
QString RegexReplace(QStringView text, const QRegularExpression& pattern,
                     const QString& replacement, int occurrence = 0);

} // namespace zarnex
