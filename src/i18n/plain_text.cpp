/*
 * Turns rich text into plain text in one left-to-right pass. A "<" followed by a letter, "/" or
 * "!" starts a tag that is skipped up to the next ">". A br tag or a closing p tag adds a line
 * break. At "&", decodeEntity tries to replace an entity; any other character, and an "&" that
 * starts no entity, is copied as it stands.
 */
#include "i18n/plain_text.h"

#include <QStringView>

namespace zarnex {

namespace {

// rest starts at the "<"; in "a < b" the next character is a blank, so that "<" is kept as text.
bool opensTag(QStringView rest) {
    if (rest.size() < 2)
        return false;
    const QChar c = rest[1];
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'/' || c == u'!';
}

// The name ends at the first character that is not a letter or digit: "br/" gives "br" and "/p"
// gives "p".
QStringView tagName(QStringView tag) {
    qsizetype i = 0;
    if (i < tag.size() && tag[i] == u'/')
        ++i;
    const qsizetype begin = i;
    while (i < tag.size() && tag[i].isLetterOrNumber())
        ++i;
    return tag.mid(begin, i - begin);
}

// Decodes the entity at the start of rest ("&amp;", "&#228;", "&#xE4;");
// returns the number of characters used, 0 if it is no entity.
qsizetype decodeEntity(QStringView rest, QString& out) {
    // semi < 2 rejects "&;" and text with no ";" (indexOf gives -1). semi > 10 keeps a lone "&"
    // far from a later ";" literal.
    const qsizetype semi = rest.indexOf(u';');
    if (semi < 2 || semi > 10)
        return 0;
    const QStringView body = rest.mid(1, semi - 1);
    if (body.front() == u'#') {
        bool ok = false;
        // "&#xE4;" has the body "#xE4" and reads as hex E4; "&#228;" reads 228 as decimal.
        const uint code = (body.size() > 1 && (body[1] == u'x' || body[1] == u'X'))
                              ? body.mid(2).toUInt(&ok, 16)
                              : body.mid(1).toUInt(&ok, 10);
        // Zero, values beyond Unicode and surrogate halves are no characters; returning 0 leaves
        // the "&" as text.
        if (!ok || code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return 0;
        // fromUcs4 gives one or two UTF-16 units, so characters above U+FFFF survive.
        out += QString::fromUcs4(reinterpret_cast<const char32_t*>(&code), 1);
        return semi + 1;
    }
    static const struct {
        const char16_t* name;
        char16_t ch;
    } named[] = {{u"amp", u'&'},   {u"lt", u'<'},        {u"gt", u'>'},   {u"quot", u'"'},
                 {u"apos", u'\''}, {u"nbsp", u'\u00A0'}, {u"auml", u'ä'}, {u"ouml", u'ö'},
                 {u"uuml", u'ü'},  {u"Auml", u'Ä'},      {u"Ouml", u'Ö'}, {u"Uuml", u'Ü'},
                 {u"szlig", u'ß'}, {u"euro", u'€'},      {u"copy", u'©'}, {u"ndash", u'–'},
                 {u"mdash", u'—'}, {u"hellip", u'…'}};
    for (const auto& e : named) {
        // Names compare case-sensitively, so "&Auml;" and "&auml;" give different letters.
        if (body == QStringView(e.name)) {
            out += QChar(e.ch);
            return semi + 1;
        }
    }
    return 0;
}

} // namespace

QString PlainText(const QString& html) {
    QString out;
    out.reserve(html.size());
    const QStringView s(html);
    qsizetype i = 0;
    while (i < s.size()) {
        const QChar c = s[i];
        if (c == u'<' && opensTag(s.mid(i))) {
            const qsizetype close = s.indexOf(u'>', i + 1);
            // A tag without a closing ">" is copied verbatim along with the rest of the text.
            if (close < 0) {
                out += s.mid(i);
                break;
            }
            const QStringView tag = s.mid(i + 1, close - i - 1);
            const QStringView name = tagName(tag);
            const bool closing = tag.startsWith(u'/');
            if (name.compare(u"br", Qt::CaseInsensitive) == 0 ||
                (closing && name.compare(u"p", Qt::CaseInsensitive) == 0))
                out += u'\n';
            i = close + 1;
            continue;
        }
        if (c == u'&') {
            const qsizetype used = decodeEntity(s.mid(i), out);
            if (used > 0) {
                i += used;
                continue;
            }
        }
        out += c;
        ++i;
    }
    return out;
}

} // namespace zarnex
