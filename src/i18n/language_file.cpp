#include "i18n/language_file.h"

#include "facts/regular_file.h"

#include <QFile>

#include <algorithm>

namespace zarnex {

namespace {

const QString kSection = QStringLiteral("formmain");

bool isBlank(QChar c) {
    return c == u' ' || c == u'\t';
}

// Profile files treat only blanks and tabs as padding; other white space
// (a no-break space, say) is part of the text.
QStringView trimBlanks(QStringView s) {
    qsizetype begin = 0;
    qsizetype end = s.size();
    while (begin < end && isBlank(s[begin]))
        ++begin;
    while (end > begin && isBlank(s[end - 1]))
        --end;
    return s.mid(begin, end - begin);
}

QString decode(const QByteArray& bytes) {
    if (bytes.size() >= 2 && uchar(bytes[0]) == 0xFF && uchar(bytes[1]) == 0xFE) {
        // An odd trailing byte is half a character: dropped.
        const qsizetype units = (bytes.size() - 2) / 2;
        QString text(units, Qt::Uninitialized);
        const auto* p = reinterpret_cast<const uchar*>(bytes.constData()) + 2;
        for (qsizetype i = 0; i < units; ++i)
            text[i] = QChar(ushort(p[2 * i] | (p[2 * i + 1] << 8)));
        return text;
    }
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.constData() + 3, bytes.size() - 3);
    return QString::fromUtf8(bytes);
}

QString cutValue(QStringView value) {
    if (value.size() <= LanguageFile::kMaxValueLength)
        return value.toString();
    qsizetype length = LanguageFile::kMaxValueLength;
    // Never leave half of a surrogate pair at the end.
    if (value[length - 1].isHighSurrogate())
        --length;
    return value.left(length).toString();
}

} // namespace

LanguageFile LanguageFile::read(const QString& path) {
    // Only regular files: a folder gives nothing, and a pipe or device would
    // block or never end. The type is checked on the open file, so a pipe put
    // in place after a check by name cannot make the open wait for a writer.
    if (path.isEmpty())
        return {};
    const RegularFile regular(path);
    QFile file;
    if (!regular.isOpen() ||
        !file.open(regular.fd(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
        return {};
    // Read as large as it is: a buffer of the largest size allowed would cost
    // more than the file, and every start reads two of them.
    return parse(file.read(std::min(regular.size() + 1, kMaxFileSize)));
}

LanguageFile LanguageFile::parse(const QByteArray& bytes) {
    LanguageFile result;
    const QString text = decode(bytes);
    const QStringView all(text);
    bool inSection = false;
    qsizetype pos = 0;
    while (pos < all.size()) {
        qsizetype end = pos;
        while (end < all.size() && all[end] != u'\n' && all[end] != u'\r')
            ++end;
        const QStringView line = trimBlanks(all.mid(pos, end - pos));
        pos = end + 1;
        if (line.isEmpty())
            continue;
        if (line.front() == u'[') {
            qsizetype close = line.indexOf(u']');
            if (close < 0)
                close = line.size();
            inSection =
                trimBlanks(line.mid(1, close - 1)).compare(kSection, Qt::CaseInsensitive) == 0;
            continue;
        }
        if (!inSection)
            continue;
        const qsizetype eq = line.indexOf(u'=');
        if (eq <= 0)
            continue;
        const QStringView key = trimBlanks(line.left(eq));
        if (key.isEmpty())
            continue;
        // The first occurrence of a key counts, even an empty one.
        const QString folded = key.toString().toCaseFolded();
        if (!result.m_values.contains(folded))
            result.m_values.insert(folded, cutValue(trimBlanks(line.mid(eq + 1))));
    }
    return result;
}

std::optional<QString> LanguageFile::value(QStringView key) const {
    const auto it = m_values.constFind(key.toString().toCaseFolded());
    if (it == m_values.constEnd() || it->isEmpty())
        return std::nullopt;
    return unwrap(*it);
}

QString LanguageFile::unwrap(const QString& raw) {
    if (raw.size() >= 2 && raw.front() == u'<' && raw.back() == u'>')
        return raw.mid(1, raw.size() - 2);
    return raw;
}

} // namespace zarnex
