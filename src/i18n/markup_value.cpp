/*
 * Appends an HTML-escaped value to a message and closes the elements the message left open.
 * OpenElements scans tags left to right and keeps a stack of open element names. MessageWithValue
 * then closes what remains in reverse order, innermost first.
 */
#include "i18n/markup_value.h"

#include <QStringList>

namespace zarnex {
namespace {

// Elements that never hold anything and so are never closed.
bool IsEmptyElement(const QString& name) {
    return name == u"br" || name == u"hr" || name == u"img";
}

// The elements left open at the end of html, outermost first.
QStringList OpenElements(const QString& html) {
    QStringList open;
    // Example: "<b><font color=red>File: " leaves [b, font] open, so the text gets the value
    // followed by "</font></b>".
    for (qsizetype at = html.indexOf(u'<'); at >= 0; at = html.indexOf(u'<', at + 1)) {
        const qsizetype end = html.indexOf(u'>', at);
        if (end < 0)
            break;
        const bool closing = at + 1 < end && html[at + 1] == u'/';
        qsizetype nameEnd = at + (closing ? 2 : 1);
        while (nameEnd < end && html[nameEnd].isLetterOrNumber())
            ++nameEnd;
        const QString name =
            html.mid(at + (closing ? 2 : 1), nameEnd - at - (closing ? 2 : 1)).toLower();
        // Skips tags with no name (such as "<!...>"), the void elements and self-closed "<x/>".
        if (name.isEmpty() || IsEmptyElement(name) || html[end - 1] == u'/')
            continue;
        if (!closing) {
            open.append(name);
        } else {
            // A close pops back to its latest match: with [b, i] open, "</b>" removes both b and
            // i.
            const qsizetype match = open.lastIndexOf(name);
            if (match >= 0)
                open.erase(open.begin() + match, open.end());
        }
    }
    return open;
}

} // namespace

QString MessageWithValue(const QString& message, const QString& value) {
    QString text = message + value.toHtmlEscaped();
    const QStringList open = OpenElements(message);
    for (auto it = open.crbegin(); it != open.crend(); ++it)
        text += QStringLiteral("</") + *it + QLatin1Char('>');
    return text;
}

} // namespace zarnex
