/*
 * Compiles, caches and applies the replace patterns of the naming rules. CheckPattern only reports
 * whether a pattern compiles. CompiledPattern keeps one compiled expression per thread, so
 * repeated calls with the same pattern and case rule skip compiling. RegexReplace walks the global
 * matches and copies the text between them unchanged. For each match it replaces, it inserts the
 * replacement as Expanded fills in that match's groups.
 */
#include "naming/regex_replace.h"

#include "naming/name_rules.h"

namespace zarnex {

namespace {

constexpr bool IsDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// Unicode properties are always on, so classes such as \w and \d also match non-ASCII letters and
// digits. Only the case rule varies.
QRegularExpression::PatternOptions OptionsFor(bool caseSensitive) {
    QRegularExpression::PatternOptions o = QRegularExpression::UseUnicodePropertiesOption;
    if (!caseSensitive)
        o |= QRegularExpression::CaseInsensitiveOption;
    return o;
}

// The replacement with the groups of one match put in.
QString Expanded(const QString& replacement, const QRegularExpressionMatch& match) {
    QString out;
    const qsizetype n = replacement.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = replacement[i];
        const bool escape = c == u'\\' || c == u'$';
        // A backslash or dollar as the last character is copied as it is.
        if (!escape || i + 1 == n) {
            out += c;
            continue;
        }
        const QChar next = replacement[i + 1];
        if (next == c) { // \\ and $$
            out += c;
            ++i;
        } else if (IsDigit(next)) {
            int group = next.unicode() - u'0';
            ++i;
            // $10..$99 where the pattern has that many groups.
            if (c == u'$' && i + 1 < n && IsDigit(replacement[i + 1])) {
                const int two = group * 10 + (replacement[i + 1].unicode() - u'0');
                if (two <= match.lastCapturedIndex()) {
                    group = two;
                    ++i;
                }
            }
            out += match.captured(group);
        } else if (c == u'$' && next == u'{') {
            const qsizetype close = replacement.indexOf(u'}', i + 2);
            bool ok = false;
            const int group = close < 0 ? -1 : replacement.mid(i + 2, close - i - 2).toInt(&ok);
            // When there is no closing brace or no number inside the braces, the dollar is written
            // as it is. The loop then goes on at the brace, which is copied like any other
            // character.
            if (!ok) {
                out += c;
                continue;
            }
            out += match.captured(group);
            i = close;
        } else {
            out += c;
        }
    }
    return RemoveInvalidChars(out);
}

} // namespace

PatternCheck CheckPattern(const QString& pattern) {
    const QRegularExpression re(pattern, OptionsFor(true));
    if (re.isValid())
        return {};
    return {false, re.errorString(), re.patternErrorOffset()};
}

const QRegularExpression& CompiledPattern(const QString& pattern, bool caseSensitive) {
    thread_local QRegularExpression last;
    thread_local bool lastSensitive = false;
    // An empty pattern is rebuilt on every call. Without that, the cache's starting value, which
    // has an empty pattern and no options, would be handed back without the Unicode option. The
    // returned reference holds until this thread calls again with another pattern or case rule.
    if (last.pattern() != pattern || lastSensitive != caseSensitive || pattern.isEmpty()) {
        last = QRegularExpression(pattern, OptionsFor(caseSensitive));
        lastSensitive = caseSensitive;
    }
    return last;
}

QString RegexReplace(QStringView view, const QRegularExpression& pattern,
                     const QString& replacement, int occurrence) {
    const QString text = view.toString();
    if (!pattern.isValid() || pattern.pattern().isEmpty())
        return text;
    QString out;
    qsizetype done = 0; // text before it is in out
    int count = 0;
    QRegularExpressionMatchIterator it = pattern.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        ++count;
        // With occurrence 2, pattern \d and replacement # on "a1b2c3", the first match is skipped.
        // The second gives out "a1b#" with done 4, and the tail appends "c3".
        if (occurrence > 0 && count != occurrence)
            continue;
        // Text between matches goes in as it is; only the expansions pass through
        // RemoveInvalidChars.
        out += QStringView(text).mid(done, match.capturedStart() - done);
        out += Expanded(replacement, match);
        done = match.capturedEnd();
        if (occurrence > 0)
            break;
    }
    // Fewer matches than the occurrence asks for, or none at all, return the text unchanged.
    if (count == 0 || (occurrence > 0 && count < occurrence))
        return text;
    out += QStringView(text).mid(done);
    return out;
}

} // namespace zarnex
