/*
 * Holds a fixed list of kCount texts indexed by message id. Reads of out-of-range ids return the
 * empty text, and writes to them are ignored. idOf parses names strictly, so only the canonical
 * "Str<n>" spelling maps to an id.
 */
#include "i18n/message_table.h"

namespace zarnex {

MessageTable::MessageTable() {
    m_texts.reserve(kCount);
    for (int i = 0; i < kCount; ++i)
        m_texts.append(QString());
}

QString MessageTable::text(int id) const {
    if (id < 0 || id >= kCount)
        return QString();
    return m_texts.at(id);
}

QString MessageTable::text(QStringView name) const {
    return text(idOf(name));
}

void MessageTable::setText(int id, const QString& text) {
    if (id >= 0 && id < kCount)
        m_texts[id] = text;
}

QString MessageTable::nameOf(int id) {
    return QStringLiteral("Str") + QString::number(id);
}

int MessageTable::idOf(QStringView name) {
    // Names compare as text, letter case aside: "Str7" matches, "Str07" or "Str+7" do not.
    if (name.size() < 4 || name.size() > 6 ||
        name.left(3).compare(u"str", Qt::CaseInsensitive) != 0)
        return -1;
    const QStringView digits = name.mid(3);
    if (digits.size() > 1 && digits.front() == u'0')
        return -1;
    int id = 0;
    for (const QChar c : digits) {
        if (c < u'0' || c > u'9')
            return -1;
        id = id * 10 + (c.unicode() - u'0');
    }
    // "STR149" gives 149; "str150" gives -1 because kCount is 150.
    return id < kCount ? id : -1;
}

} // namespace zarnex
