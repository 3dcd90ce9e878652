/*
 * Converts file names between native bytes and QString so that AppendNative gives back exactly the
 * bytes NameToText read. Valid UTF-8 decodes normally, and each byte outside a valid sequence
 * becomes a code unit in U+DC80..U+DCFF that holds that byte. The other functions find such units
 * and render them as hex escapes, as Windows-1252 characters, or as replacement characters for
 * display.
 */
#include "base/native_name.h"

#include "base/windows1252.h"

#include <algorithm>

namespace zarnex {
namespace {

// An undecodable byte b, always 0x80 or above, is stored as kEscapeBase + b; for example, 0xE9
// becomes U+DCE9.
constexpr char16_t kEscapeBase = 0xDC00;

bool IsEscapedByte(char16_t c) {
    return c >= 0xDC80 && c <= 0xDCFF;
}

// The length of the valid UTF-8 sequence that starts at p (0 when there is
// none: a stray continuation byte, a cut or overlong sequence, a surrogate or
// a value beyond U+10FFFF) and its code point.
int ValidSequence(const unsigned char* p, const unsigned char* end, char32_t& code) {
    int length = 0;
    char32_t least = 0;
    // Lead bytes C0 and C1 could only start overlong forms, and F5 and above only values past
    // U+10FFFF, so they fail at once.
    if (p[0] >= 0xC2 && p[0] <= 0xDF) {
        length = 2, code = p[0] & 0x1F, least = 0x80;
    } else if (p[0] >= 0xE0 && p[0] <= 0xEF) {
        length = 3, code = p[0] & 0x0F, least = 0x800;
    } else if (p[0] >= 0xF0 && p[0] <= 0xF4) {
        length = 4, code = p[0] & 0x07, least = 0x10000;
    } else {
        return 0;
    }
    if (end - p < length)
        return 0;
    for (int i = 1; i < length; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (p[i] & 0x3F);
    }
    // Overlong forms fail the least check: E0 80 80 decodes to 0, but a three-byte form needs at
    // least 0x800.
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return length;
}

void PutUtf8(QByteArray& out, char32_t code) {
    if (code < 0x80) {
        out.append(char(code));
    } else if (code < 0x800) {
        out.append(char(0xC0 | (code >> 6)));
        out.append(char(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out.append(char(0xE0 | (code >> 12)));
        out.append(char(0x80 | ((code >> 6) & 0x3F)));
        out.append(char(0x80 | (code & 0x3F)));
    } else {
        out.append(char(0xF0 | (code >> 18)));
        out.append(char(0x80 | ((code >> 12) & 0x3F)));
        out.append(char(0x80 | ((code >> 6) & 0x3F)));
        out.append(char(0x80 | (code & 0x3F)));
    }
}

} // namespace

QString NameToText(QByteArrayView bytes) {
    // Pure ASCII is valid UTF-8 with one unit per byte, so decoding it as Latin-1 gives the same
    // text faster.
    if (IsAsciiBytes(bytes))
        return QString::fromLatin1(bytes);
    QString text;
    text.reserve(bytes.size());
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = p + bytes.size();
    while (p < end) {
        char32_t code = *p;
        int length = code < 0x80 ? 1 : ValidSequence(p, end, code);
        if (length == 0) {
            code = kEscapeBase + *p;
            length = 1;
        }
        // Code points above U+FFFF take a surrogate pair; for example, F0 9F 98 80 decodes to
        // U+1F600 and is stored as D83D DE00.
        if (code >= 0x10000) {
            text.append(QChar(QChar::highSurrogate(code)));
            text.append(QChar(QChar::lowSurrogate(code)));
        } else {
            text.append(QChar(char16_t(code)));
        }
        p += length;
    }
    return text;
}

void AppendNative(QByteArray& out, QStringView text) {
    const qsizetype start = out.size();
    if (std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; })) {
        // Most names are ASCII: their bytes are their code units.
        out.resize(start + text.size());
        std::copy(text.utf16(), text.utf16() + text.size(), out.data() + start);
        return;
    }
    out.reserve(start + text.size() * 3);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        // Escaped units give back their original byte, which lets a name that is not UTF-8
        // round-trip.
        if (IsEscapedByte(c)) {
            out.append(char(c - kEscapeBase));
        } else if (QChar::isHighSurrogate(c) && i + 1 < text.size() &&
                   QChar::isLowSurrogate(text[i + 1].unicode())) {
            PutUtf8(out, QChar::surrogateToUcs4(c, text[i + 1].unicode()));
            ++i;
        } else {
            // A lone surrogate that is not an escaped byte has no UTF-8 form and is written as EF
            // BF BD (U+FFFD), so such text does not round-trip.
            PutUtf8(out, QChar::isSurrogate(c) ? char32_t(0xFFFD) : char32_t(c));
        }
    }
}

QByteArray NativePath(QStringView text) {
    QByteArray bytes;
    AppendNative(bytes, text);
    return bytes;
}

bool HoldsRawBytes(QStringView text) {
    return std::any_of(text.begin(), text.end(),
                       [](QChar c) { return IsEscapedByte(c.unicode()); });
}

// Each escaped byte is read as Windows-1252 and replaced only where the result is U+00A0 or above;
// bytes that decode lower stay escaped.
QString Utf8FromLegacy(QStringView text) {
    QString out = text.toString();
    for (QChar& c : out) {
        if (!IsEscapedByte(c.unicode()))
            continue;
        const char byte = char(c.unicode() - kEscapeBase);
        const QChar decoded = DecodeWindows1252(QByteArrayView(&byte, 1)).at(0);
        if (decoded.unicode() >= 0xA0)
            c = decoded;
    }
    return out;
}

QString TextWithByteEscapes(QStringView text) {
    if (!HoldsRawBytes(text))
        return text.toString();
    // Each escaped byte becomes \xHH in upper-case hex, so U+DCE9 becomes \xE9; all other
    // characters are copied unchanged.
    static const char kHex[] = "0123456789ABCDEF";
    QString out;
    out.reserve(text.size() + 16);
    for (const QChar c : text) {
        if (!IsEscapedByte(c.unicode())) {
            out.append(c);
            continue;
        }
        const unsigned byte = c.unicode() - kEscapeBase;
        out.append(QLatin1String("\\x"));
        out.append(QLatin1Char(kHex[byte >> 4]));
        out.append(QLatin1Char(kHex[byte & 0xF]));
    }
    return out;
}

QString DisplayText(const QString& text) {
    if (!HoldsRawBytes(text))
        return text;
    QString shown = text;
    for (QChar& c : shown) {
        if (!IsEscapedByte(c.unicode()))
            continue;
        const char byte = char(c.unicode() - kEscapeBase);
        const QChar decoded = DecodeWindows1252(QByteArrayView(&byte, 1)).at(0);
        // The result is for showing only: bytes that decode below U+00A0 become U+FFFD, so this
        // text cannot be turned back into the name's bytes.
        c = decoded.unicode() < 0xA0 ? QChar(QChar::ReplacementCharacter) : decoded;
    }
    return shown;
}

bool IsAsciiBytes(QByteArrayView bytes) {
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return (unsigned char)c < 0x80; });
}

} // namespace zarnex
